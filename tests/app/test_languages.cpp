// The texts each language setting brings: in French Qt's own French texts for standard
// buttons and dialogs, and the manual's edition that matches the setting.
#include "app/application.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

class TestLanguages : public QObject
{
    Q_OBJECT

private slots:
    void qtFrenchTexts();
    void translationOnlyFromProgramFolder();
    void manualEdition_data();
    void manualEdition();
};

void TestLanguages::qtFrenchTexts()
{
    QTranslator qt;
    QVERIFY2(loadQtFrenchTranslation(qt), "qtbase_fr.qm (qttranslations5-l10n) is missing");
    QCOMPARE(qt.translate("QPlatformTheme", "Cancel"), QStringLiteral("Annuler"));
    QCOMPARE(qt.translate("QPlatformTheme", "Open"), QStringLiteral("Ouvrir"));
}

// Started from a folder that holds a translation file of the program's name (launched from
// the desktop, the home directory), the program still takes only its own.
void TestLanguages::translationOnlyFromProgramFolder()
{
    const QString built = qEnvironmentVariable("BRELVIK_BIN_DIR") + "/BrelvikHMI_en.qm";
    QVERIFY2(QFile::exists(built), qPrintable(built));
    QTemporaryDir cwd;
    QVERIFY(QFile::copy(built, cwd.filePath("BrelvikHMI_en.qm")));
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(cwd.path()));
    const QString own = QCoreApplication::applicationDirPath() + "/BrelvikHMI_en.qm";
    QFile::remove(own);

    QTranslator crafted;
    const bool loaded = loadEnglishTranslation(crafted);
    QVERIFY2(!loaded, qPrintable(crafted.filePath()));

    QVERIFY(QFile::copy(built, own));
    QTranslator installed;
    const bool found = loadEnglishTranslation(installed);
    QFile::remove(own);
    QDir::setCurrent(before);
    QVERIFY(found);
    QCOMPARE(QFileInfo(installed.filePath()).absolutePath(), QFileInfo(own).absolutePath());
}

void TestLanguages::manualEdition_data()
{
    QTest::addColumn<unsigned>("lang");
    QTest::addColumn<bool>("frenchPresent");
    QTest::addColumn<QString>("expected");
    QTest::newRow("English") << 0u << true << "UserManual.pdf";
    QTest::newRow("French") << 1u << true << "UserManual_fr.pdf";
    QTest::newRow("other non-English value") << 7u << true << "UserManual_fr.pdf";
    // An install without the French edition still opens a manual.
    QTest::newRow("French edition missing") << 1u << false << "UserManual.pdf";
}

void TestLanguages::manualEdition()
{
    QFETCH(unsigned, lang);
    QFETCH(bool, frenchPresent);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("docs"));
    QStringList files{"UserManual.pdf"};
    if (frenchPresent)
        files << "UserManual_fr.pdf";
    for (const QString& name : files) {
        QFile f(dir.filePath("docs/" + name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QCOMPARE(userManualPath(dir.path(), lang), dir.filePath("docs/" + expected));
}

QTEST_GUILESS_MAIN(TestLanguages)
#include "test_languages.moc"
