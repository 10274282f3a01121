#include "parameters/parametercommunication.h"

#include "can/canstack.h"
#include "can/framecatalogue.h"

#include <chrono>

namespace {

// Field positions of "paramReq".
enum : int
{
    ReqAction = 0,
    ReqId = 1,
    ReqValue = 2,
};

} // namespace

ParameterCommunication::ParameterCommunication(QObject* parent) : QObject(parent) {}

void ParameterCommunication::storeAnswer(uint32_t id, uint32_t value, bool status)
{
    {
        std::lock_guard<std::mutex> locker(answerLock);
        lastAnswer = Answer{id, value, status};
    }
    answerSemaphore.release();
}

void ParameterCommunication::stop()
{
    stopping.store(true);
    answerSemaphore.release();
    std::lock_guard<std::mutex> locker(pauseLock);
    stopped.notify_all();
}

void ParameterCommunication::drain()
{
    while (answerSemaphore.tryAcquire()) {
    }
}

void ParameterCommunication::sendRequest(Action action, int64_t id, int64_t value)
{
    Frame* req = catalogueFrame(ObjParamReq);
    req->fields[ReqAction].setter(action);
    if (id >= 0)
        req->fields[ReqId].setter(uint32_t(id) & 0xFFFFu);
    if (value >= 0)
        req->fields[ReqValue].setter(uint32_t(value));
    req->sendHook();
}

bool ParameterCommunication::waitAnswer(Answer* answer)
{
    if (stopping.load())
        return false;
    const bool taken = answerSemaphore.tryAcquire(timeout);
    if (!taken || stopping.load())
        return false;
    std::lock_guard<std::mutex> locker(answerLock);
    *answer = lastAnswer;
    return true;
}

bool ParameterCommunication::pause(int ms)
{
    std::unique_lock<std::mutex> locker(pauseLock);
    if (!stopping.load())
        stopped.wait_for(locker, std::chrono::milliseconds(ms), [this] { return stopping.load(); });
    return !stopping.load();
}

void ParameterCommunication::SaveParameters()
{
    bool ok = false;
    if (!stopping.load()) {
        drain();
        sendRequest(Save, -1, -1);
        Answer a;
        ok = pause(kSavePauseMs) && waitAnswer(&a) && a.id == kSaveConfirmId && a.status;
    }
    emit parameterSaveFinished(ok);
}

bool ParameterCommunication::acceptedRequest(Action action, uint32_t id, uint32_t value)
{
    if (stopping.load())
        return false;
    drain();
    sendRequest(action, id, value);
    Answer a;
    // A write is judged by the status alone: the answer's identifier is not compared.
    return waitAnswer(&a) && a.status;
}

void ParameterCommunication::UploadParameter(uint32_t parameterId, uint32_t parameterValue)
{
    emit uploadOneParameterFinished(acceptedRequest(Update, parameterId, parameterValue));
}

void ParameterCommunication::SetCal(uint32_t parameterId)
{
    emit uploadOneParameterFinished(acceptedRequest(EnableCal, parameterId, kSaveConfirmId));
}

void ParameterCommunication::DownloadParameter(uint32_t parameterId)
{
    bool ok = false;
    Answer a;
    if (!stopping.load()) {
        drain();
        sendRequest(Read, parameterId, -1);
        ok = waitAnswer(&a) && a.id == parameterId && a.status;
        if (!ok && !stopping.load()) {
            // Callers ignore the value on failure; it stays the last answer seen.
            std::lock_guard<std::mutex> locker(answerLock);
            a = lastAnswer;
        }
    }
    emit downloadOneParameterFinished(ok, a.value);
}

void ParameterCommunication::UploadParameterArray(QVector<uint32_t> parametersValue)
{
    drain();
    for (int i = 0; i < parametersValue.size() && !stopping.load(); ++i) {
        sendRequest(Update, uint32_t(i), parametersValue[i]);
        Answer ignored;
        waitAnswer(&ignored);
        emit bulkProgress(i + 1);
        if (!pause(kBulkPacingMs))
            break;
    }
    if (!stopping.load())
        emit UploadParameterArrayFinished();
}

void ParameterCommunication::DownloadAllParameters()
{
    drain();
    QVector<uint32_t> values;
    for (uint32_t id = 0; !stopping.load(); ++id) {
        sendRequest(Read, id, -1);
        Answer a;
        const bool answered = waitAnswer(&a);
        const bool ok = answered && a.id == id && a.status;
        if (ok) {
            values.append(a.value);
            emit bulkProgress(values.size());
        }
        if (!answered) {
            // The converter's table ends with a refusal; silence is a lost adapter or
            // converter, and the values so far are not the converter's whole set.
            values.clear();
            break;
        }
        if (!pause(kBulkPacingMs) || !ok)
            break;
    }
    if (!stopping.load())
        emit DownloadAllParametersFinished(values);
}
