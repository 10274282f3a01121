// "Manuel" from an installed layout: the package test copies this program beside the
// installed BrelvikHMI, so that the application's directory is the installed one, and
// checks which file the menu entry asks the desktop to open in each language. It runs while
// the installed converter-sim is up, so the window starts without an error box.
#include "app/application.h"
#include "app/mainwindow.h"
#include "can/canadapter.h"
#include "can/canstack.h"
#include "settings/langinfo.h"

#include <QAction>
#include <QDesktopServices>
#include <QFile>
#include <QUrl>
#include <QtTest>

namespace {

class QuietWindow : public MainWindow
{
public:
    using MainWindow::MainWindow;

protected:
    void showMessage(int, const QString&, const QString&) override {}
};

} // namespace

class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

class TestManualInstalled : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerBrelvikMetaTypes();
        CanStack_SetAdapter(Can_LayerOps());
    }
    void cleanupTestCase()
    {
        CanStack_Close();
        CanStack_SetAdapter(nullptr);
    }
    void manualOfEachLanguage_data();
    void manualOfEachLanguage();
};

void TestManualInstalled::manualOfEachLanguage_data()
{
    QTest::addColumn<unsigned>("lang");
    QTest::addColumn<QString>("file");
    QTest::newRow("English") << 0u << "UserManual.pdf";
    QTest::newRow("French") << 1u << "UserManual_fr.pdf";
}

void TestManualInstalled::manualOfEachLanguage()
{
    QFETCH(unsigned, lang);
    QFETCH(QString, file);
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    LangInfo langItem;
    langItem.lang = lang;
    {
        QuietWindow window(&langItem);
        auto* manual = window.findChild<QAction*>(QStringLiteral("actionManuel"));
        QVERIFY(manual);
        manual->trigger();
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(catcher.urls.size(), 1);
    const QString path = catcher.urls.first().toLocalFile();
    QCOMPARE(path, QCoreApplication::applicationDirPath() + "/docs/" + file);
    QFile pdf(path);
    QVERIFY2(pdf.open(QIODevice::ReadOnly), qPrintable(path));
    QCOMPARE(pdf.read(5), QByteArray("%PDF-"));
}

QTEST_MAIN(TestManualInstalled)
#include "test_manual_installed.moc"
