/*
 * Builds the tab's widget from the recorder's catalogue and settings, then ties widget and view
 * signals to the recorder, the TimeWindow and the settings. Changes of fields, autoscale or axis
 * range go through rebuildCurves, which reconfigures the view's curves and axes and then redraws.
 * redraw asks the time window for the shown stretch and fills every curve with decimated samples,
 * then refreshes the cursor readout. A save writes the PNG on this thread and the CSV on a worker
 * thread whose result returns to finishSave by a queued call; writer allows one save at a time.
 */
#include "plots/plotscontroller.h"

#include "can/frame.h"
#include "plots/plotswidget.h"
#include "plots/plotview.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QThread>

PlotsController::PlotsController(const QVector<Frame*>& frames, QWidget* parent)
    : Controller(parent), rec(frames), widget(new PlotsWidget(parent))
{
    // The catalogue comes frame by frame, so a new group starts whenever the frame name changes;
    // frameNames[g], fieldNames[g] and units[g] stay parallel.
    QStringList frameNames;
    QVector<QStringList> fieldNames;
    QVector<QStringList> units;
    for (const PlotField& f : rec.fields()) {
        if (frameNames.isEmpty() || frameNames.last() != f.frame->name) {
            frameNames.append(f.frame->name);
            fieldNames.append(QStringList());
            units.append(QStringList());
        }
        fieldNames.last().append(f.frame->fields[f.field].name);
        units.last().append(f.unit);
    }
    widget->setFields(frameNames, fieldNames, units);
    // Ticks the restored fields; setChecked raises the widget's filling flag, so no fieldToggled
    // comes back to re-apply them.
    for (int s = 0; s < rec.seriesCount(); ++s)
        widget->setChecked(rec.seriesField(s).key, true);
    PlotSettings& settings = rec.settings();
    // The span goes to both the window and the spin box; setSpan fills the box without emitting
    // spanChanged.
    window.setSpan(settings.spanSeconds);
    widget->setSpan(int(settings.spanSeconds));
    widget->setAutoscale(settings.autoscale);
    for (int a = 0; a < 2; ++a)
        widget->setAxisRange(a, settings.axisMin[a], settings.axisMax[a]);
    // Run before the connections so the first curves match the restored series; its redraw does
    // nothing while the widget is not visible.
    rebuildCurves();

    connect(widget, &PlotsWidget::fieldToggled, this, &PlotsController::toggleField);
    connect(widget, &PlotsWidget::shownChanged, &rec, &PlotRecorder::setDisplayed);
    connect(&rec, &PlotRecorder::redraw, this, &PlotsController::redraw);
    // Pausing freezes the window at the current time; unpausing returns it to following the latest
    // values.
    connect(widget, &PlotsWidget::pauseToggled, this, [this](bool paused) {
        if (paused)
            window.pause(now());
        else
            window.resume();
        redraw();
    });
    // The pause button is unchecked through setPaused, which blocks its signals, so pauseToggled
    // does not fire on top of this handler.
    connect(widget, &PlotsWidget::followRequested, this, [this] {
        window.resume();
        widget->setPaused(false);
        redraw();
    });
    connect(widget, &PlotsWidget::spanChanged, this, [this](int seconds) {
        window.setSpan(seconds);
        rec.settings().spanSeconds = uint32_t(seconds);
        redraw();
    });
    connect(widget, &PlotsWidget::autoscaleToggled, this, [this](bool on) {
        rec.settings().autoscale = on;
        rebuildCurves();
    });
    // A reversed or empty range is refused with a message; the settings keep the previous range
    // while the boxes still show the refused values.
    connect(widget, &PlotsWidget::axisRangeChanged, this, [this](int axis, double min, double max) {
        if (max <= min) {
            widget->showStatus(tr("Le maximum d'un axe doit être supérieur à son minimum."));
            return;
        }
        widget->showStatus(QString());
        rec.settings().axisMin[axis] = min;
        rec.settings().axisMax[axis] = max;
        rebuildCurves();
    });
    // Zooming or panning leaves follow mode, and the pause button is checked to show it without
    // emitting pauseToggled.
    connect(widget->view(), &PlotView::zoomRequested, this, [this](double factor, double anchor) {
        window.zoom(factor, anchor, now());
        widget->setPaused(true);
        redraw();
    });
    connect(widget->view(), &PlotView::panRequested, this, [this](double seconds) {
        window.pan(seconds, now());
        widget->setPaused(true);
        redraw();
    });
    // Once set, the cursor stays at the clicked time; later clicks only move it.
    connect(widget->view(), &PlotView::cursorRequested, this, [this](double t) {
        cursorShown = true;
        cursorTime = t;
        redraw();
    });
    connect(widget, &PlotsWidget::saveRequested, this, [this] {
        const QString path = askSavePath();
        if (!path.isEmpty())
            save(path);
    });
}

