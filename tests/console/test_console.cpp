// The console tab: which frames are traced, the filter rows, the bounded trace and its files.
#include "console/consolecontroller.h"
#include "console/consolelinedelegate.h"
#include "console/consolemodel.h"
#include "console/consolesave.h"
#include "console/consolewidget.h"
#include "console/filterwidget.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <csignal>
#include <sys/resource.h>

namespace {

// Builds a heap frame whose `fields` two-byte fields sit end to end: field i spans bytes 2i to
// 2i+1 with lastBit 7, and length is 2*fields. For example, fields=2 gives length 4, with v0 on
// bytes 0-1 and v1 on bytes 2-3. The caller owns the frame and must delete it. The names v0, v1
// and so on are the text the line checks below search for.
Frame* makeFrame(const char* name, uint32_t identifier, int fields)
{
    auto* f = new Frame;
    f->name = QString::fromLatin1(name);
    f->identifier = identifier;
    f->length = uint32_t(2 * fields);
    for (int i = 0; i < fields; ++i) {
        Field field;
        field.name = QString("v%1").arg(i);
        field.firstByte = uint32_t(2 * i);
        field.lastByte = uint32_t(2 * i + 1);
        field.lastBit = 7;
        f->fields << field;
    }
    return f;
}

// Finds a row's check box by object name. findChild returns null when no child has that name, so
// callers that click the result rely on the row naming its boxes this way.
QCheckBox* box(QWidget* row, const char* name)
{
    return row->findChild<QCheckBox*>(name);
}

} // namespace

// init gives every slot fresh frames, a fresh controller and a fresh page, and cleanup destroys
// them, so no filter, line or capacity set in one slot reaches the next.
class TestConsole : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tracingRules_data();
    void tracingRules();
    void onChangeMemoryForgottenByClearNotByDisplayAll();
    void frameWithoutRowIsNotTraced();

    void columnBoxesSetRowsSilently();
    void everyToolTicksTheRows_data();
    void everyToolTicksTheRows();
    void rowClickSignalsInOrder();
    void rxRowFoundFirst();
    void clearEmptiesAndTracingGoesOn();

    void boundDropsOldestAndSaysSo();
    void viewFollowsNewestUnlessScrolledUp();
    void columnAsWideAsTheWidestLineSeen();
    void saveAsTextAndCandump();
    void failedSaveKeepsOldFileAndSaysWhy_data();
    void failedSaveKeepsOldFileAndSaysWhy();

private:
    // Clicks the box rather than setting its state, so the row reacts as it would to a user's
    // click and emits its signals.
    void tick(QWidget* row, const char* boxName);
    // Reads lineCount rather than rowCount, so a slot can count lines right after sending frames
    // without flushing the batch, as tracingRules and onChange checks do.
    int lines() const { return console->lines()->lineCount(); }

    // tx is only in the sent list, rx is only in the received list, and both is in each, so both
    // has one row per column.
    Frame* tx = nullptr;
    Frame* rx = nullptr;
    Frame* both = nullptr;
    std::unique_ptr<QWidget> page;
    ConsoleController* controller = nullptr;
    ConsoleWidget* console = nullptr;
};

void TestConsole::init()
{
    tx = makeFrame("control", 0x100000, 2);
    rx = makeFrame("meas1", 0x3300000, 2);
    both = makeFrame("shared", 0x700000, 1);
    page = std::make_unique<QWidget>();
    // The first list holds the sent frames and the second the received ones; the page is passed as
    // parent and so hosts the console widget.
    controller = new ConsoleController({tx, both}, {rx, both}, page.get());
    console = controller->consoleWidget();
    console->resize(773, 444);
    page->resize(800, 480);
}

// The controller goes before the page, and the frames go last, after everything that holds
// pointers to them.
void TestConsole::cleanup()
{
    delete controller;
    page.reset();
    delete tx;
    delete rx;
    delete both;
}

void TestConsole::tick(QWidget* row, const char* boxName)
{
    box(row, boxName)->click();
}

