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
    void bulkWrite_data();
    void bulkWrite();
    void bulkWriteListAndCancel();
    void stopReportsWrites();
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
    QTest::newRow("write, other identifier") << 1 << 9 << true << 0 << false;
    QTest::newRow("write, Failure") << 1 << -1 << false << 0 << false;
    QTest::newRow("write, silence") << 1 << -1 << true << -1 << false;
    QTest::newRow("save confirmed late") << 2 << 0xFFFF << true << 2500 << true;
    QTest::newRow("save, other identifier") << 2 << 5 << true << 100 << false;
    QTest::newRow("save, Failure") << 2 << 0xFFFF << false << 100 << false;
    QTest::newRow("setCal") << 3 << -1 << true << 0 << true;
    QTest::newRow("setCal, other identifier") << 3 << 7 << true << 0 << false;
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
    QTest::addColumn<int>("ending"); // 0 Failure, 1 silence amid other frames, 2 silence alone
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("end");
    const int complete = ParameterCommunication::BulkComplete;
    const int lost = ParameterCommunication::BulkConverterLost;
    QTest::newRow("129 parameters") << 129 << 0 << 129 << complete;
    QTest::newRow("Failure at once") << 0 << 0 << 0 << complete;
    QTest::newRow("table ended by silence") << 129 << 1 << 129 << complete;
    QTest::newRow("converter gone") << 40 << 2 << 40 << lost;
}

