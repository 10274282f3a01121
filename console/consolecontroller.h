// Traces the frames that pass through the program, received or sent, into the console tab:
// every frame whose row shows all, or only those whose values changed since the last line
// written on change.
#ifndef BRELVIK_CONSOLE_CONSOLECONTROLLER_H
#define BRELVIK_CONSOLE_CONSOLECONTROLLER_H

#include "can/controller.h"
#include "console/consolewidget.h"

#include <QFileInfo>
#include <QMap>
#include <QPointer>
#include <QVector>

class ConsoleLogReader;

class ConsoleController : public Controller
{
    Q_OBJECT

public:
    ConsoleController(QVector<Frame*> txFrames, QVector<Frame*> rxFrames, QWidget* parent);
    ~ConsoleController() override;

    QWidget* GetWidget() override;
    ConsoleWidget* consoleWidget() const { return widget; }

    // Shows a candump log as if its frames had been traced: the trace is cleared and
    // stopped, the log is read on a worker and its lines pass the same filters.
    void openLog(const QString& path);
    bool isOpeningLog() const;

public slots:
    void FrameReceived(Frame* frame, QVector<uint32_t> fieldValues) override;
    void FrameSent(Frame* frame, QVector<uint32_t> fieldValues) override;
    void FrameReceivedAddr(Frame* frame, QVector<uint32_t> fieldValues, uint32_t addr) override;
    void FrameSentAddr(Frame* frame, QVector<uint32_t> fieldValues, uint32_t addr) override;
    // A reception with its bytes and receive time, which its line and the candump log keep.
    void FrameDelivered(const FrameReception& reception) override;

signals:
    // An opened log has been read to its end, cancelled, or failed.
    void logOpened(bool ok);

private:
    // Whether the frame's line is to be written now, by the frame's filters.
    bool wanted(Frame* frame, const QVector<uint32_t>& fieldValues);
    bool passesFilters(Frame* frame, const QVector<uint32_t>& fieldValues);
    void takeLoggedRecords();
    void logFinished(bool ok, bool cancelled, const QString& error);
    void trace(Frame* frame, const QVector<uint32_t>& fieldValues, uint32_t addr);

    QPointer<ConsoleWidget> widget;
    // Per frame, the values of the last line written while its on-change filter was on;
    // forgotten when the console is cleared.
    QMap<Frame*, QVector<uint32_t>> lastShownValues;
    ConsoleLogReader* logReader;
    QString logName; // the file name of the log being opened
    qint64 logShown = 0;
};

#endif