// a={1,2} and b={1,3}, sent as a a b b a. With on change, the first a shows, the repeated a does
// not, b shows, the repeated b does not and the final a differs from b, giving 3. Display alone
// shows all 5. On change gives 3 whether display is on or off.
void TestConsole::tracingRules_data()
{
    QTest::addColumn<bool>("tracing");
    QTest::addColumn<bool>("display");
    QTest::addColumn<bool>("onChange");
    QTest::addColumn<QVector<QVector<uint32_t>>>("frames");
    QTest::addColumn<int>("expectedLines");

    const QVector<uint32_t> a{1, 2};
    const QVector<uint32_t> b{1, 3};
    const QVector<QVector<uint32_t>> aab{a, a, b, b, a};
    QTest::newRow("tracing off") << false << true << true << aab << 0;
    QTest::newRow("display off, on change off") << true << false << false << aab << 0;
    QTest::newRow("display on") << true << true << false << aab << 5;
    QTest::newRow("on change, display on") << true << true << true << aab << 3;
    QTest::newRow("on change, display off") << true << false << true << aab << 3;
    // a, then {1}, then {1}: {1} differs from a by being shorter, so it shows, and the repeat does
    // not, giving 2.
    QTest::newRow("on change: a shorter vector is a change")
        << true << false << true << QVector<QVector<uint32_t>>{a, {1}, {1}} << 2;
}

// Sets the trace button and the rx row's flags from the row, then feeds the frames as received
// frames.
void TestConsole::tracingRules()
{
    QFETCH(bool, tracing);
    QFETCH(bool, display);
    QFETCH(bool, onChange);
    QFETCH(QVector<QVector<uint32_t>>, frames);
    QFETCH(int, expectedLines);

    console->findChild<QPushButton*>("enableTraceButton")->setChecked(tracing);
    console->rxFilter(rx)->setDisplay(display);
    console->rxFilter(rx)->setOnChange(onChange);
    for (const QVector<uint32_t>& values : frames)
        controller->FrameReceived(rx, values);
    QCOMPARE(lines(), expectedLines);
}

// The on-change check compares each frame with the last one it let through for that row; these
// steps show when that memory is reset and when it is left alone.
void TestConsole::onChangeMemoryForgottenByClearNotByDisplayAll()
{
    console->findChild<QPushButton*>("enableTraceButton")->setChecked(true);
    FilterWidget* row = console->txFilter(tx);
    row->setOnChange(true);
    controller->FrameSent(tx, {1, 1});
    QCOMPARE(lines(), 1);

    // Cleared: the unchanged frame shows again, once.
    console->findChild<QPushButton*>("clearConsoleButton")->click();
    QCOMPARE(lines(), 0);
    // After a clear the same {1,1} shows again, but only once: the second identical send adds
    // nothing.
    controller->FrameSent(tx, {1, 1});
    QCOMPARE(lines(), 1);
    controller->FrameSent(tx, {1, 1});
    QCOMPARE(lines(), 1);
    console->findChild<QPushButton*>("clearConsoleButton")->click();

    // Lines written while showing all do not count as shown on change.
    row->setOnChange(false);
    row->setDisplay(true);
    controller->FrameSent(tx, {2, 2});
    QCOMPARE(lines(), 1);
    row->setOnChange(true);
    controller->FrameSent(tx, {2, 2});
    QCOMPARE(lines(), 2);
    controller->FrameSent(tx, {2, 2});
    QCOMPARE(lines(), 2);

    // The source address reaches the line.
    controller->FrameSentAddr(tx, {3, 3}, 0x12);
    QVERIFY(consoleLine(console->lines()->line(2)).contains(" | 0x00100000 | 0x12 | v0"));
}

// stranger is in neither list, so even with both columns set to display all it yields no line,
// while the rx frame sent next still does.
void TestConsole::frameWithoutRowIsNotTraced()
{
    std::unique_ptr<Frame> stranger(makeFrame("stranger", 0x900000, 1));
    console->findChild<QPushButton*>("enableTraceButton")->setChecked(true);
    console->findChild<QCheckBox*>("displayAllRx")->click();
    console->findChild<QCheckBox*>("displayAllTx")->click();
    controller->FrameReceived(stranger.get(), {1});
    controller->FrameReceived(rx, {1, 2});
    QCOMPARE(lines(), 1);
}

