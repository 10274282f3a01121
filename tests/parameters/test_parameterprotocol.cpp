// The protocol engine and the manager's blocking calls against a scripted converter on the
// test double of the adapter: outcomes, stale answers, pacing order, nested calls, shutdown.
#include "can/canstack.h"
#include "can/framecatalogue.h"
#include "fakeadapter.h"
#include "parameters/parametercommunication.h"
#include "parameters/parametermanager.h"

#include <QRandomGenerator>
#include <QtTest>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace {

constexpr uint32_t kParamReqId = 0x8300000;

struct Request
{
    uint32_t action = 0;
    uint32_t id = 0;
    uint32_t value = 0;
};

struct Reply
{
    int delayMs = 0;
    uint32_t id = 0;
    uint32_t value = 0;
    bool status = true;
};

using Script = std::function<std::vector<Reply>(const Request&)>;

// Watches what the stack sends and answers each "paramReq" as the script says, through the
// manager's intake, on a thread of its own as the receive path would.
class ScriptedConverter
{
public:
    ScriptedConverter(ParameterManager* m, Script s) : manager(m), script(std::move(s))
    {
        FakeAdapter::clearSent();
        worker = std::thread([this] { run(); });
    }
    ~ScriptedConverter()
    {
        stop = true;
        worker.join();
    }
    // Stops answering; returns once no answer is being delivered.
    void forgetManager()
    {
        std::lock_guard<std::mutex> lock(managerLock);
        manager = nullptr;
    }
    std::vector<Request> requests()
    {
        std::lock_guard<std::mutex> lock(seenLock);
        return seen;
    }

private:
    void run()
    {
        size_t cursor = 0;
        while (!stop) {
            const std::vector<RawFrame> sent = FakeAdapter::sent();
            for (; cursor < sent.size(); ++cursor) {
                const RawFrame& f = sent[cursor];
                if ((f.identifier & ~0xFFu) != kParamReqId)
                    continue;
                Request r;
                r.action = f.data[0];
                r.id = uint32_t(f.data[1]) | uint32_t(f.data[2]) << 8;
                r.value = uint32_t(f.data[3]) | uint32_t(f.data[4]) << 8 |
                          uint32_t(f.data[5]) << 16 | uint32_t(f.data[6]) << 24;
                {
                    std::lock_guard<std::mutex> lock(seenLock);
                    seen.push_back(r);
                }
                for (const Reply& a : script(r)) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(a.delayMs));
                    std::lock_guard<std::mutex> lock(managerLock);
                    if (manager)
                        manager->FrameReceived(catalogueFrame(ObjParamVal),
                                               {a.id, a.value, a.status ? 1u : 0u});
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::mutex managerLock;
    ParameterManager* manager; // under managerLock
    Script script;
    std::atomic<bool> stop{false};
    std::mutex seenLock;
    std::vector<Request> seen;
    std::thread worker;
};

// 129 parameters whose value is 1000 + identifier; writes are accepted.
std::vector<Reply> goodConverter(const Request& r)
{
    if (r.action == ParameterCommunication::Save)
        return {{10, 0xFFFF, 0, true}};
    return {
        {0, r.id, r.action == ParameterCommunication::Read ? 1000 + r.id : r.value, r.id < 129}};
}

} // namespace

class TestParameterProtocol : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void singleOperations_data();
    void singleOperations();
    void staleAnswerDrained();
    void untouchedFieldsKeepPreviousRequest();
    void bulkRead_data();
    void bulkRead();
    void bulkWriteIgnoresAnswers();
    void answerNeverTorn();
    void waitKeepsEventsFlowing();
    void nestedCallsKeepTheirResults();
    void destructionEndsBulkTransfer();

private:
    std::unique_ptr<ParameterManager> manager;
};

void TestParameterProtocol::initTestCase()
{
    qRegisterMetaType<QVector<uint32_t>>("QVector<uint32_t>");
    qRegisterMetaType<uint32_t>("uint32_t");
    FakeAdapter::install();
    QVERIFY(CanStack_Init());
}

void TestParameterProtocol::init()
{
    manager = std::make_unique<ParameterManager>();
}

void TestParameterProtocol::cleanup()
{
    manager.reset();
}