void TestParameterProtocol::bulkRead()
{
    QFETCH(int, known);
    QFETCH(int, ending);
    QFETCH(int, count);
    QFETCH(int, end);
    ScriptedConverter converter(manager.get(), [&](const Request& r) -> std::vector<Reply> {
        if (int(r.id) >= known && ending != 0)
            return {};
        return {{0, r.id, 1000 + r.id, int(r.id) < known}};
    });
    // The converter's other frames, as its periodic ones arrive.
    std::atomic<bool> stop{false};
    std::thread others([&] {
        while (!stop && ending == 1) {
            manager->FrameReceived(catalogueFrame(ObjErrors), {0, 0});
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    // The worker's signals, relayed into this thread in their order (a QSignalSpy on another
    // thread's object is not thread-safe).
    QObject relay;
    QVector<QVector<uint32_t>> done;
    QVector<int> ends;
    QVector<int> progress;
    connect(
        manager.get(), &ParameterManager::DownloadAllParametersFinished, &relay,
        [&](QVector<uint32_t> v, int e) {
            done << v;
            ends << e;
        },
        Qt::QueuedConnection);
    connect(
        manager.get(), &ParameterManager::bulkTransferProgress, &relay,
        [&](int n) { progress << n; }, Qt::QueuedConnection);
    emit manager->DownloadAllParameters();
    QTRY_VERIFY_WITH_TIMEOUT(!done.isEmpty(), 30000);
    stop = true;
    others.join();
    QCOMPARE(ends.at(0), end);
    const QVector<uint32_t> values = done.at(0);
    QCOMPARE(values.size(), count);
    for (int i = 0; i < values.size(); ++i)
        QCOMPARE(values[i], uint32_t(1000 + i));
    QCOMPARE(progress.size(), count);
    if (count)
        QCOMPARE(progress.last(), count);
    QCOMPARE(int(converter.requests().size()), known + 1);
}

void TestParameterProtocol::bulkWrite_data()
{
    QTest::addColumn<int>("values");
    QTest::addColumn<QString>("answers"); // per identifier: o ok, f Failure, s silence, l late
    QTest::addColumn<int>("requests");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<int>("end");
    const int complete = ParameterCommunication::BulkComplete;
    const int lost = ParameterCommunication::BulkConverterLost;
    QTest::newRow("mixed answers") << 4 << "osfo" << 4 << "0 3"
                                   << "2" << complete;
    // An answer for the previous identifier confirms nothing.
    QTest::newRow("late answer") << 3 << "olo" << 3 << "0 2"
                                 << "" << complete;
    QTest::newRow("two silences go on") << 4 << "ssoo" << 4 << "2 3"
                                        << "" << complete;
    QTest::newRow("three silences stop") << 10 << "oosss" << 5 << "0 1"
                                         << "" << lost;
}

void TestParameterProtocol::bulkWrite()
{
    QFETCH(int, values);
    QFETCH(QString, answers);
    QFETCH(int, requests);
    QFETCH(QString, written);
    QFETCH(QString, refused);
    QFETCH(int, end);
    ScriptedConverter converter(manager.get(), [&](const Request& r) -> std::vector<Reply> {
        const QChar a = int(r.id) < answers.size() ? answers.at(int(r.id)) : QLatin1Char('s');
        if (a == QLatin1Char('s'))
            return {};
        if (a == QLatin1Char('l'))
            return {{0, r.id - 1, 0, true}};
        return {{0, r.id, r.value, a == QLatin1Char('o')}};
    });
    QObject relay;
    QStringList report;
    connect(
        manager.get(), &ParameterManager::UploadParameterArrayFinished, &relay,
        [&](QVector<uint32_t> w, QVector<uint32_t> f, int e) {
            const auto text = [](const QVector<uint32_t>& v) {
                QStringList l;
                for (uint32_t x : v)
                    l << QString::number(x);
                return l.join(QLatin1Char(' '));
            };
            report << text(w) << text(f) << QString::number(e);
        },
        Qt::QueuedConnection);
    QVector<uint32_t> array;
    for (int i = 0; i < values; ++i)
        array << uint32_t(10 * (i + 1));
    emit manager->UploadParameterArray(array);
    QTRY_COMPARE_WITH_TIMEOUT(report.size(), 3, 20000);
    QCOMPARE(report, (QStringList{written, refused, QString::number(end)}));
    const std::vector<Request> sent = converter.requests();
    QCOMPARE(int(sent.size()), requests);
    for (int i = 0; i < requests; ++i) {
        QCOMPARE(sent[i].action, 2u);
        QCOMPARE(sent[i].id, uint32_t(i));
        QCOMPARE(sent[i].value, uint32_t(10 * (i + 1)));
    }
}

void TestParameterProtocol::bulkWriteListAndCancel()
{
    // Only the listed identifiers, in order; a cancel ends after the element under way.
    ScriptedConverter converter(manager.get(), goodConverter);
    QObject relay;
    int end = -1;
    QVector<uint32_t> written;
    connect(
        manager.get(), &ParameterManager::UploadParameterArrayFinished, &relay,
        [&](QVector<uint32_t> w, QVector<uint32_t>, int e) {
            written = w;
            end = e;
        },
        Qt::QueuedConnection);
    manager->prepareBulkTransfer();
    emit manager->UploadParameterList({57, 65}, {1, 2});
    QTRY_COMPARE_WITH_TIMEOUT(end, int(ParameterCommunication::BulkComplete), 10000);
    QCOMPARE(written, (QVector<uint32_t>{57, 65}));
    QCOMPARE(int(converter.requests().size()), 2);
    QCOMPARE(converter.requests()[1].id, 65u);

    int progress = 0;
    connect(
        manager.get(), &ParameterManager::bulkTransferProgress, &relay,
        [&](int n) { progress = n; }, Qt::QueuedConnection);
    end = -1;
    manager->cancelBulkTransfer(); // a click left from an earlier transfer is forgotten
    manager->prepareBulkTransfer();
    emit manager->UploadParameterArray(QVector<uint32_t>(100, 5));
    QTRY_VERIFY_WITH_TIMEOUT(progress >= 3, 10000);
    manager->cancelBulkTransfer();
    QTRY_COMPARE_WITH_TIMEOUT(end, int(ParameterCommunication::BulkCancelled), 10000);
    QVERIFY2(written.size() < 100, qPrintable(QString::number(written.size())));
    QCOMPARE(int(converter.requests().size()), 2 + written.size());
}

void TestParameterProtocol::stopReportsWrites()
{
    // The end of the program during a bulk write: nothing more goes out, and the report says
    // what the converter confirmed.
    ScriptedConverter converter(manager.get(), goodConverter);
    QObject relay;
    int progress = 0;
    connect(
        manager.get(), &ParameterManager::bulkTransferProgress, &relay,
        [&](int n) { progress = n; }, Qt::QueuedConnection);
    emit manager->UploadParameterArray(QVector<uint32_t>(100, 5));
    QTRY_VERIFY_WITH_TIMEOUT(progress >= 3, 10000);
    manager->stopTransfers();
    const ParameterCommunication::WriteReport report = manager->engine()->writeReport();
    // Counted where the stack hands frames to the adapter: the worker has stopped.
    const auto requestsSent = [] {
        int n = 0;
        for (const RawFrame& f : FakeAdapter::sent())
            n += (f.identifier & ~0xFFu) == kParamReqId ? 1 : 0;
        return n;
    };
    const int sent = requestsSent();
    QVERIFY(sent < 100);
    QVERIFY(report.written.size() >= 3);
    QVERIFY(report.written.size() == sent || report.written.size() + 1 == sent);
    for (int i = 0; i < report.written.size(); ++i)
        QCOMPARE(report.written[i], uint32_t(i));
    QTest::qWait(200);
    QCOMPARE(requestsSent(), sent);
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