// Clicking a column box sets every row in that column. displayAllTx sets display without on change
// on the tx and both rows; displayChangeRx sets on change without display on the rx row. Neither
// the rows nor the widget emit FilterUpdated for this.
void TestConsole::columnBoxesSetRowsSilently()
{
    QSignalSpy rowSpy(console->txFilter(tx), &FilterWidget::FilterUpdated);
    QSignalSpy widgetSpy(console, &ConsoleWidget::FilterUpdated);
    console->findChild<QCheckBox*>("displayAllTx")->click();
    console->findChild<QCheckBox*>("displayChangeRx")->click();
    bool display = false;
    bool onChange = false;
    // filterFlags returns true here because tx has a row, and it fills both flags from that row.
    QVERIFY(console->filterFlags(tx, &display, &onChange));
    QVERIFY(display && !onChange);
    console->txFilter(both)->flags(&display, &onChange);
    QVERIFY(display && !onChange);
    console->rxFilter(rx)->flags(&display, &onChange);
    QVERIFY(!display && onChange);
    QCOMPARE(rowSpy.count(), 0);
    QCOMPARE(widgetSpy.count(), 0);

    // A row ticked alone leaves its column box as it was.
    tick(console->rxFilter(rx), "displayCheckbox");
    QVERIFY(!console->findChild<QCheckBox*>("displayAllRx")->isChecked());
}

// The mouse, the keyboard and an assistive tool's "toggle" (which clicks nothing) tick a
// column's rows alike; a row toggled by such a tool reports its new filter.
void TestConsole::everyToolTicksTheRows_data()
{
    QTest::addColumn<QString>("tool");
    QTest::newRow("mouse") << "mouse";
    QTest::newRow("keyboard") << "keyboard";
    QTest::newRow("assistive toggle") << "toggle";
}

// The same sequence runs three times, once per tool; the assistive case calls the accessible
// toggle action instead of clicking.
void TestConsole::everyToolTicksTheRows()
{
    QFETCH(QString, tool);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    auto use = [&](QCheckBox* target) {
        if (tool == "mouse") {
            QTest::mouseClick(target, Qt::LeftButton);
        } else if (tool == "keyboard") {
            target->setFocus();
            QTest::keyClick(target, Qt::Key_Space);
        } else {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(target);
            QVERIFY(accessible && accessible->actionInterface());
            accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        }
    };
    bool display = false;
    bool onChange = false;

    // Ticking displayAllRx turns display on for both received rows. displayChangeTx then puts the
    // tx row on change with display off. A second displayAllRx unticks it, and the rx row's
    // display goes off again.
    use(console->findChild<QCheckBox*>("displayAllRx"));
    console->rxFilter(rx)->flags(&display, &onChange);
    QVERIFY(display && !onChange);
    console->rxFilter(both)->flags(&display, &onChange);
    QVERIFY(display);
    use(console->findChild<QCheckBox*>("displayChangeTx"));
    console->txFilter(tx)->flags(&display, &onChange);
    QVERIFY(!display && onChange);
    use(console->findChild<QCheckBox*>("displayAllRx"));
    console->rxFilter(rx)->flags(&display, &onChange);
    QVERIFY(!display);

    // Only the final single-row toggle is counted: the widget emits FilterUpdated once, with the
    // frame as argument 0 and the on-change flag true as argument 2.
    QSignalSpy widgetSpy(console, &ConsoleWidget::FilterUpdated);
    use(box(console->rxFilter(rx), "onChangeCheckbox"));
    QCOMPARE(widgetSpy.count(), 1);
    QCOMPARE(widgetSpy.at(0).at(0).value<Frame*>(), rx);
    QCOMPARE(widgetSpy.at(0).at(2).toBool(), true);
}