void TestParameterProtocol::singleOperations_data()
{
    QTest::addColumn<int>("operation"); // 0 read, 1 write, 2 save, 3 setCal
    QTest::addColumn<int>("replyId");   // -1: the request's own identifier
    QTest::addColumn<bool>("replyStatus");
    QTest::addColumn<int>("delayMs"); // -1: no answer
    QTest::addColumn<bool>("ok");

    QTest::newRow("read") << 0 << -1 << true << 0 << true;
    QTest::newRow("read, other identifier") << 0 << 9 << true << 0 << false;
    QTest::newRow("read, Failure") << 0 << -1 << false << 0 << false;
    QTest::newRow("read, silence") << 0 << -1 << true << -1 << false;
    QTest::newRow("write") << 1 << -1 << true << 0 << true;
    QTest::newRow("write, other identifier") << 1 << 9 << true << 0 << true;
    QTest::newRow("write, Failure") << 1 << -1 << false << 0 << false;
    QTest::newRow("write, silence") << 1 << -1 << true << -1 << false;
    QTest::newRow("save confirmed late") << 2 << 0xFFFF << true << 2500 << true;
    QTest::newRow("save, other identifier") << 2 << 5 << true << 100 << false;
    QTest::newRow("save, Failure") << 2 << 0xFFFF << false << 100 << false;
    QTest::newRow("setCal") << 3 << 7 << true << 0 << true;
    QTest::newRow("setCal, Failure") << 3 << -1 << false << 0 << false;
}

void TestParameterProtocol::singleOperations()
{
    QFETCH(int, operation);
    QFETCH(int, replyId);
    QFETCH(bool, replyStatus);
    QFETCH(int, delayMs);
    QFETCH(bool, ok);

    // A successful answer before the request, so a wait that takes nothing cannot pass.
    manager->FrameReceived(catalogueFrame(ObjParamVal), {5, 77, 1});
    ScriptedConverter converter(manager.get(), [&](const Request& r) -> std::vector<Reply> {
        if (delayMs < 0)
            return {};
        return {{delayMs, replyId < 0 ? r.id : uint32_t(replyId), 4321, replyStatus}};
    });
    uint32_t value = 0;
    bool result = false;
    switch (operation) {
    case 0:
        result = manager->readParameterBlocking(5, value);
        break;
    case 1:
        result = manager->writeParameterBlocking(5, 99);
        break;
    case 2:
        result = manager->saveParametersBlocking();
        break;
    default:
        result = manager->setCalBlocking(2);
        break;
    }
    QCOMPARE(result, ok);
    if (operation == 0 && ok)
        QCOMPARE(value, 4321u);

    const std::vector<Request> sent = converter.requests();
    QCOMPARE(int(sent.size()), 1);
    const uint32_t actions[] = {1, 2, 3, 6};
    QCOMPARE(sent[0].action, actions[operation]);
    if (operation == 1)
        QCOMPARE(sent[0].value, 99u);
    if (operation == 3) {
        QCOMPARE(sent[0].id, 2u);
        QCOMPARE(sent[0].value, 65535u);
    }
}

void TestParameterProtocol::staleAnswerDrained()
{
    // An answer that came while nothing was asked is thrown away, not taken as the next one.
    manager->FrameReceived(catalogueFrame(ObjParamVal), {5, 111, 1});
    manager->FrameReceived(catalogueFrame(ObjErrors), {5, 333, 1});
    ScriptedConverter converter(manager.get(), [](const Request& r) -> std::vector<Reply> {
        return {{200, r.id, 222, true}};
    });
    uint32_t value = 0;
    QVERIFY(manager->readParameterBlocking(5, value));
    QCOMPARE(value, 222u);
}

void TestParameterProtocol::untouchedFieldsKeepPreviousRequest()
{
    ScriptedConverter converter(manager.get(), goodConverter);
    QVERIFY(manager->writeParameterBlocking(7, 1234));
    uint32_t value = 0;
    QVERIFY(manager->readParameterBlocking(3, value));
    QVERIFY(manager->saveParametersBlocking());
    const std::vector<Request> sent = converter.requests();
    QCOMPARE(int(sent.size()), 3);
    QCOMPARE(sent[1].value, 1234u); // a read leaves the value as the write put it
    QCOMPARE(sent[2].id, 3u);       // a save leaves identifier and value alone
    QCOMPARE(sent[2].value, 1234u);
}

void TestParameterProtocol::bulkRead_data()
{
    QTest::addColumn<int>("known");
    QTest::newRow("129 parameters") << 129;
    QTest::newRow("Failure at once") << 0;
}

void TestParameterProtocol::bulkRead()
{
    QFETCH(int, known);
    ScriptedConverter converter(manager.get(), [&](const Request& r) -> std::vector<Reply> {
        return {{0, r.id, 1000 + r.id, int(r.id) < known}};
    });
    // The worker's signals, relayed into this thread in their order (a QSignalSpy on another
    // thread's object is not thread-safe).
    QObject relay;
    QVector<QVector<uint32_t>> done;
    QVector<int> progress;
    connect(
        manager.get(), &ParameterManager::DownloadAllParametersFinished, &relay,
        [&](QVector<uint32_t> v) { done << v; }, Qt::QueuedConnection);
    connect(
        manager.get(), &ParameterManager::bulkTransferProgress, &relay,
        [&](int n) { progress << n; }, Qt::QueuedConnection);
    emit manager->DownloadAllParameters();
    QTRY_VERIFY_WITH_TIMEOUT(!done.isEmpty(), 30000);
    const QVector<uint32_t> values = done.at(0);
    QCOMPARE(values.size(), known);
    for (int i = 0; i < values.size(); ++i)
        QCOMPARE(values[i], uint32_t(1000 + i));
    QCOMPARE(progress.size(), known);
    if (known)
        QCOMPARE(progress.last(), known);
    QCOMPARE(int(converter.requests().size()), known + 1);
}