PlotsController::~PlotsController()
{
    // A save under way finishes its file; its report, queued to this object, goes with it.
    if (writer) {
        // Waits for the CSV thread to end, since a running QThread must not be destroyed.
        writer->wait();
        delete writer;
    }
    // widget is a QPointer: if its parent has already destroyed it, it reads null here and the
    // delete does nothing.
    delete widget;
}

QWidget* PlotsController::GetWidget()
{
    return widget;
}

void PlotsController::FrameDelivered(const FrameReception& reception)
{
    rec.FrameDelivered(reception);
}

void PlotsController::FrameReceived(Frame* frame, QVector<uint32_t> fieldValues)
{
    rec.FrameReceived(frame, fieldValues);
}

void PlotsController::toggleField(const QString& key, bool checked)
{
    // An empty answer also clears an earlier status message; a refusal undoes the tick so the tree
    // matches the recorder.
    const QString problem = rec.setChosen(key, checked);
    widget->showStatus(problem);
    if (!problem.isEmpty())
        widget->setChecked(key, !checked);
    rebuildCurves();
}

void PlotsController::rebuildCurves()
{
    QStringList titles;
    QVector<int> axes;
    for (int s = 0; s < rec.seriesCount(); ++s) {
        const PlotField& f = rec.seriesField(s);
        titles.append(f.unit.isEmpty() ? f.key : QStringLiteral("%1 (%2)").arg(f.key, f.unit));
        axes.append(rec.axisOf(s));
    }
    PlotView* view = widget->view();
    view->setCurves(titles, axes);
    const PlotSettings& settings = rec.settings();
    for (int a = 0; a < 2; ++a) {
        const QString unit = rec.axisUnit(a);
        // The left axis is always shown, titled "Valeur brute" with no series; the right one only
        // once a second unit is plotted.
        const bool used = rec.axisUsed(a) || a == 0;
        view->setAxisTitle(a, unit.isEmpty() ? tr("Valeur brute") : unit, used);
        view->setAxisRange(a, settings.autoscale, settings.axisMin[a], settings.axisMax[a]);
        // The manual range boxes are offered only for an axis in use.
        widget->setAxisEnabled(a, rec.axisUsed(a));
    }
    redraw();
}

void PlotsController::redraw()
{
    // A hidden tab draws nothing; its display timer is stopped too, through shownChanged.
    if (!widget || !widget->isVisible())
        return;
    const double t = now();
    double t0 = window.start(t);
    double t1 = window.end(t);
    // Example: span 60 s and 10 s after start, following gives -50..10; it becomes 0..60, so the
    // data grows from the left edge.
    if (window.following() && t0 < 0.0) {
        // Nothing older than the start: the first span fills from the left.
        t0 = 0.0;
        t1 = window.span();
    }
    PlotView* view = widget->view();
    // The column count bounds how finely decimated reduces each series for the shown stretch.
    const int columns = view->plotColumns();
    const SampleStore& store = rec.store();
    // The window works in seconds and the store in milliseconds since the recorder started, hence
    // the factor 1000.
    for (int s = 0; s < rec.seriesCount(); ++s)
        view->setCurveData(s,
                           store.decimated(s, int64_t(t0 * 1000.0), int64_t(t1 * 1000.0), columns));
    view->setTimeRange(t0, t1);
    view->setCursor(cursorShown, cursorTime);
    view->replot();
    // Refreshed on every redraw, since new samples can change the value read at the cursor time.
    showCursor();
}

