// The logic of the "Courbes" tab, without widgets: which fields are plotted and on which value
// axis, the samples of every one of them from every received frame, the pace at which a shown
// view redraws, and the CSV record. Frames are stored whether the tab is shown or not; only
// the redraw waits for the tab to be on screen.
#ifndef BRELVIK_PLOTS_PLOTRECORDER_H
#define BRELVIK_PLOTS_PLOTRECORDER_H

#include "can/controller.h"
#include "plots/plotfield.h"
#include "plots/plotsettings.h"
#include "plots/samplestore.h"

#include <QBasicTimer>
#include <QObject>
#include <QVector>

class Frame;

class PlotRecorder : public QObject
{
    Q_OBJECT

public:
    // The redraw pace of a shown view: smooth enough to follow, light on the event loop.
    static constexpr int kDisplayPeriodMs = 66;

    // Registers its settings and restores the fields chosen at the last run.
    explicit PlotRecorder(const QVector<Frame*>& frames, QObject* parent = nullptr);
    ~PlotRecorder() override;

    const QVector<PlotField>& fields() const { return catalogue; }
    // Adds or removes the field with this key ("frame.field"). Empty when done, else why not
    // (unknown field, or a third unit beside the two value axes).
    QString setChosen(const QString& key, bool chosen);
    bool isChosen(const QString& key) const;

    // The plotted fields; series s of the store is chosen field s.
    int seriesCount() const { return chosen.size(); }
    const PlotField& seriesField(int s) const { return catalogue[chosen[s]]; }
    // 0: the left value axis, 1: the right one, for a second unit.
    int axisOf(int s) const;
    // The unit of each axis; empty text both for no series and for raw values.
    QString axisUnit(int axis) const;
    bool axisUsed(int axis) const;

    const SampleStore& store() const { return samples; }
    // Milliseconds since the recorder started, the time base of every sample: the wall clock,
    // as the receive thread stamps each reception with it.
    int64_t nowMs() const;

    // While displayed, redraw() is emitted at the display pace; otherwise never.
    void setDisplayed(bool displayed);
    bool isDisplayed() const { return displayTimer.isActive(); }

    bool saveCsv(const QString& path, QString* error) const
    {
        return samples.writeCsv(path, error);
    }

    PlotSettings& settings() { return stored; }

public slots:
    // A reception with its receive-thread time.
    void FrameDelivered(const FrameReception& reception);
    // A frame stamped with the time it is handed over.
    void FrameReceived(Frame* frame, QVector<uint32_t> fieldValues);

signals:
    void redraw();
    void seriesChanged();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    int indexOf(const QString& key) const;
    void rememberChoice();
    void store(Frame* frame, const QVector<uint32_t>& values, int64_t timeMs);

    QVector<PlotField> catalogue;
    QVector<int> chosen; // indices into catalogue, in the order chosen
    SampleStore samples;
    PlotSettings stored;
    qint64 startUs; // wall clock at construction, microseconds since the epoch
    QBasicTimer displayTimer;
};

#endif
