/*
 * Runs the converter's parameter protocol. Each operation fills the catalogue's paramReq frame,
 * sends it, and waits for the answer that storeAnswer delivers. The answer sits in lastAnswer
 * under answerLock and is announced by one release of answerSemaphore. Operations drain stale
 * releases before sending and check the answered identifier, so only the reply to their own
 * request counts. stop sets `stopping` and wakes both the semaphore wait and any pacing pause,
 * after which bulk operations end without their finished signals.
 */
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
    // Released after the store, so the waiter that takes the unit reads the new answer. Two
    // answers before a wait leave two units but only the later answer.
    answerSemaphore.release();
}

void ParameterCommunication::stop()
{
    stopping.store(true);
    // The extra unit wakes a pending wait at once; waitAnswer checks `stopping` again after
    // waking, so this unit is never taken for an answer.
    answerSemaphore.release();
    // Notifying under pauseLock means a pausing thread is either still before its check of
    // `stopping` or already waiting, so the wakeup cannot be lost.
    std::lock_guard<std::mutex> locker(pauseLock);
    stopped.notify_all();
}

void ParameterCommunication::drain()
{
    // Empties units left by late answers, so the next wait counts only releases made after this
    // point.
    while (answerSemaphore.tryAcquire()) {
    }
}

void ParameterCommunication::sendRequest(Action action, int64_t id, int64_t value)
{
    Frame* req = catalogueFrame(ObjParamReq);
    req->fields[ReqAction].setter(action);
    // A negative argument leaves the field as it was. Identifiers are cut to 16 bits, so 0x12345
    // goes out as 0x2345.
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
        // The pause comes first, so the answer's timeout only starts after kSavePauseMs. The
        // confirmation carries kSaveConfirmId in place of a parameter identifier.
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
    // A late answer to an earlier request must not confirm this one: the identifier as it
    // went on the wire has to come back.
    return waitAnswer(&a) && a.id == (id & 0xFFFFu) && a.status;
}

int ParameterCommunication::interruption() const
{
    if (stopping.load())
        return BulkStopped;
    if (cancelRequested.load())
        return BulkCancelled;
    return -1;
}

ParameterCommunication::WriteReport ParameterCommunication::writeReport() const
{
    std::lock_guard<std::mutex> locker(reportLock);
    return report;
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
    // Identifiers are the positions: three values go to identifiers 0, 1 and 2.
    QVector<uint32_t> identifiers(parametersValue.size());
    for (int i = 0; i < identifiers.size(); ++i)
        identifiers[i] = uint32_t(i);
    UploadParameterList(identifiers, parametersValue);
}

void ParameterCommunication::UploadParameterList(QVector<uint32_t> identifiers,
                                                 QVector<uint32_t> values)
{
    {
        std::lock_guard<std::mutex> locker(reportLock);
        report = WriteReport();
    }
    // While `end` is negative the loop may go on; any other value is the reason it ends, and the
    // interruptions are checked before the first request too.
    int end = interruption();
    int missed = 0;
    const int count = qMin(identifiers.size(), values.size());
    for (int i = 0; i < count && end < 0; ++i) {
        const uint32_t id = identifiers[i];
        drain(); // a late answer to the previous element confirms nothing here
        {
            std::lock_guard<std::mutex> locker(reportLock);
            // Set before sending, so when stop cuts the wait short, the report names the
            // identifier whose fate is unknown.
            report.unconfirmed = id;
        }
        sendRequest(Update, id, values[i]);
        Answer a;
        const bool answered = waitAnswer(&a) && a.id == (id & 0xFFFFu);
        {
            std::lock_guard<std::mutex> locker(reportLock);
            if (answered) {
                report.unconfirmed = -1;
                (a.status ? report.written : report.refused).append(id);
            } else if (!stopping.load()) {
                report.unconfirmed = -1; // its time is up: not written as far as anyone knows
            }
        }
        // Only consecutive silent requests count, because any answer resets the run to 0.
        missed = answered ? 0 : missed + 1;
        emit bulkProgress(i + 1);
        end = interruption();
        if (end < 0 && missed >= kMaxMissedAnswers)
            end = BulkConverterLost;
        // There is no pause after the last element, and a pause cut short by stop ends the loop.
        if (end < 0 && i + 1 < count && !pause(kBulkPacingMs))
            end = BulkStopped;
    }
    if (stopping.load())
        return; // the program ends; writeReport() tells what was done
    const WriteReport done = writeReport();
    emit UploadParameterArrayFinished(done.written, done.refused, end < 0 ? BulkComplete : end);
}

void ParameterCommunication::DownloadAllParameters()
{
    drain();
    QVector<uint32_t> values;
    int end = interruption();
    // Reads from identifier 0 upwards until silence, a refusal or an interruption, at most through
    // 0xFFFF.
    for (uint32_t id = 0; end < 0 && id <= 0xFFFFu; ++id) {
        const uint64_t framesBefore = framesSeen.load();
        sendRequest(Read, id, -1);
        Answer a;
        const bool answered = waitAnswer(&a);
        if (stopping.load()) {
            end = BulkStopped;
            break;
        }
        if (!answered) {
            // A converter may end its table by staying silent; a converter that is gone sends
            // nothing else either.
            end = framesSeen.load() != framesBefore ? BulkComplete : BulkConverterLost;
            break;
        }
        // An answer for another identifier also ends the table; it is not retried.
        if (a.id != id || !a.status) {
            end = BulkComplete; // the converter's refusal ends its table
            break;
        }
        values.append(a.value);
        emit bulkProgress(values.size());
        end = interruption();
        if (end < 0 && !pause(kBulkPacingMs))
            end = BulkStopped;
    }
    // Ending by stop emits nothing. A run that reaches 0xFFFF with `end` still -1 reports
    // BulkComplete.
    if (end == BulkStopped || stopping.load())
        return;
    emit DownloadAllParametersFinished(values, end < 0 ? BulkComplete : end);
}