// Records the widget's FilterUpdated and the row's per-box signals in one list to check their
// relative order.
void TestConsole::rowClickSignalsInOrder()
{
    FilterWidget* row = console->rxFilter(rx);
    QSignalSpy rowSpy(row, &FilterWidget::FilterUpdated);
    QStringList order;
    connect(console, &ConsoleWidget::FilterUpdated, this, [&](Frame* f, bool d, bool c) {
        order << QString("%1 %2 %3").arg(f->name).arg(d).arg(c);
    });
    connect(row, &FilterWidget::DisplayFilterUpdated, this,
            [&](bool d) { order << QString("display %1").arg(d); });
    connect(row, &FilterWidget::OnChangeFilterUpdated, this,
            [&](bool c) { order << QString("change %1").arg(c); });
    tick(row, "displayCheckbox");
    tick(row, "onChangeCheckbox");
    // The widget relays the row's FilterUpdated, so both come before the row's box signal.
    QCOMPARE(order, QStringList({"meas1 1 0", "display 1", "meas1 1 1", "change 1"}));
    QCOMPARE(rowSpy.count(), 2);
    QCOMPARE(rowSpy.at(0), QVariantList({true, false}));
    QCOMPARE(rowSpy.at(1), QVariantList({true, true}));
}

// both has an rx row showing everything and a tx row on change. filterFlags reports the rx row's
// flags. onChange starts as true so that its reading as false proves it was overwritten.
void TestConsole::rxRowFoundFirst()
{
    console->rxFilter(both)->setDisplay(true);
    console->txFilter(both)->setOnChange(true);
    bool display = false;
    bool onChange = true;
    QVERIFY(console->filterFlags(both, &display, &onChange));
    QVERIFY(display && !onChange);

    QSignalSpy spy(console, &ConsoleWidget::FilterUpdated);
    // Ticking the tx row of both still emits exactly one FilterUpdated, naming both.
    tick(console->txFilter(both), "displayCheckbox");
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<Frame*>(), both);
}

void TestConsole::clearEmptiesAndTracingGoesOn()
{
    // click toggles the trace button, so this relies on it starting unchecked.
    console->findChild<QPushButton*>("enableTraceButton")->click();
    console->rxFilter(rx)->setDisplay(true);
    for (int i = 0; i < 3; ++i)
        controller->FrameReceived(rx, {uint32_t(i), 0});
    console->lines()->flush();
    QCOMPARE(console->lines()->rowCount(), 3);
    console->findChild<QPushButton*>("clearConsoleButton")->click();
    QCOMPARE(console->lines()->rowCount(), 0);
    controller->FrameReceived(rx, {9, 9});
    // No flush after the clear: the line reaches the model only through the batch timer, which
    // QTRY_COMPARE waits for by polling.
    QTRY_COMPARE(console->lines()->rowCount(), 1); // the batch timer shows it
    QVERIFY(consoleLine(console->lines()->line(0)).endsWith("v0 : <i>9</i> | v1 : <i>9</i>"));
}

// Capacity is 5 lines. Showing the page lets label->isVisible reflect the label's own state.
void TestConsole::boundDropsOldestAndSaysSo()
{
    ConsoleModel* model = console->lines();
    model->setCapacity(5);
    console->findChild<QPushButton*>("enableTraceButton")->setChecked(true);
    console->rxFilter(rx)->setDisplay(true);
    auto* label = console->findChild<QLabel*>("droppedLabel");
    page->show();

    // Three lines stay under the bound, so nothing is dropped and the label stays hidden.
    for (uint32_t i = 0; i < 3; ++i)
        controller->FrameReceived(rx, {i, 0});
    model->flush();
    QVERIFY(label->isHidden());
    // Past the bound in one batch and in the next: the newest 5 stay, in order.
    for (uint32_t i = 3; i < 7; ++i)
        controller->FrameReceived(rx, {i, 0});
    model->flush();
    // The batches bring the total to 7 and then 19. The newest 5, values 14 to 18, remain in
    // order, and 19 - 5 = 14 lines are counted as dropped.
    for (uint32_t i = 7; i < 19; ++i)
        controller->FrameReceived(rx, {i, 0});
    model->flush();
    QCOMPARE(model->rowCount(), 5);
    QCOMPARE(model->droppedCount(), qint64(14));
    for (int r = 0; r < 5; ++r)
        QCOMPARE(model->line(r).value(0), uint32_t(14 + r));
    QVERIFY(model->data(model->index(4)).toString().contains("v0 : 18 |"));
    QVERIFY(label->isVisible());
    QVERIFY2(label->text().contains("14"), qPrintable(label->text()));

    // A clear resets the dropped count to 0 and hides the label again.
    console->findChild<QPushButton*>("clearConsoleButton")->click();
    QCOMPARE(model->droppedCount(), qint64(0));
    QVERIFY(label->isHidden());
}

