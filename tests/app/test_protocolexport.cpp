// "Fichier > Exporter la description du protocole" as the user meets it: the file dialog,
// the suffix the dialog's filter needs, and a message that says where it went or why not.
#include "app/protocolexport.h"
#include "dialoganswerer.h"

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

// QtTest runs each private slot as a test. writes runs once per row that writes_data adds.
class TestProtocolExport : public QObject
{
    Q_OBJECT

private slots:
    void addedBeforeQuit();
    void writes_data();
    void writes();
};

void TestProtocolExport::addedBeforeQuit()
{
    // The menu starts with only the quit entry. A count of two after construction shows the export
    // entry was added, and its being first shows it sits before quit.
    QMenu menu;
    QAction* quit = menu.addAction(QStringLiteral("Quitter"));
    ProtocolExport exporter(&menu, quit, nullptr);
    QCOMPARE(menu.actions().size(), 2);
    QCOMPARE(menu.actions().first(), exporter.action());
    QCOMPARE(exporter.action()->text(), QStringLiteral("Exporter la description du protocole"));
}

// Each row gives three things: the name typed in the dialog, relative to a fresh temporary folder;
// the one file expected in that folder afterwards, or empty for none; and the start of the single
// box's text. "none/proto.dbc" points into a subfolder that does not exist.
void TestProtocolExport::writes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("boxStart");
    QTest::newRow("suffix added") << "proto"
                                  << "proto.dbc"
                                  << "Informations|";
    QTest::newRow("suffix kept") << "bus.dbc"
                                 << "bus.dbc"
                                 << "Informations|";
    QTest::newRow("missing folder") << "none/proto.dbc"
                                    << ""
                                    << "Erreur|";
}

// The checks come straight after trigger(), so the dialog and the box must both be done when it
// returns. Any file written must begin with "VERSION ".
void TestProtocolExport::writes()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(QString, boxStart);
    QTemporaryDir dir;
    QMenu menu;
    // This export entry has no quit action next to it; only the export itself is exercised here.
    ProtocolExport exporter(&menu, nullptr, nullptr);
    DialogAnswerer answerer;
    answerer.nextFile = dir.filePath(typed);
    exporter.action()->trigger();
    QCOMPARE(answerer.fileDialogs, 1);
    QCOMPARE(answerer.boxes.size(), 1);
    QVERIFY2(answerer.boxes[0].startsWith(boxStart), qPrintable(answerer.boxes[0]));
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    QCOMPARE(files, written.isEmpty() ? QStringList() : QStringList{written});
    if (!written.isEmpty()) {
        QFile f(dir.filePath(written));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().startsWith("VERSION "));
    }
}

QTEST_MAIN(TestProtocolExport)
#include "test_protocolexport.moc"
