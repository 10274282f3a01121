// The "Courbes" tab's controller: feeds every received frame to the recorder, and while the
// tab is on screen redraws the chosen stretch of time at the display pace. It drives the view
// through its small interface only; the plotting library stays behind PlotView.
#ifndef BRELVIK_PLOTS_PLOTSCONTROLLER_H
#define BRELVIK_PLOTS_PLOTSCONTROLLER_H

#include "can/controller.h"
#include "plots/plotrecorder.h"
#include "plots/plotswidget.h"
#include "plots/timewindow.h"

#include <QPointer>

class QThread;

class PlotsController : public Controller
{
    Q_OBJECT

public:
    PlotsController(const QVector<Frame*>& frames, QWidget* parent);
    ~PlotsController() override;

    QWidget* GetWidget() override;
    PlotsWidget* plotsWidget() const { return widget; }
    PlotRecorder* recorder() { return &rec; }
    const TimeWindow& timeWindow() const { return window; }

    // Writes the view as PNG beside `csvPath` (same name, .png), then the kept samples to
    // `csvPath` on a thread of its own: thirty minutes of fast frames take seconds to write,
    // and the frames and the display go on meanwhile. saveFinished() tells the outcome.
    void save(const QString& csvPath);
    bool isSaving() const { return writer != nullptr; }

signals:
    // Empty when both files were written, else the message for the user.
    void saveFinished(const QString& problem);

public slots:
    void FrameDelivered(const FrameReception& reception) override;
    void FrameReceived(Frame* frame, QVector<uint32_t> fieldValues) override;

protected:
    // The save dialog; tests answer it without a modal loop.
    virtual QString askSavePath();

private:
    void redraw();
    void rebuildCurves();
    void toggleField(const QString& key, bool checked);
    void showCursor();
    void finishSave(const QString& csvPath, const QString& csvError);
    double now() const { return double(rec.nowMs()) / 1000.0; }

    PlotRecorder rec;
    QPointer<PlotsWidget> widget;
    TimeWindow window;
    QThread* writer = nullptr; // the CSV writer of a save under way
    bool cursorShown = false;
    double cursorTime = 0.0;
};

#endif