// Capacity 500. 300 flushed lines overflow the viewport, so the scroll bar has a range and sits at
// the bottom.
void TestConsole::viewFollowsNewestUnlessScrolledUp()
{
    ConsoleModel* model = console->lines();
    model->setCapacity(500);
    console->findChild<QPushButton*>("enableTraceButton")->setChecked(true);
    console->rxFilter(rx)->setDisplay(true);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    auto* view = console->findChild<QTableView*>("console");
    QScrollBar* bar = view->verticalScrollBar();

    for (uint32_t i = 0; i < 300; ++i)
        controller->FrameReceived(rx, {i, 0});
    model->flush();
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->maximum());

    // Scrolled up: new lines past the bound leave the read lines on screen.
    bar->setValue(100);
    const uint32_t shown = model->line(view->rowAt(0)).value(0);
    for (uint32_t i = 300; i < 600; ++i)
        controller->FrameReceived(rx, {i, 0});
    model->flush();
    QCOMPARE(model->line(view->rowAt(0)).value(0), shown);
    QVERIFY(bar->value() < bar->maximum());

    // Back at the bottom, it follows again.
    bar->setValue(bar->maximum());
    controller->FrameReceived(rx, {600, 0});
    model->flush();
    QCOMPARE(bar->value(), bar->maximum());
    QCOMPARE(model->line(view->rowAt(view->viewport()->height() - 1)).value(0), 600u);
}

// A long line that went by in a batch, never on screen, still widens the column, so that it
// can be scrolled to.
void TestConsole::columnAsWideAsTheWidestLineSeen()
{
    // The console is narrowed to 250 so the long line is wider than the viewport, which the final
    // check confirms; without that, the width test would pass trivially.
    console->findChild<QPushButton*>("enableTraceButton")->setChecked(true);
    console->rxFilter(rx)->setDisplay(true);
    console->resize(250, 444);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    auto* view = console->findChild<QTableView*>("console");
    controller->FrameReceived(rx, {1, 1});
    console->lines()->flush();

    // Sent second, so it sits at index 1. line(1) is readable before any flush.
    controller->FrameReceived(rx, {4000000000u, 4000000000u});
    const QString longLine = consoleLine(console->lines()->line(1));
    // 500 short lines follow in the same batch and push the long line off screen before it is ever
    // drawn.
    for (uint32_t i = 0; i < 500; ++i)
        controller->FrameReceived(rx, {i % 10, 0});
    console->lines()->flush();
    QVERIFY(view->rowAt(0) > 1); // the long line is off screen
    const int longWidth = ConsoleLineDelegate::lineWidth(longLine, view->font());
    QVERIFY2(view->columnWidth(0) >= longWidth,
             qPrintable(QString("%1 < %2").arg(view->columnWidth(0)).arg(longWidth)));
    QVERIFY(longWidth > view->viewport()->width());
}