void TestParameterProtocol::bulkWriteIgnoresAnswers()
{
    ScriptedConverter converter(manager.get(), [](const Request& r) -> std::vector<Reply> {
        if (r.id == 1)
            return {}; // silence: the next element goes all the same
        return {{0, r.id, 0, r.id != 2}};
    });
    QObject relay;
    int done = 0;
    connect(
        manager.get(), &ParameterManager::UploadParameterArrayFinished, &relay, [&] { ++done; },
        Qt::QueuedConnection);
    emit manager->UploadParameterArray({10, 20, 30});
    QTRY_COMPARE_WITH_TIMEOUT(done, 1, 10000);
    const std::vector<Request> sent = converter.requests();
    QCOMPARE(int(sent.size()), 3);
    for (uint32_t i = 0; i < 3; ++i) {
        QCOMPARE(sent[i].action, 2u);
        QCOMPARE(sent[i].id, i);
        QCOMPARE(sent[i].value, 10 * (i + 1));
    }
}

void TestParameterProtocol::answerNeverTorn()
{
    // Answers keep arriving for identifiers 0..3 with value 7 x identifier while reads run:
    // whatever answer a read takes, its identifier and value come from the same answer.
    std::atomic<bool> stop{false};
    std::thread flood([&] {
        for (uint32_t k = 0; !stop; k = (k + 1) % 4) {
            manager->FrameReceived(catalogueFrame(ObjParamVal), {k, 7 * k, 1});
        }
    });
    int successes = 0;
    for (int i = 0; i < 200; ++i) {
        uint32_t value = 0;
        // Random, so that the reads cannot fall into step with the answers.
        const uint32_t id = QRandomGenerator::global()->bounded(4u);
        if (manager->readParameterBlocking(id, value)) {
            ++successes;
            QCOMPARE(value, 7 * id);
        }
    }
    stop = true;
    flood.join();
    QVERIFY(successes > 0);
}

void TestParameterProtocol::waitKeepsEventsFlowing()
{
    ScriptedConverter converter(manager.get(), [](const Request&) { return std::vector<Reply>{}; });
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(20);
    uint32_t value = 0;
    QVERIFY(!manager->readParameterBlocking(1, value)); // about one second of silence
    QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
}

void TestParameterProtocol::nestedCallsKeepTheirResults()
{
    // A timer makes a second call while the first one waits: each gets its own answer.
    ScriptedConverter converter(manager.get(), [](const Request& r) -> std::vector<Reply> {
        return {{300, r.id, 10 * r.id, r.id != 3}};
    });
    bool innerOk = true;
    uint32_t innerValue = 0;
    QTimer::singleShot(50, [&] { innerOk = manager->readParameterBlocking(3, innerValue); });
    uint32_t outerValue = 0;
    QVERIFY(manager->readParameterBlocking(1, outerValue));
    QCOMPARE(outerValue, 10u);
    QTRY_VERIFY_WITH_TIMEOUT(!innerOk, 5000);
    QVERIFY(manager->writeParameterBlocking(4, 1));
}

void TestParameterProtocol::destructionEndsBulkTransfer()
{
    ScriptedConverter converter(manager.get(), goodConverter);
    QObject relay;
    int progress = 0;
    connect(
        manager.get(), &ParameterManager::bulkTransferProgress, &relay, [&] { ++progress; },
        Qt::QueuedConnection);
    emit manager->DownloadAllParameters();
    QTRY_VERIFY_WITH_TIMEOUT(progress >= 3, 10000);
    // The converter answers up to the destruction but never into a destroyed manager, as
    // the window stops the receive path before it deletes the manager.
    converter.forgetManager();
    manager.reset();
    // Counted where the stack hands frames to the adapter, after the worker has stopped.
    const auto requestsSent = [] {
        int n = 0;
        for (const RawFrame& f : FakeAdapter::sent())
            n += (f.identifier & ~0xFFu) == kParamReqId ? 1 : 0;
        return n;
    };
    const int sentAtEnd = requestsSent();
    QVERIFY2(sentAtEnd < 129, qPrintable(QString::number(sentAtEnd)));
    QTest::qWait(200);
    QCOMPARE(requestsSent(), sentAtEnd); // nothing goes out afterwards
}

QTEST_GUILESS_MAIN(TestParameterProtocol)
#include "test_parameterprotocol.moc"
