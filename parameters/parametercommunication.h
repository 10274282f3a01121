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

    explicit ParameterCommunication(QObject* parent = nullptr);

    // Called from the thread that delivers received frames; never waits for anybody.
    void storeAnswer(uint32_t id, uint32_t value, bool status);

    // From any thread: a running operation ends at its next wait and every later one fails
    // at once without sending. For the end of the program.
    void stop();
    bool isStopped() const { return stopping.load(); }

signals:
    void downloadOneParameterFinished(bool status, uint32_t parameterValue);
    void uploadOneParameterFinished(bool status);
    void parameterSaveFinished(bool status);
    void UploadParameterArrayFinished();
    // The values up to the converter's first refusal; empty when an answer never came, since
    // what was read until then is not the converter's whole set.
    void DownloadAllParametersFinished(QVector<uint32_t> parametersValue);
    // After each request of a bulk transfer: how many requests of it are done.
    void bulkProgress(int done);

public slots:
    void SaveParameters();
    void UploadParameter(uint32_t parameterId, uint32_t parameterValue);
    void SetCal(uint32_t parameterId);
    void DownloadParameter(uint32_t parameterId);
    void UploadParameterArray(QVector<uint32_t> parametersValue);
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
    // Sends one request and reports whether the converter accepted it.
    bool acceptedRequest(Action action, uint32_t id, uint32_t value);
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
};

#endif
