// The request/answer protocol with the converter's parameters over "paramReq" and
// "paramVal". One request is outstanding at a time; every operation runs to completion on
// the worker thread that owns this object and reports with a signal.
#ifndef BRELVIK_PARAMETERS_PARAMETERCOMMUNICATION_H
#define BRELVIK_PARAMETERS_PARAMETERCOMMUNICATION_H

#include "parameters/countingsemaphore.h"

#include <QObject>
#include <QVector>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

class ParameterCommunication : public QObject
{
    Q_OBJECT

public:
    // Actions of the "paramReq" frame.
    enum Action : uint32_t
    {
        NoAction = 0,
        Read = 1,
        Update = 2,
        Save = 3,
        ReadCpuLoad = 4,
        EnableCpuLoad = 5,
        EnableCal = 6,
    };
    // Identifier with which the converter confirms a save, and the value sent with enableCal.
    static constexpr uint32_t kSaveConfirmId = 0xFFFF;
    static constexpr int kAnswerTimeoutMs = 1000;
    static constexpr int kSavePauseMs = 2000;
    static constexpr int kBulkPacingMs = 50;
    // Missing answers in a row after which a bulk write takes the converter for lost.
    static constexpr int kMaxMissedAnswers = 3;

    // How a bulk transfer ended.
    enum BulkEnd : int
    {
        BulkComplete = 0,      // every element done; a read ended at the converter's table end
        BulkConverterLost = 1, // answers stopped and nothing else came from the converter
        BulkCancelled = 2,     // cancelBulk(), after the element under way
        BulkStopped = 3,       // stop(): the program ends
    };

    // What a bulk write did so far: the identifiers confirmed by the converter, those it
    // refused, and the one sent and never answered when the write was stopped (-1: none).
    struct WriteReport
    {
        QVector<uint32_t> written;
        QVector<uint32_t> refused;
        int64_t unconfirmed = -1;
    };

    explicit ParameterCommunication(QObject* parent = nullptr);

    // Called from the thread that delivers received frames; never waits for anybody.
    void storeAnswer(uint32_t id, uint32_t value, bool status);

    // From any thread: a running operation ends at its next wait and every later one fails
    // at once without sending. For the end of the program.
    void stop();
    bool isStopped() const { return stopping.load(); }

    // From the thread that delivers received frames, for every frame: a bulk read tells by it
    // the converter that ends its table with silence from a converter that is gone.
    void noteFrame() { framesSeen.fetch_add(1); }

    // From the GUI thread: the running bulk transfer ends after its element under way.
    // clearCancel() is called before a transfer is ordered, so a late click never reaches
    // the next one.
    void cancelBulk() { cancelRequested.store(true); }
    void clearCancel() { cancelRequested.store(false); }

    // The running or last bulk write; any thread.
    WriteReport writeReport() const;

signals:
    void downloadOneParameterFinished(bool status, uint32_t parameterValue);
    void uploadOneParameterFinished(bool status);
    void parameterSaveFinished(bool status);
    // `end` is a BulkEnd. Stops after kMaxMissedAnswers missing answers in a row.
    void UploadParameterArrayFinished(QVector<uint32_t> written, QVector<uint32_t> refused,
                                      int end);
    // The values up to the end of the converter's table: its first refusal, or a silence while
    // its other frames kept coming. `end` is a BulkEnd; unless it is BulkComplete the values
    // are not the converter's whole set.
    void DownloadAllParametersFinished(QVector<uint32_t> parametersValue, int end);
    // After each request of a bulk transfer: how many requests of it are done.
    void bulkProgress(int done);

public slots:
    void SaveParameters();
    void UploadParameter(uint32_t parameterId, uint32_t parameterValue);
    void SetCal(uint32_t parameterId);
    void DownloadParameter(uint32_t parameterId);
    // Element i to identifier i.
    void UploadParameterArray(QVector<uint32_t> parametersValue);
    // values[k] to identifiers[k], in that order.
    void UploadParameterList(QVector<uint32_t> identifiers, QVector<uint32_t> values);
    void DownloadAllParameters();

private:
    struct Answer
    {
        uint32_t id = 0;
        uint32_t value = 0;
        bool status = false;
    };

    void drain();
    // Sets the fields given (a negative value leaves the field as the previous request put
    // it) and sends "paramReq".
    void sendRequest(Action action, int64_t id, int64_t value);
    // Sends one request and reports whether the converter accepted it with an answer that
    // carries the request's own identifier.
    bool acceptedRequest(Action action, uint32_t id, uint32_t value);
    // The bulk transfer's end when it must not go on after this element, else -1.
    int interruption() const;
    // One unit of the answer semaphore within the timeout, and the answer it stands for.
    bool waitAnswer(Answer* answer);
    // Sleeps unless stopped; false when stopped.
    bool pause(int ms);

    const int timeout = kAnswerTimeoutMs;
    CountingSemaphore answerSemaphore;
    // Guards lastAnswer, so that id, value and status are always read from one answer.
    std::mutex answerLock;
    Answer lastAnswer;
    std::atomic<bool> stopping{false};
    // Guards nothing but the stop wake-up of pause().
    std::mutex pauseLock;
    std::condition_variable stopped;
    std::atomic<uint64_t> framesSeen{0};
    std::atomic<bool> cancelRequested{false};
    mutable std::mutex reportLock; // guards report
    WriteReport report;
};

#endif
