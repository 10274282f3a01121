#include "parameters/parametermanager.h"

#include "parameters/countingsemaphore.h"
#include "parameters/parametercommunication.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

// `result` and `value` are written by the worker before it releases `done` and read by the
// caller after taking it; the semaphore orders them, no lock is needed.
struct ParameterManager::Pending
{
    CountingSemaphore done; // one unit once `result` and `value` are set
    bool result = false;
    uint32_t value = 0;
};

ParameterManager::ParameterManager(QObject* parent) : QObject(parent)
{
    communication = new ParameterCommunication;
    communicationThread = new QThread;
    communicationThread->setObjectName(QStringLiteral("ParameterCommunication"));
    communication->moveToThread(communicationThread);
    communicationThread->start();

    // Only a parentless object can change threads; with a parent the manager stays with it.
    managerThread = new QThread;
    managerThread->setObjectName(QStringLiteral("ParameterManager"));
    if (!parent)
        moveToThread(managerThread);
    managerThread->start();

    auto* c = communication;
    connect(this, &ParameterManager::saveParameterOrder, c, &ParameterCommunication::SaveParameters,
            Qt::QueuedConnection);
    connect(c, &ParameterCommunication::parameterSaveFinished, this,
            &ParameterManager::saveParametersFinished, Qt::DirectConnection);
    connect(this, &ParameterManager::downloadOneParameterOrder, c,
            &ParameterCommunication::DownloadParameter, Qt::QueuedConnection);
    connect(c, &ParameterCommunication::downloadOneParameterFinished, this,
            &ParameterManager::parameterDownloadFinished, Qt::DirectConnection);
    connect(this, &ParameterManager::uploadOneParameterOrder, c,
            &ParameterCommunication::UploadParameter, Qt::QueuedConnection);
    connect(c, &ParameterCommunication::uploadOneParameterFinished, this,
            &ParameterManager::parameterUploadFinished, Qt::DirectConnection);
    connect(this, &ParameterManager::setCalOrder, c, &ParameterCommunication::SetCal,
            Qt::QueuedConnection);
    connect(this, &ParameterManager::UploadParameterArray, c,
            &ParameterCommunication::UploadParameterArray);
    connect(this, &ParameterManager::UploadParameterList, c,
            &ParameterCommunication::UploadParameterList);
    connect(this, &ParameterManager::DownloadAllParameters, c,
            &ParameterCommunication::DownloadAllParameters);
    connect(c, &ParameterCommunication::UploadParameterArrayFinished, this,
            &ParameterManager::UploadParameterArrayFinished);
    connect(c, &ParameterCommunication::DownloadAllParametersFinished, this,
            &ParameterManager::DownloadAllParametersFinished);
    connect(c, &ParameterCommunication::bulkProgress, this,
            &ParameterManager::bulkTransferProgress);
}

void ParameterManager::prepareBulkTransfer()
{
    communication->clearCancel();
}

void ParameterManager::cancelBulkTransfer()
{
    communication->cancelBulk();
}

void ParameterManager::stopTransfers()
{
    communication->stop();
    communicationThread->quit();
    communicationThread->wait();
}

ParameterManager::~ParameterManager()
{
    // Without this a bulk transfer would hold the program for as long as it has left to run.
    communication->stop();
    communicationThread->quit();
    communicationThread->wait();
    managerThread->quit();
    managerThread->wait();
    delete communication;
    delete communicationThread;
    delete managerThread;

    // Nobody can still be waiting (the calls run on the thread destroying the manager), but
    // a result must never be left owed.
    std::lock_guard<std::mutex> locker(pendingLock);
    for (PendingQueue* q : {&writeDone, &readDone, &saveDone}) {
        for (const auto& p : *q)
            p->done.release();
        q->clear();
    }
}

bool ParameterManager::writeParameterBlocking(uint32_t id, uint32_t value)
{
    return runBlocking(writeDone, nullptr, [&] { emit uploadOneParameterOrder(id, value); });
}

bool ParameterManager::setCalBlocking(uint32_t id)
{
    return runBlocking(writeDone, nullptr, [&] { emit setCalOrder(id); });
}

bool ParameterManager::readParameterBlocking(uint32_t id, uint32_t& value)
{
    value = 0;
    return runBlocking(readDone, &value, [&] { emit downloadOneParameterOrder(id); });
}

bool ParameterManager::saveParametersBlocking()
{
    return runBlocking(saveDone, nullptr, [&] { emit saveParameterOrder(); });
}

bool ParameterManager::runBlocking(PendingQueue& queue, uint32_t* value,
                                   const std::function<void()>& emitOrder)
{
    if (communication->isStopped())
        return false;
    auto pending = std::make_shared<Pending>();
    {
        // Queued in the same order as the worker will see the orders.
        std::lock_guard<std::mutex> locker(pendingLock);
        queue.push_back(pending);
        emitOrder();
    }

    // On the GUI thread the wait keeps the event loop turning without user input: the 20 ms
    // commands, the periodic frames and the painting go on, and nothing the user does can
    // start another operation. finish() wakes the loop as soon as the result is in.
    QCoreApplication* app = QCoreApplication::instance();
    const bool eventThread = app && QThread::currentThread() == app->thread() &&
                             QAbstractEventDispatcher::instance() != nullptr;
    if (eventThread) {
        while (!pending->done.tryAcquire()) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                            QEventLoop::WaitForMoreEvents);
        }
    } else {
        pending->done.acquire();
    }
    if (value)
        *value = pending->value;
    return pending->result;
}

void ParameterManager::finish(PendingQueue& queue, bool status, uint32_t value)
{
    std::shared_ptr<Pending> pending;
    {
        std::lock_guard<std::mutex> locker(pendingLock);
        if (queue.empty())
            return; // an order nobody waits for (the engine driven directly)
        pending = queue.front();
        queue.pop_front();
    }
    pending->result = status;
    pending->value = value;
    pending->done.release();
    if (QCoreApplication* app = QCoreApplication::instance()) {
        if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance(app->thread()))
            d->wakeUp();
    }
}

void ParameterManager::FrameReceived(Frame* frame, QVector<uint32_t> fieldValues)
{
    if (!frame)
        return;
    communication->noteFrame();
    if (frame->name != QLatin1String("paramVal") || fieldValues.size() < 3)
        return;
    communication->storeAnswer(fieldValues[0], fieldValues[1], fieldValues[2] != 0);
}

void ParameterManager::saveParametersFinished(bool status)
{
    finish(saveDone, status, 0);
}

void ParameterManager::parameterUploadFinished(bool status)
{
    finish(writeDone, status, 0);
}

void ParameterManager::parameterDownloadFinished(bool status, uint32_t parameterValue)
{
    finish(readDone, status, parameterValue);
}