void PlotsController::showCursor()
{
    if (!cursorShown) {
        widget->setCursorText(tr("Cliquer sur les courbes pour lire leurs valeurs."));
        return;
    }
    const QLocale locale;
    // Formatted with the user's locale, two decimals: 12.5 s reads "12,50" in a French locale.
    QStringList parts{tr("Curseur à %1 s").arg(locale.toString(cursorTime, 'f', 2))};
    const SampleStore& store = rec.store();
    for (int s = 0; s < rec.seriesCount(); ++s) {
        double v = 0.0;
        // A series with no value at that time shows a dash.
        const QString value = store.valueAtTime(s, int64_t(cursorTime * 1000.0), &v)
                                  ? locale.toString(v, 'g', 6)
                                  : QStringLiteral("—");
        const QString& unit = rec.seriesField(s).unit;
        parts.append(QStringLiteral("%1 = %2%3")
                         .arg(rec.seriesField(s).key, value,
                              unit.isEmpty() ? QString() : QLatin1Char(' ') + unit));
    }
    widget->setCursorText(parts.join(QStringLiteral(" ; ")));
}

QString PlotsController::askSavePath()
{
    return QFileDialog::getSaveFileName(widget, tr("Enregistrer les courbes"),
                                        QDir::homePath() + QStringLiteral("/courbes.csv"),
                                        tr("Fichiers CSV (*.csv)"));
}

void PlotsController::save(const QString& csvPath)
{
    // A save asked while another is running is ignored, with no message and no saveFinished.
    if (writer)
        return;
    const QFileInfo info(csvPath);
    // completeBaseName drops only the last suffix: "runs/log.v2.csv" gives "runs/log.v2.png".
    const QString pngPath = info.dir().filePath(info.completeBaseName() + QStringLiteral(".png"));
    QString error;
    // The PNG is written first, on this thread; if it fails no thread starts, and saveFinished
    // carries the message.
    if (!widget->view()->savePng(pngPath, &error)) {
        const QString problem = tr("Le fichier %1 n'a pas pu être écrit : %2")
                                    .arg(QDir::toNativeSeparators(pngPath), error);
        widget->showStatus(problem);
        emit saveFinished(problem);
        return;
    }
    widget->setSaving(true);
    widget->showStatus(tr("Enregistrement de %1...").arg(QDir::toNativeSeparators(csvPath)));
    // The writer owns a copy of the store: its series are shared with the recorder's until the
    // next sample, which copies the series it changes, so no value is shared between the
    // threads. The outcome comes back as a queued call.
    writer = QThread::create([this, snapshot = rec.store(), csvPath] {
        QString csvError;
        // A failure with no text still gets "?", because finishSave takes an empty error to mean
        // success.
        if (!snapshot.writeCsv(csvPath, &csvError) && csvError.isEmpty())
            csvError = QStringLiteral("?");
        QMetaObject::invokeMethod(
            this, [this, csvPath, csvError] { finishSave(csvPath, csvError); },
            Qt::QueuedConnection);
    });
    writer->start();
}

void PlotsController::finishSave(const QString& csvPath, const QString& csvError)
{
    // The thread has made its last call and is ending; waiting lets it be deleted without
    // destroying a running thread.
    writer->wait();
    delete writer;
    writer = nullptr;
    widget->setSaving(false);
    const QFileInfo info(csvPath);
    const QString problem = csvError.isEmpty()
                                ? QString()
                                : tr("Le fichier %1 n'a pas pu être écrit : %2")
                                      .arg(QDir::toNativeSeparators(csvPath), csvError);
    // On success the PNG is named by file name only, as it sits beside the CSV.
    widget->showStatus(problem.isEmpty()
                           ? tr("Enregistré : %1 et %2")
                                 .arg(QDir::toNativeSeparators(csvPath),
                                      info.completeBaseName() + QStringLiteral(".png"))
                           : problem);
    emit saveFinished(problem);
}
