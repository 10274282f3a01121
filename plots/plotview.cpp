/*
 * Wraps a Qwt plot with a light dotted grid, a bottom legend and a hidden dashed vertical marker
 * for the cursor. Wheel, mouse and key input on it becomes zoom, pan, cursor and follow signals;
 * the view never changes its own axes in answer. The owner replies through setTimeRange,
 * setCurveData and the axis setters and then calls replot, because automatic replot is off and so
 * several changes draw only once. setCurves rebuilds every curve at once, and the indices taken by
 * setCurveData and curveData follow that order.
 */
#include "plots/plotview.h"

#include <qwt_legend.h>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_map.h>

#include <QImageWriter>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QSaveFile>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace {

const QColor kColors[] = {QColor(0x1f, 0x77, 0xb4), QColor(0xd6, 0x27, 0x28),
                          QColor(0x2c, 0xa0, 0x2c), QColor(0xff, 0x7f, 0x0e),
                          QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b),
                          QColor(0xe3, 0x77, 0xc2), QColor(0x17, 0xbe, 0xcf)};

// Any value other than 1 maps to the left axis, so an unexpected axis number still lands on a real
// axis.
int qwtAxis(int axis)
{
    return axis == 1 ? QwtPlot::yRight : QwtPlot::yLeft;
}

} // namespace