// Two lines: rx with 0x1234 (4660) and 7, and tx with 0xFFFF (65535) and 0.
void TestConsole::saveAsTextAndCandump()
{
    console->findChild<QPushButton*>("enableTraceButton")->setChecked(true);
    console->rxFilter(rx)->setDisplay(true);
    console->txFilter(tx)->setDisplay(true);
    controller->FrameReceived(rx, {0x1234, 7});
    controller->FrameSent(tx, {0xFFFF, 0});
    ConsoleModel* model = console->lines(); // unflushed lines are saved too

    QTemporaryDir dir;
    const QString text = dir.filePath("trace.txt");
    // Written away from the GUI thread, "Enregistrer" off meanwhile.
    QSignalSpy saved(console, &ConsoleWidget::saveFinished);
    // saveTo returns before the file is written. The save button stays disabled until saveFinished
    // reports success, and it is enabled again after that.
    console->saveTo(text, false);
    auto* saveButton = console->findChild<QPushButton*>("saveConsoleButton");
    QVERIFY(!saveButton->isEnabled());
    QTRY_COMPARE(saved.count(), 1);
    QCOMPARE(saved.at(0).at(0).toBool(), true);
    QVERIFY(saveButton->isEnabled());
    QFile file(text);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Two lines, each ending in a newline, split into three parts with an empty last one. The
    // first must match consolePlainLine of the model's first line.
    const QStringList written = QString::fromUtf8(file.readAll()).split('\n');
    QCOMPARE(written.size(), 3);
    QVERIFY(written[2].isEmpty());
    QCOMPARE(written[0], consolePlainLine(model->line(0)));
    QVERIFY(written[0].endsWith("| meas1 | 0x03300000 | v0 : 4660 | v1 : 7"));
    QVERIFY(written[1].endsWith("| control | 0x00100000 | v0 : 65535 | v1 : 0"));

    const QString log = dir.filePath("trace.log");
    QString error;
    // The candump save is the synchronous saveConsoleLines call, which reports failure through its
    // return value and error text.
    QVERIFY2(saveConsoleLines(*model, log, ConsoleFileFormat::Candump, &error), qPrintable(error));
    QProcess probe;
    // Checks that the python can module imports before reading the log back, and skips the rest of
    // the slot if it does not.
    probe.start("/usr/bin/python3", {"-c", "import can"});
    if (!probe.waitForFinished(30000) || probe.exitCode() != 0)
        QSKIP("python3-can is not installed");
    QProcess py;
    py.start("/usr/bin/python3", {QStringLiteral(CONSOLE_TEST_DIR) + "/read_candump.py", log});
    QVERIFY(py.waitForFinished(60000));
    QCOMPARE(py.exitCode(), 0);
    const QStringList read = QString::fromUtf8(py.readAllStandardOutput()).trimmed().split('\n');
    const qint64 t0 = model->line(0).timeUs;
    // Each record comes back as timestamp, eight-digit id, 1 and payload. The payload lists each
    // two-byte field low byte first: 0x1234 and 7 give 34 12 07 00.
    QCOMPARE(read, QStringList({QString("%1 03300000 1 34120700").arg(t0),
                                QString("%1 00100000 1 ffff0000").arg(model->line(1).timeUs)}));

    // A file that cannot be written says so and leaves nothing behind.
    const QString bad = dir.filePath("missing/trace.txt");
    QVERIFY(!saveConsoleLines(*model, bad, ConsoleFileFormat::Text, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(bad));
}

// A disk that fills during the save, made by the system's own limit on the size of a file this
// process writes (it binds root as well): the failing write comes from the kernel.
void TestConsole::failedSaveKeepsOldFileAndSaysWhy_data()
{
    // records is how many lines are saved, and limit is the file-size limit in bytes that the save
    // must exceed.
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("limit");
    QTest::newRow("full inside a large block") << 40000 << 300000;
    QTest::newRow("full inside the last, short block") << 50 << 1000;
}

// The model holds the records, and the target path already holds a short old file whose content
// must survive the failed save.
void TestConsole::failedSaveKeepsOldFileAndSaysWhy()
{
    QFETCH(int, records);
    QFETCH(int, limit);
    console->findChild<QPushButton*>("enableTraceButton")->setChecked(true);
    console->rxFilter(rx)->setDisplay(true);
    for (int i = 0; i < records; ++i)
        controller->FrameReceived(rx, {uint32_t(i), 7});

    QTemporaryDir dir;
    const QString path = dir.filePath("trace.txt");
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the previous trace\n");
    }
    QString error;
    bool ok = true;
    {
        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // SIGXFSZ is ignored, so writing past the limit makes the write call fail instead of
        // ending the process.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tight = saved;
        // Only the soft limit is lowered, so the saved limits can be restored afterwards.
        tight.rlim_cur = rlim_t(limit);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &tight), 0);
        ok = saveConsoleLines(*console->lines(), path, ConsoleFileFormat::Text, &error);
        // The limit and the handler are restored right after the save, before any check, so later
        // writes and slots run without the limit.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
    }
    QVERIFY(!ok);
    // The message must name a real cause, not be empty or the generic "Unknown error".
    QVERIFY2(!error.isEmpty() && error != QLatin1String("Unknown error"), qPrintable(error));
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("the previous trace\n"));
    // Listing hidden files as well shows that no partial or temporary file is left beside
    // trace.txt.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"trace.txt"});
}

// Creates the application object and runs every private slot, with init before and cleanup after
// each one.
QTEST_MAIN(TestConsole)
#include "test_console.moc"
