// The settings loader on an arbitrary settings file: loading never fails on its contents, a
// save that succeeds gives back every value the next time the file is loaded, and a save
// that fails leaves the file byte for byte.
#include "settings/caninfos.h"
#include "settings/expertmode.h"
#include "settings/langinfo.h"
#include "settings/persistencemanager.h"
#include "settings/settingsfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

QByteArray fileContents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    static QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    QDir().mkpath(PersistenceManager::instance()->directoryPath());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PersistenceManager* manager = PersistenceManager::instance();
    const QString path = manager->filePath();
    const QByteArray original(reinterpret_cast<const char*>(data), int(size));
    QFile::remove(path);
    if (!SettingsFile::replace(path, original, nullptr))
        abort();

    CanInfos can;
    LangInfo lang;
    ExpertMode mode;
    manager->registerItem(&can);
    manager->registerItem(&lang);
    manager->registerItem(&mode);
    if (!manager->loadProblem().isEmpty())
        abort();

    // Values the program would hold after the user changed them, including the extremes.
    can.address = (size > 0 ? data[0] : 0u) * 0x01010101u;
    can.bitrate = size > 1 ? int8_t(data[1]) : 3;
    lang.lang = size > 2 ? data[2] & 1 : 1;
    mode.modeEnable = size > 3 && (data[3] & 1);
    mode.mode = mode.modeEnable ? 1 : 0;

    if (!manager->saveAll()) {
        if (fileContents(path) != original)
            abort();
        return 0;
    }
    CanInfos canAgain;
    LangInfo langAgain;
    ExpertMode modeAgain;
    manager->registerItem(&canAgain);
    manager->registerItem(&langAgain);
    manager->registerItem(&modeAgain);
    if (canAgain.toMap() != can.toMap() || langAgain.toMap() != lang.toMap())
        abort();
    if (mode.modeEnable && modeAgain.toMap() != mode.toMap())
        abort();
    return 0;
}
