// The one entry point to the converter's parameters: owns the protocol engine and its worker
// thread, turns each single operation into a call that waits for its result, and passes the
// bulk transfers through as signals.
//
// The blocking calls are made on the GUI thread. While one waits, events other than user input
// keep being processed: the control panel's periodic commands keep going out and the windows
// keep painting, while the user cannot start anything else. A timer may make a second blocking
// call meanwhile; each call waits for its own result, so nested calls never mix results.
#ifndef BRELVIK_PARAMETERS_PARAMETERMANAGER_H
#define BRELVIK_PARAMETERS_PARAMETERMANAGER_H

#include "can/frame.h"

#include <QObject>
#include <QVector>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class ParameterCommunication;
class QThread;

class ParameterManager : public QObject
{
    Q_OBJECT

public:
    explicit ParameterManager(QObject* parent = nullptr);
    // Ends a running bulk transfer at its next step and waits for both threads.
    ~ParameterManager() override;

    bool writeParameterBlocking(uint32_t id, uint32_t value);
    bool setCalBlocking(uint32_t id);
    // `value` is meaningful only when the call returns true.
    bool readParameterBlocking(uint32_t id, uint32_t& value);
    bool saveParametersBlocking();

    ParameterCommunication* engine() const { return communication; }

    // GUI thread. Called before a bulk transfer is ordered, so that no earlier cancellation
    // reaches it.
    void prepareBulkTransfer();
    // GUI thread: the running bulk transfer ends after the element under way.
    void cancelBulkTransfer();
    // Ends whatever runs at once and waits until the worker has let go; nothing is sent
    // afterwards. For the end of the program.
    void stopTransfers();

signals:
    void saveParameterOrder();
    void downloadOneParameterOrder(uint32_t parameterId);
    void uploadOneParameterOrder(uint32_t parameterId, uint32_t parameterValue);
    void setCalOrder(uint32_t parameterId);
    void UploadParameterArray(QVector<uint32_t> parametersValue);
    void UploadParameterList(QVector<uint32_t> identifiers, QVector<uint32_t> values);
    void DownloadAllParameters();
    // `end` is a ParameterCommunication::BulkEnd.
    void UploadParameterArrayFinished(QVector<uint32_t> written, QVector<uint32_t> refused,
                                      int end);
    void DownloadAllParametersFinished(QVector<uint32_t> parametersValue, int end);
    // Requests done so far in the running bulk transfer.
    void bulkTransferProgress(int done);

public slots:
    // Every received frame comes here, the answers and everything else the converter sends.
    void FrameReceived(Frame* frame, QVector<uint32_t> fieldValues);
    void saveParametersFinished(bool status);
    void parameterUploadFinished(bool status);
    void parameterDownloadFinished(bool status, uint32_t parameterValue);

private:
    // One blocking call waiting for its result.
    struct Pending;
    using PendingQueue = std::deque<std::shared_ptr<Pending>>;

    bool runBlocking(PendingQueue& queue, uint32_t* value, const std::function<void()>& emitOrder);
    void finish(PendingQueue& queue, bool status, uint32_t value);

    ParameterCommunication* communication = nullptr;
    QThread* communicationThread = nullptr;
    QThread* managerThread = nullptr;
    // The calls waiting for a write (or enableCal), a read and a save, oldest first: the
    // worker answers requests in the order they were queued. Guarded by `pendingLock`.
    std::mutex pendingLock;
    PendingQueue writeDone;
    PendingQueue readDone;
    PendingQueue saveDone;
};

#endif