PlotView::PlotView(QWidget* parent) : QWidget(parent), plot(new QwtPlot(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(plot);
    plot->setCanvasBackground(Qt::white);
    // With this off nothing redraws until replot() is called.
    plot->setAutoReplot(false);
    plot->insertLegend(new QwtLegend, QwtPlot::BottomLegend);
    plot->setAxisTitle(QwtPlot::xBottom, tr("Temps (s)"));
    auto* grid = new QwtPlotGrid;
    grid->setMajorPen(QColor(0xdd, 0xdd, 0xdd), 0.0, Qt::DotLine);
    grid->attach(plot);
    cursorLine = new QwtPlotMarker;
    cursorLine->setLineStyle(QwtPlotMarker::VLine);
    cursorLine->setLinePen(QColor(0x44, 0x44, 0x44), 0.0, Qt::DashLine);
    cursorLine->setVisible(false);
    cursorLine->attach(plot);
    // The filter sees canvas events before Qwt does, so eventFilter can consume the wheel and the
    // mouse.
    plot->canvas()->installEventFilter(this);
    plot->canvas()->setCursor(Qt::CrossCursor);
    // The view takes the keyboard as one control; the plot's parts take no focus of their own.
    plot->setFocusPolicy(Qt::NoFocus);
    plot->canvas()->setFocusPolicy(Qt::NoFocus);
    // The canvas takes no focus, so a click on it calls setFocus in eventFilter to route keys
    // here.
    setFocusPolicy(Qt::StrongFocus);
}

PlotView::~PlotView() = default;

void PlotView::setCurves(const QStringList& titles, const QVector<int>& axes)
{
    // Each old curve is detached and then deleted, so the plot keeps no pointer to it.
    for (QwtPlotCurve* c : curves) {
        c->detach();
        delete c;
    }
    curves.clear();
    for (int i = 0; i < titles.size(); ++i) {
        auto* c = new QwtPlotCurve(titles[i]);
        // Colours repeat in turn: the ninth curve (index 8) reuses the first colour.
        c->setPen(kColors[i % int(std::size(kColors))], 1.5);
        c->setRenderHint(QwtPlotItem::RenderAntialiased, false);
        // axes.value(i) gives 0 when axes is shorter than titles, so the extra curves go on the
        // left axis.
        c->setYAxis(qwtAxis(axes.value(i)));
        c->attach(plot);
        curves.append(c);
    }
}

void PlotView::setCurveData(int curve, const QVector<QPointF>& points)
{
    // An index outside the current curves is ignored.
    if (curve >= 0 && curve < curves.size())
        curves[curve]->setSamples(points);
}

QVector<QPointF> PlotView::curveData(int curve) const
{
    QVector<QPointF> points;
    if (curve < 0 || curve >= curves.size())
        return points;
    const QwtSeriesData<QPointF>* data = curves[curve]->data();
    for (size_t i = 0; i < data->size(); ++i)
        points.append(data->sample(i));
    return points;
}

void PlotView::setTimeRange(double t0, double t1)
{
    plot->setAxisScale(QwtPlot::xBottom, t0, t1);
}

void PlotView::setAxisTitle(int axis, const QString& title, bool shown)
{
    plot->enableAxis(qwtAxis(axis), shown);
    plot->setAxisTitle(qwtAxis(axis), title);
}

void PlotView::setAxisRange(int axis, bool autoscale, double min, double max)
{
    if (autoscale)
        plot->setAxisAutoScale(qwtAxis(axis), true);
    else
        plot->setAxisScale(qwtAxis(axis), min, max);
}

void PlotView::setCursor(bool shown, double t)
{
    cursorLine->setVisible(shown);
    // The position is set even while hidden, so the marker stands in the right place when it is
    // shown.
    cursorLine->setXValue(t);
}

int PlotView::plotColumns() const
{
    // At least 1, so a canvas not yet laid out still gives a positive column count to the
    // decimation.
    return std::max(1, plot->canvas()->width());
}

void PlotView::replot()
{
    plot->replot();
}

bool PlotView::savePng(const QString& path, QString* error)
{
    // QSaveFile writes a temporary file, so the file at path is replaced only on commit and stays
    // as it was after any failure; error must point to a valid string.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    QImageWriter writer(&file, "png");
    if (!writer.write(plot->grab().toImage())) {
        *error = writer.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

void PlotView::keyPressEvent(QKeyEvent* event)
{
    // s1 and s2 are the visible time bounds: for 100 to 160 s, '+' emits factor 0.5 anchored at
    // 130 and Left emits -6.
    const QwtScaleMap map = plot->canvasMap(QwtPlot::xBottom);
    const double width = map.s2() - map.s1();
    switch (event->key()) {
    case Qt::Key_Plus:
        emit zoomRequested(0.5, (map.s1() + map.s2()) / 2.0);
        break;
    case Qt::Key_Minus:
        emit zoomRequested(2.0, (map.s1() + map.s2()) / 2.0);
        break;
    case Qt::Key_Left:
        emit panRequested(-width / 10.0);
        break;
    case Qt::Key_Right:
        emit panRequested(width / 10.0);
        break;
    case Qt::Key_End:
        emit followRequested();
        break;
    default:
        // Other keys go to the base class, which lets them reach the parent.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

double PlotView::timeAt(int x) const
{
    return plot->canvasMap(QwtPlot::xBottom).invTransform(x);
}

bool PlotView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != plot->canvas())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // One notch is 120 units: two notches up give steps 2 and factor 0.64, which narrows; one
        // down gives 1.25, which widens. A partial delta below one notch does nothing but is still
        // consumed.
        const int steps = wheel->angleDelta().y() / 120;
        if (steps != 0)
            emit zoomRequested(std::pow(0.8, steps), timeAt(int(wheel->position().x())));
        // Returning true keeps the event from Qwt, as for each handled case below.
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        setFocus(Qt::MouseFocusReason);
        if (mouse->button() == Qt::LeftButton) {
            dragX = mouse->pos().x();
            dragged = false;
        }
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Moves of 3 pixels or less are not a drag, so a slightly shaky click still places the
        // cursor. The pan is the time under the press minus the time under the pointer, so
        // dragging right gives a negative shift and the curves follow the pointer.
        if (dragX >= 0 && std::abs(mouse->pos().x() - dragX) > 3) {
            emit panRequested(timeAt(dragX) - timeAt(mouse->pos().x()));
            // The reference moves with each step, so successive pans add up to the whole drag.
            dragX = mouse->pos().x();
            dragged = true;
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Only a left click that never turned into a drag places the cursor.
        if (mouse->button() == Qt::LeftButton && dragX >= 0 && !dragged)
            emit cursorRequested(timeAt(mouse->pos().x()));
        // Any button's release ends the drag.
        dragX = -1;
        return true;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}
