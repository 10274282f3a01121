/*
 * Sets up the program and runs it. Before any window exists, the language setting is registered
 * with the persistence manager, and its value picks the translators to install. The CAN stack then
 * gets its adapter layer, and the main window runs the event loop inside its own scope. The stack
 * is closed and its adapter cleared only after that window has been destroyed.
 */
#include "app/application.h"

#include "app/mainwindow.h"
#include "can/canadapter.h"
#include "can/canstack.h"
#include "settings/langinfo.h"
#include "settings/persistencemanager.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMetaType>
#include <QTranslator>
#include <QVector>

#include <cstdint>

namespace {
const char kVersion[] = "v00.00.02.09";
// Only from the program's own folder: the working directory is wherever the program was
// started from (the home directory from a desktop), and a file there must not speak for it.
bool loadProgramTranslation(QTranslator& translator, const QString& name)
{
    return translator.load(name, QCoreApplication::applicationDirPath());
}
} // namespace

void registerBrelvikMetaTypes()
{
    qRegisterMetaType<QVector<uint32_t>>("QVector<uint32_t>");
    qRegisterMetaType<uint32_t>("uint32_t");
    qRegisterMetaType<FrameReception>("FrameReception");
}

bool loadEnglishTranslation(QTranslator& translator)
{
    return loadProgramTranslation(translator, QStringLiteral("BrelvikHMI_en"));
}

bool loadFrenchTranslation(QTranslator& translator)
{
    return loadProgramTranslation(translator, QStringLiteral("BrelvikHMI_fr"));
}

bool loadQtFrenchTranslation(QTranslator& translator)
{
    return translator.load(QStringLiteral("qtbase_fr"),
                           QLibraryInfo::location(QLibraryInfo::TranslationsPath));
}

QString userManualPath(const QString& appDir, unsigned lang)
{
    const QString english = appDir + QStringLiteral("/docs/UserManual.pdf");
    // Any non-zero setting counts as French, so lang 2 also looks for the French edition.
    if (lang == 0)
        return english;
    const QString french = appDir + QStringLiteral("/docs/UserManual_fr.pdf");
    return QFileInfo::exists(french) ? french : english;
}

int runBrelvikHmi(int argc, char* argv[])
{
    LangInfo langItem;
    QTranslator translator;
    QTranslator qtTranslator;
    registerBrelvikMetaTypes();
    QApplication app(argc, argv);
    PersistenceManager::instance()->registerItem(&langItem);
    // The choice uses whatever value langItem.lang holds once it has been registered with the
    // persistence manager.
    if (langItem.lang == 0) {
        loadEnglishTranslation(translator);
    } else {
        loadFrenchTranslation(translator);
        // Qt's French texts are installed only when they load. The program's translator is
        // installed afterwards whether or not its load succeeded, so Qt searches it first.
        if (loadQtFrenchTranslation(qtTranslator))
            QCoreApplication::installTranslator(&qtTranslator);
    }
    QCoreApplication::setApplicationVersion(QLatin1String(kVersion));
    QCoreApplication::installTranslator(&translator);

    CanStack_SetAdapter(Can_LayerOps());
    int code;
    {
        // The window lives in this block so that its destructor, which stops reception, runs
        // before CanStack_Close.
        MainWindow window(&langItem);
        window.show();
        code = app.exec();
    }
    // No receive thread may outlive the objects it delivers to.
    CanStack_Close();
    CanStack_SetAdapter(nullptr);
    return code;
}
