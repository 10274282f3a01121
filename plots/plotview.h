// The drawing of the curves: one time axis, a left and an optional right value axis, a
// vertical cursor line. It knows nothing of frames or samples; it draws what it is given
// and reports the mouse and the keyboard: the wheel and +/- zoom, a drag and the arrows pan,
// a click places the cursor.
#ifndef BRELVIK_PLOTS_PLOTVIEW_H
#define BRELVIK_PLOTS_PLOTVIEW_H

#include <QPointF>
#include <QVector>
#include <QWidget>

class QwtPlot;
class QwtPlotCurve;
class QwtPlotMarker;

class PlotView : public QWidget
{
    Q_OBJECT

public:
    explicit PlotView(QWidget* parent = nullptr);
    ~PlotView() override;

    // One curve per entry: its legend title and its axis (0 left, 1 right).
    void setCurves(const QStringList& titles, const QVector<int>& axes);
    void setCurveData(int curve, const QVector<QPointF>& points);
    // What curve `curve` draws now.
    QVector<QPointF> curveData(int curve) const;
    int curveCount() const { return curves.size(); }
    void setTimeRange(double t0, double t1);
    void setAxisTitle(int axis, const QString& title, bool shown);
    // Autoscale follows the data; otherwise the given range.
    void setAxisRange(int axis, bool autoscale, double min, double max);
    void setCursor(bool shown, double t);
    // Pixel columns of the drawing area: the decimation's width.
    int plotColumns() const;
    void replot();
    bool savePng(const QString& path, QString* error);

signals:
    void zoomRequested(double factor, double anchorTime);
    void panRequested(double seconds);
    void cursorRequested(double t);
    void followRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // +/- zoom around the middle, Left/Right pan by a tenth of the stretch, End follows the
    // newest samples again.
    void keyPressEvent(QKeyEvent* event) override;

private:
    double timeAt(int x) const;

    QwtPlot* plot;
    QVector<QwtPlotCurve*> curves;
    QwtPlotMarker* cursorLine;
    int dragX = -1;
    bool dragged = false;
};

#endif
