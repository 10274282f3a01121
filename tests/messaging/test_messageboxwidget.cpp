// Which rows the messaging view shows: the stored selection, the dialog's OK and Cancel, and
// the selection's way through the settings file.
#include "can/canstack.h"
#include "can/framecatalogue.h"
#include "messaging/checkboxlist.h"
#include "messaging/frameselectionwindow.h"
#include "messaging/messageboxwidget.h"
#include "messaging/rxframewidget.h"
#include "settings/persistencemanager.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

// Section of the settings file that holds one entry per frame; writeSettings writes it as an INI
// header, and okAppliesAndSurvivesRestart reads it back with beginGroup.
const char* const kGroup = "MessageBoxWidget.FrameSelectionWindow";

// Replaces the whole settings file with this section and the given entries, so a case sees only
// the lines it wrote. A failed QVERIFY here leaves only the helper; the caller goes on.
void writeSettings(const QByteArray& entries)
{
    // Opening a file for writing fails in a folder that does not exist, so the folder is made
    // first.
    QDir().mkpath(PersistenceManager::instance()->directoryPath());
    QFile file(PersistenceManager::instance()->filePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray("[") + kGroup + "]\n" + entries);
}

bool rowShown(const MessageBoxWidget& view, uint32_t objectIndex)
{
    // isHidden reports an explicit hide, not whether the view is on screen, so this works on a
    // view that was never shown.
    return !view.RxFrameWidgets().value(catalogueFrame(objectIndex))->isHidden();
}

// Position of a frame in the dialog's reception column.
int rxPosition(const MessageBoxWidget& view, uint32_t objectIndex)
{
    // The cases use this index both as the check box's row and as its bit in GetValue. They
    // therefore rely on the dialog listing reception frames in the order of these keys. The result
    // is -1 if the frame has no row.
    return view.RxFrameWidgets().keys().indexOf(catalogueFrame(objectIndex));
}

void setChecked(CheckBoxList* list, int position, bool checked)
{
    // Sets the check state on the model item directly, as a click would. It assumes the list is
    // backed by a QStandardItemModel.
    auto* model = static_cast<QStandardItemModel*>(list->model());
    model->item(position)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// Runs `answer` on the dialog once it is open.
void whenDialogOpens(MessageBoxWidget& view, std::function<void(FrameSelectionWindow*)> answer)
{
    // A zero timer fires on the next pass of the event loop. That pass comes inside the dialog's
    // own loop, which ShowFrameSelectionWindow runs right after, so the answer runs while the
    // dialog is open and must close it.
    QTimer::singleShot(0, [&view, answer] {
        FrameSelectionWindow* dialog = view.SelectionWindow();
        if (!dialog->isVisible())
            QFAIL("the selection dialog is not open");
        answer(dialog);
    });
}

} // namespace

class TestMessageBoxWidget : public QObject
{
    Q_OBJECT

private slots:
    // Run by hand, outside CTest, the cases must not touch the user's own settings file.
    void initTestCase()
    {
        QVERIFY(home.isValid());
        qputenv("HOME", home.path().toLocal8Bit());
    }
    // Runs before every case and every data row, so each view is built with no stored selection.
    void init() { QFile::remove(PersistenceManager::instance()->filePath()); }

    void storedSelection_data();
    void storedSelection();
    void cancelKeepsRowsAndWhatGetsSaved();
    void okAppliesAndSurvivesRestart();
    void columnLabelsNameTheirLists();

private:
    QTemporaryDir home;
};

void TestMessageBoxWidget::storedSelection_data()
{
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<bool>("meas1Shown");

    QTest::newRow("no file entry") << QByteArray() << true;
    QTest::newRow("0 hides") << QByteArray("meas1=0\n") << false;
    QTest::newRow("text hides") << QByteArray("meas1=abc\n") << false;
    QTest::newRow("1 shows") << QByteArray("meas1=1\n") << true;
    QTest::newRow("any other number shows") << QByteArray("meas1=7\n") << true;
}

void TestMessageBoxWidget::storedSelection()
{
    QFETCH(QByteArray, entries);
    QFETCH(bool, meas1Shown);

    writeSettings(entries);
    MessageBoxWidget view(nullptr);
    QCOMPARE(rowShown(view, ObjMeas1), meas1Shown);
    QVERIFY(rowShown(view, ObjMeas2)); // never mentioned: shown
}

void TestMessageBoxWidget::cancelKeepsRowsAndWhatGetsSaved()
{
    MessageBoxWidget view(nullptr);
    const int meas2 = rxPosition(view, ObjMeas2);

    whenDialogOpens(view, [meas2](FrameSelectionWindow* dialog) {
        setChecked(dialog->RxList(), meas2, false);
        dialog->reject();
    });
    view.ShowFrameSelectionWindow();
    QVERIFY(rowShown(view, ObjMeas2));
    // toMap is what would be saved: after Cancel, meas2 is still "1", so unchecking a box and
    // cancelling leaves no trace.
    QCOMPARE(view.SelectionWindow()->toMap().value("meas2"), QStringLiteral("1"));

    // Opening again starts from what is displayed.
    bool checkedAgain = false;
    whenDialogOpens(view, [meas2, &checkedAgain](FrameSelectionWindow* dialog) {
        // GetValue is a bit mask with bit n for the box at position n; with meas2 at position 3,
        // the test reads bit 0x8.
        checkedAgain = dialog->RxList()->GetValue() & (1u << meas2);
        dialog->close();
    });
    view.ShowFrameSelectionWindow();
    QVERIFY(checkedAgain);
    QVERIFY(!view.SelectionWindow()->wasAccepted());
    QVERIFY(rowShown(view, ObjMeas2));
}

void TestMessageBoxWidget::okAppliesAndSurvivesRestart()
{
    {
        MessageBoxWidget view(nullptr);
        const int meas2 = rxPosition(view, ObjMeas2);
        whenDialogOpens(view, [meas2](FrameSelectionWindow* dialog) {
            setChecked(dialog->RxList(), meas2, false);
            dialog->accept();
        });
        view.ShowFrameSelectionWindow();
        QVERIFY(!rowShown(view, ObjMeas2));
        QVERIFY(rowShown(view, ObjMeas1));
        // Saved while the view still exists; the closing brace then destroys the view before the
        // file is read.
        QVERIFY(PersistenceManager::instance()->saveAll());
    }
    QSettings file(PersistenceManager::instance()->filePath(), QSettings::IniFormat);
    file.beginGroup(kGroup);
    QCOMPARE(file.value("meas2").toString(), QStringLiteral("0"));
    QCOMPARE(file.value("meas1").toString(), QStringLiteral("1"));
    // One key for each catalogue frame: every frame is written, not only the one changed.
    QCOMPARE(file.childKeys().size(), frameCatalogue().size());

    // A new view reads the file saved above, as after a restart.
    MessageBoxWidget restarted(nullptr);
    QVERIFY(!rowShown(restarted, ObjMeas2));
    QVERIFY(rowShown(restarted, ObjMeas1));
}

void TestMessageBoxWidget::columnLabelsNameTheirLists()
{
    MessageBoxWidget view(nullptr);
    FrameSelectionWindow* dialog = view.SelectionWindow();
    QCOMPARE(dialog->findChild<QLabel*>("label_2")->buddy(), dialog->TxList());
    QCOMPARE(dialog->findChild<QLabel*>("label3")->buddy(), dialog->RxList());
}

QTEST_MAIN(TestMessageBoxWidget)
#include "test_messageboxwidget.moc"
