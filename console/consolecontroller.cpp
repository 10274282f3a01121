/*
 * Shows frames in the console widget, either live or read back from a log file. All live entry
 * points go through trace into the same filter, which applies the widget's per-frame display and
 * on-change flags. Live tracing is suppressed while the ConsoleLogReader runs. The log's records
 * come in batches through takeLoggedRecords, and logFinished writes the summary and emits
 * logOpened.
 */
#include "console/consolecontroller.h"

#include "console/consolelogreader.h"
#include "console/consolemodel.h"
#include "console/consolewidget.h"

#include <QTimer>

namespace {

// Records handed to the console per turn of the event loop while a log is read: a few
// milliseconds of work, so the window and the 20 ms commands go on.
constexpr size_t kLoggedRecordsPerTurn = 5000;

} // namespace

ConsoleController::ConsoleController(QVector<Frame*> txFrames, QVector<Frame*> rxFrames,
                                     QWidget* parent)
    : Controller(parent), widget(new ConsoleWidget(txFrames, rxFrames, parent)),
      logReader(new ConsoleLogReader(this))
{
    connect(widget, &ConsoleWidget::openLogRequested, this, &ConsoleController::openLog);
    connect(widget, &ConsoleWidget::cancelLoadRequested, logReader, &ConsoleLogReader::cancel);
    connect(logReader, &ConsoleLogReader::recordsReady, this,
            &ConsoleController::takeLoggedRecords);
    connect(logReader, &ConsoleLogReader::finished, this, &ConsoleController::logFinished);
    // After "Effacer" every frame starts afresh: an unchanged frame must show again, or the
    // cleared trace looks dead.
    connect(widget, &ConsoleWidget::cleared, this, [this] { lastShownValues.clear(); });
}

ConsoleController::~ConsoleController()
{
    // The widget is parented to the given parent rather than to this controller, so it is deleted
    // here explicitly.
    delete widget.data();
}

QWidget* ConsoleController::GetWidget()
{
    return widget;
}

void ConsoleController::FrameReceived(Frame* frame, QVector<uint32_t> fieldValues)
{
    // Frames without an address are traced with address 0.
    trace(frame, fieldValues, 0);
}

void ConsoleController::FrameSent(Frame* frame, QVector<uint32_t> fieldValues)
{
    trace(frame, fieldValues, 0);
}

void ConsoleController::FrameReceivedAddr(Frame* frame, QVector<uint32_t> fieldValues,
                                          uint32_t addr)
{
    trace(frame, fieldValues, addr);
}

void ConsoleController::FrameSentAddr(Frame* frame, QVector<uint32_t> fieldValues, uint32_t addr)
{
    trace(frame, fieldValues, addr);
}

void ConsoleController::FrameDelivered(const FrameReception& reception)
{
    // The reception is turned into a record directly, without the timestamp that trace takes.
    if (wanted(reception.frame, reception.values))
        widget->appendLine(ConsoleRecord(reception));
}

void ConsoleController::trace(Frame* frame, const QVector<uint32_t>& fieldValues, uint32_t addr)
{
    if (wanted(frame, fieldValues))
        widget->appendLine(ConsoleRecord(consoleNowUs(), frame, fieldValues, addr));
}

bool ConsoleController::wanted(Frame* frame, const QVector<uint32_t>& fieldValues)
{
    // Live frames are dropped while a log is being read, so the two never mix in the trace.
    if (!frame || !widget || !widget->tracingEnabled() || logReader->isRunning())
        return false;
    return passesFilters(frame, fieldValues);
}

bool ConsoleController::passesFilters(Frame* frame, const QVector<uint32_t>& fieldValues)
{
    bool display = false;
    bool onChangeOnly = false;
    widget->filterFlags(frame, &display, &onChangeOnly);
    // When on-change is set, the display flag is not consulted: only a change of values decides.
    if (!onChangeOnly)
        return display;
    auto last = lastShownValues.find(frame);
    // A frame is hidden when its values equal the last ones shown. For example, {1,2} and then
    // {1,2} shows once, and a following {1,3} shows again.
    if (last != lastShownValues.end() && last.value() == fieldValues)
        return false;
    lastShownValues.insert(frame, fieldValues);
    return true;
}

bool ConsoleController::isOpeningLog() const
{
    return logReader->isRunning();
}

void ConsoleController::openLog(const QString& path)
{
    // A second request while a log is being read is ignored.
    if (!widget || logReader->isRunning())
        return;
    logName = QFileInfo(path).fileName();
    QString error;
    // Live frames would mix with the log's.
    widget->setTracingEnabled(false);
    if (!logReader->start(path, &error)) {
        widget->showLogSummary(
            tr("Le journal « %1 » n'a pas pu être ouvert : %2").arg(logName, error));
        emit logOpened(false);
        return;
    }
    // Lines are cleared only after the reader started, so a failed open keeps the current trace.
    widget->clearLines();
    logShown = 0;
    widget->showLogSummary(tr("Ouverture de « %1 »…").arg(logName));
    widget->showLoadProgress(0);
}

void ConsoleController::takeLoggedRecords()
{
    if (!widget)
        return;
    std::vector<ConsoleRecord> records = logReader->take(kLoggedRecordsPerTurn);
    for (ConsoleRecord& r : records) {
        // A frame the catalogue does not hold has no filter row: it is always shown.
        if (r.frame) {
            QVector<uint32_t> values;
            // The values are copied out of the record because the filter compares them with the
            // last ones shown.
            values.reserve(r.valueCount);
            for (int i = 0; i < r.valueCount; ++i)
                values.append(r.value(i));
            if (!passesFilters(r.frame, values))
                continue;
        }
        ++logShown;
        widget->appendLine(std::move(r));
    }
    const ConsoleLogReader::Totals t = logReader->totals();
    if (t.bytesTotal > 0)
        widget->showLoadProgress(int(t.bytesRead * 100 / t.bytesTotal));
    // More may be waiting than one turn takes: come back after the events queued meanwhile.
    if (records.size() == kLoggedRecordsPerTurn)
        QTimer::singleShot(0, this, &ConsoleController::takeLoggedRecords);
}

void ConsoleController::logFinished(bool ok, bool cancelled, const QString& error)
{
    if (!widget)
        return;
    widget->lines()->flush();
    // Passes -1, outside the 0 to 100 range used for the percentages above.
    widget->showLoadProgress(-1);
    const ConsoleLogReader::Totals t = logReader->totals();
    QString text = tr("« %1 » : %L2 trames lues, %L3 affichées, %L4 inconnues du catalogue, "
                      "%L5 lignes mal formées ignorées")
                       .arg(logName)
                       .arg(t.frames)
                       .arg(logShown)
                       .arg(t.unknown)
                       .arg(t.malformed);
    if (cancelled)
        text += tr(" ; ouverture annulée avant la fin du fichier");
    if (!ok)
        text += tr(" ; la lecture a échoué : %1").arg(error);
    widget->showLogSummary(text);
    // Only a full, uncancelled read counts as a successful open.
    emit logOpened(ok && !cancelled);
}
