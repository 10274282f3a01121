#include "app/application.h"

#include "app/mainwindow.h"
#include "can/canadapter.h"
#include "can/canstack.h"
#include "settings/langinfo.h"
#include "settings/persistencemanager.h"

#include <QApplication>
#include <QDir>
#include <QMetaType>
#include <QTranslator>
#include <QVector>

#include <cstdint>

namespace {
const char kVersion[] = "v00.00.02.09";
const char kTranslation[] = "BrelvikHMI_en";
} // namespace

void registerBrelvikMetaTypes()
{
    qRegisterMetaType<QVector<uint32_t>>("QVector<uint32_t>");
    qRegisterMetaType<uint32_t>("uint32_t");
}

bool loadEnglishTranslation(QTranslator& translator)
{
    if (translator.load(QLatin1String(kTranslation)))
        return true;
    return translator.load(QLatin1String(kTranslation), QCoreApplication::applicationDirPath());
}

int runBrelvikHmi(int argc, char* argv[])
{
    LangInfo langItem;
    QTranslator translator;
    registerBrelvikMetaTypes();
    QApplication app(argc, argv);
    PersistenceManager::instance()->registerItem(&langItem);
    if (langItem.lang == 0)
        loadEnglishTranslation(translator);
    QCoreApplication::setApplicationVersion(QLatin1String(kVersion));
    QCoreApplication::installTranslator(&translator);

    CanStack_SetAdapter(Can_LayerOps());
    int code;
    {
        MainWindow window(&langItem);
        window.show();
        code = app.exec();
    }
    // No receive thread may outlive the objects it delivers to.
    CanStack_Close();
    CanStack_SetAdapter(nullptr);
    return code;
}
