// What the settings file gives the items, and what saving writes back.
#include "settings/caninfos.h"
#include "settings/expertmode.h"
#include "settings/langinfo.h"
#include "settings/persistencemanager.h"
#include "settings/windowstate.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using Entries = QMap<QString, QString>;

namespace {

// Stands in for the messaging view's frame selection: a group with a dot and many keys.
class SelectionItem : public AbstractPersistentItem
{
public:
    // The dotted name must come back as one group: the save test reads its keys under the full
    // dotted name through QSettings.
    QString groupName() const override
    {
        return QStringLiteral("MessageBoxWidget.FrameSelectionWindow");
    }
    QMap<QString, QString> toMap() const override { return entries; }
    // fromMap replaces the whole map, so whatever the manager hands over on load becomes the
    // entries exactly, and toMap gives them back unchanged for saving.
    void fromMap(const QMap<QString, QString>& map) override { entries = map; }
    QMap<QString, QString> entries;
};

// Bundles the three standard items so a case can preset them before registering. The load test
// reads the members right after registerAll with no other call, so registering is also what fills
// them from the file.
struct Items
{
    LangInfo lang;
    ExpertMode mode;
    CanInfos can;
    void registerAll()
    {
        PersistenceManager::instance()->registerItem(&lang);
        PersistenceManager::instance()->registerItem(&mode);
        PersistenceManager::instance()->registerItem(&can);
    }
};

// Returns an empty array when the file cannot be opened, so a missing file and an empty one
// compare equal.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the parent directories first, since the settings directory does not exist in a fresh
// home. QVERIFY and QCOMPARE inside a void helper return only from the helper, so a failure here
// is recorded but the calling case carries on.
void writeFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(text), text.size());
}

} // namespace

// Each case runs against the temporary HOME set up in init. The manager is one shared instance
// across all cases, so every case relies on it taking the path from HOME each time it is asked.
class TestPersistence : public QObject
{
    Q_OBJECT

private:
    // Replaced in init before every case; resetting deletes the previous temporary directory with
    // everything in it.
    std::unique_ptr<QTemporaryDir> home;
    // The settings directory and file sit directly under HOME, and init checks that the manager
    // agrees on this path.
    QString settingsDir() const { return home->path() + "/.DORIzoriVIZ"; }
    QString settingsFile() const { return settingsDir() + "/persistentItems.ini"; }

private slots:
    void init()
    {
        // A fresh home for every case: the real settings file is never touched, and no case
        // sees a file another one left behind.
        home.reset(new QTemporaryDir);
        QVERIFY(home->isValid());
        // HOME is set for the whole process, so anything that reads it later, the manager
        // included, sees the temporary directory.
        qputenv("HOME", home->path().toLocal8Bit());
        // Fails if the manager kept a path built from an earlier case's HOME.
        QCOMPARE(PersistenceManager::instance()->filePath(), settingsFile());
    }

    void load_data()
    {
        QTest::addColumn<QByteArray>("file"); // null: no file at all
        // Defaults after a missing or rejected value are address 0, bitrate 3, language 0, mode 0
        // and modeEnable false, as the missing-file row shows.
        QTest::addColumn<uint>("address");
        QTest::addColumn<int>("bitrate");
        QTest::addColumn<uint>("lang");
        QTest::addColumn<uint>("mode");
        QTest::addColumn<bool>("modeEnable");

        QTest::newRow("missing file") << QByteArray() << 0u << 3 << 0u << 0u << false;
        QTest::newRow("plain values")
            << QByteArray("[CanInfos]\nCanAddr=5\nCanBR=2\n[Lang]\nlang=1\n"
                          "[Mode]\nmode=1\nmodeEnable=1\n")
            << 5u << 2 << 1u << 1u << true;
        // Hexadecimal text such as 0x10 is rejected for every field, so all of them fall back to
        // the defaults.
        QTest::newRow("hexadecimal")
            << QByteArray("[CanInfos]\nCanAddr=0x10\nCanBR=0x2\n[Lang]\nlang=0x1\n") << 0u << 3
            << 0u << 0u << false;
        // Negative numbers are rejected by the unsigned fields, and -1 for modeEnable gives false
        // rather than true.
        QTest::newRow("negative")
            << QByteArray("[CanInfos]\nCanAddr=-1\nCanBR=-2\n[Mode]\nmode=-1\nmodeEnable=-1\n")
            << 0u << 3 << 0u << 0u << false;
        // 4294967296 is one above the 32-bit unsigned maximum and is rejected, while 4294967295
        // itself is accepted for lang.
        QTest::newRow("too large")
            << QByteArray("[CanInfos]\nCanAddr=4294967296\nCanBR=99999999999\n"
                          "[Lang]\nlang=4294967295\n")
            << 0u << 3 << 4294967295u << 0u << false;
        // An empty value and non-numeric text both fall back to the defaults, while lang=7 is
        // taken as is with no range check.
        QTest::newRow("empty and text")
            << QByteArray("[CanInfos]\nCanAddr=\nCanBR=fast\n[Lang]\nlang=7\n") << 0u << 3 << 7u
            << 0u << false;
        // Fields convert independently: the bad CanBR resets only the bitrate, and CanAddr=12 is
        // kept.
        QTest::newRow("one bad field leaves the others")
            << QByteArray("[CanInfos]\nCanAddr=12\nCanBR=x\n") << 12u << 3 << 0u << 0u << false;
        // mode and modeEnable load independently, so a mode is kept even while the enable flag is
        // off.
        QTest::newRow("mode 1 while modeEnable 0")
            << QByteArray("[Mode]\nmode=1\nmodeEnable=0\n") << 0u << 3 << 0u << 1u << false;
        // modeEnable=2 counts as true; only zero reads as false.
        QTest::newRow("any non-zero modeEnable")
            << QByteArray("[Mode]\nmodeEnable=2\n") << 0u << 3 << 0u << 0u << true;
        // Groups whose letter case differs are not matched, so every value stays at its default.
        QTest::newRow("group names are case-sensitive")
            << QByteArray("[caninfos]\nCanBR=1\n[LANG]\nlang=1\n") << 0u << 3 << 0u << 0u << false;
        // The bitrate is read as a 32-bit unsigned code and stored in an int: 3000000000 keeps its
        // bits, which as an int is -1294967296, while 99999999999 in an earlier row is beyond 32
        // bits and rejected.
        QTest::newRow("unsigned code above the int range")
            << QByteArray("[CanInfos]\nCanBR=3000000000\n") << 0u << int(3000000000u) << 0u << 0u
            << false;
    }

    void load()
    {
        QFETCH(QByteArray, file);
        // A null array means the case runs with no file at all, not with an empty one.
        if (!file.isNull()) {
            writeFile(settingsFile(), file);
        }
        Items items;
        // Values that a failed conversion must overwrite with the default.
        items.can.address = 77;
        items.can.bitrate = 77;
        items.lang.lang = 77;
        items.mode.mode = 77;
        items.mode.modeEnable = true;
        // Registering loads the values, so they are checked right after it without any separate
        // load call.
        items.registerAll();

        QTEST(items.can.address, "address");
        QTEST(items.can.bitrate, "bitrate");
        QTEST(items.lang.lang, "lang");
        QTEST(items.mode.mode, "mode");
        QTEST(items.mode.modeEnable, "modeEnable");
        QCOMPARE(QFileInfo::exists(settingsDir()), !file.isNull()); // loading creates nothing
    }

    void save_data()
    {
        QTest::addColumn<QByteArray>("before"); // null: no directory at all
        QTest::addColumn<bool>("modeEnable");
        // Keys that must hold these values afterwards; an empty value: the key must be absent.
        QTest::addColumn<Entries>("expected");

        // Values every row expects after the save; the selection item's two keys show that a
        // dotted group name is written and read back intact.
        const QMap<QString, QString> written{{"CanInfos/CanAddr", "9"},
                                             {"CanInfos/CanBR", "1"},
                                             {"Lang/lang", "1"},
                                             {"MessageBoxWidget.FrameSelectionWindow/control", "1"},
                                             {"MessageBoxWidget.FrameSelectionWindow/meas1", "0"}};

        // With modeEnable false and no earlier file, no Mode group is written at all, so both Mode
        // keys must be absent.
        auto noMode = written;
        noMode.insert("Mode/mode", QString());
        noMode.insert("Mode/modeEnable", QString());
        QTest::newRow("no directory: created, no Mode group") << QByteArray() << false << noMode;

        // With modeEnable false, the file's Mode group keeps mode=1 and modeEnable=0 although the
        // item holds mode 4, and keys no item owns, such as CanExtra, note and the Other group,
        // survive.
        auto kept = written;
        kept.insert("Mode/mode", "1");
        kept.insert("Mode/modeEnable", "0");
        kept.insert("Mode/note", "by hand");
        kept.insert("CanInfos/CanExtra", "5");
        kept.insert("Other/x", "y");
        QTest::newRow("Mode untouched, other keys kept")
            << QByteArray("[CanInfos]\nCanAddr=1\nCanBR=3\nCanExtra=5\n[Lang]\nlang=0\n"
                          "[Mode]\nmode=1\nmodeEnable=0\nnote=by hand\n[Other]\nx=y\n")
            << false << kept;

        // With modeEnable true, the item's mode 4 and its enable flag replace the file's values,
        // while the hand-written note stays.
        auto enabled = written;
        enabled.insert("Mode/mode", "4");
        enabled.insert("Mode/modeEnable", "1");
        enabled.insert("Mode/note", "by hand");
        QTest::newRow("Mode written when enabled")
            << QByteArray("[Mode]\nmode=1\nmodeEnable=1\nnote=by hand\n") << true << enabled;
    }

    void save()
    {
        QFETCH(QByteArray, before);
        QFETCH(bool, modeEnable);
        QFETCH(Entries, expected);
        if (!before.isNull()) {
            writeFile(settingsFile(), before);
        }
        Items items;
        // Registered after the three standard items, so four items are saved here.
        SelectionItem selection;
        items.registerAll();
        PersistenceManager::instance()->registerItem(&selection);

        items.can.address = 9;
        items.can.bitrate = 1;
        items.lang.lang = 1;
        items.mode.mode = 4;
        items.mode.modeEnable = modeEnable;
        // QMap sorts by key, so the order in this list has no effect on what is written.
        selection.entries = {{"meas1", "0"}, {"control", "1"}};
        // The entries below are then checked through QSettings, a reader independent of the
        // manager.
        QVERIFY(PersistenceManager::instance()->saveAll());

        QSettings file(settingsFile(), QSettings::IniFormat);
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            if (it.value().isEmpty()) {
                QVERIFY2(!file.contains(it.key()), qPrintable(it.key()));
            } else {
                QCOMPARE(file.value(it.key()).toString(), it.value());
            }
        }
        // Decimal text, one key=value line per entry.
        const QByteArray text = readAll(settingsFile());
        // The two CAN keys must follow their header directly, in the order CanAddr then CanBR,
        // with nothing between them.
        QVERIFY(text.contains("[CanInfos]\nCanAddr=9\nCanBR=1\n"));
        // Nothing but the settings file is left in the directory.
        QCOMPARE(QDir(settingsDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"persistentItems.ini"});
    }

    // Writes a bitrate above the int range, saves it without changing it, and reloads it into a
    // second item.
    void bitrateCodeRoundTrips()
    {
        writeFile(settingsFile(), "[CanInfos]\nCanBR=3000000000\n");
        {
            // The first item lives only in this block, so it is gone before the second one
            // registers and loads.
            CanInfos can;
            PersistenceManager::instance()->registerItem(&can);
            QVERIFY(PersistenceManager::instance()->saveAll());
        }
        CanInfos again;
        PersistenceManager::instance()->registerItem(&again);
        // The cast back to uint32_t shows that the code survived the save and reload with all 32
        // bits, rather than being reset to the default 3.
        QCOMPARE(uint32_t(again.bitrate), 3000000000u);
    }

    void destroyedItemIsNotSaved()
    {
        {
            // The item is destroyed at the end of this block, and the save below must not write a
            // Lang group for it.
            LangInfo gone;
            PersistenceManager::instance()->registerItem(&gone);
        }
        CanInfos can;
        PersistenceManager::instance()->registerItem(&can);
        QVERIFY(PersistenceManager::instance()->saveAll());
        QSettings file(settingsFile(), QSettings::IniFormat);
        // The fresh home had no file, so CanInfos is the only group a correct save can produce.
        QCOMPARE(file.childGroups(), QStringList{"CanInfos"});
    }

    void failedSaveKeepsOldFile_data()
    {
        // "readonly" takes write permission from the directory; "fsize" caps the process file size
        // so that a write stops partway.
        QTest::addColumn<QString>("how");
        QTest::newRow("read-only directory") << "readonly";
        QTest::newRow("write fails midway") << "fsize";
    }

    void failedSaveKeepsOldFile()
    {
        QFETCH(QString, how);
        // Written before any restriction is set; afterwards the file must still hold exactly these
        // bytes.
        const QByteArray old("[CanInfos]\nCanAddr=1\nCanBR=2\n[Lang]\nlang=1\n");
        writeFile(settingsFile(), old);

        Items items;
        SelectionItem bulk;
        items.registerAll();
        PersistenceManager::instance()->registerItem(&bulk);
        items.can.bitrate = 1;
        items.lang.lang = 0;
        // 400 keys from frame0000 to frame0399, each line about 12 bytes, make roughly 4800 bytes,
        // far beyond the 1 KiB limit, so the write must fail partway.
        for (int i = 0; i < 400; ++i) {
            bulk.entries.insert(QString("frame%1").arg(i, 4, 10, QChar('0')), "1");
        }

        bool saved = true;
        if (how == "readonly") {
            // Root can write into a read-only directory anyway, so this row would not produce a
            // failure.
            if (geteuid() == 0) {
                QSKIP("permissions do not stop root");
            }
            // Read and search rights stay, so the old file is still readable while nothing in the
            // directory can be created or renamed.
            QVERIFY(QFile::setPermissions(settingsDir(), QFile::ReadOwner | QFile::ExeOwner));
            saved = PersistenceManager::instance()->saveAll();
            // Write permission comes back before any check, so a failing check cannot leave the
            // directory unwritable for the cleanup.
            QFile::setPermissions(settingsDir(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        } else {
            // Any write beyond 1 KiB fails with EFBIG, as on a full disk; this holds for root.
            rlimit saved_limit{};
            QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved_limit), 0);
            // Without ignoring SIGXFSZ, going over the limit would kill the test process instead
            // of failing the write.
            const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
            rlimit small = saved_limit;
            // Only the soft limit is lowered, so it can be raised back to the saved value without
            // privilege.
            small.rlim_cur = 1024;
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
            saved = PersistenceManager::instance()->saveAll();
            // Restored before the checks, so later cases get the normal limit even if a check here
            // fails.
            setrlimit(RLIMIT_FSIZE, &saved_limit);
            std::signal(SIGXFSZ, previousHandler);
        }
        QVERIFY(!saved);
        // The byte-identical file shows the old one was never truncated, and the listing shows
        // that no partial copy is left beside it.
        QCOMPARE(readAll(settingsFile()), old);
        QCOMPARE(QDir(settingsDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"persistentItems.ini"});
    }

    // Values QSettings cannot give back as written, comments, quoting and line ends belong
    // to whoever wrote them: a save keeps them byte for byte and still writes its own.
    void foreignEntriesKept_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");

        // New groups go after the old text, each one preceded by an empty line.
        QTest::newRow("invalid value in another group")
            << QByteArray("[Other]\nv=@Invalid()\n")
            << QByteArray("[Other]\nv=@Invalid()\n\n[CanInfos]\nCanAddr=0\nCanBR=1\n\n"
                          "[Lang]\nlang=1\n");
        // CanAddr=4 is loaded and written back unchanged, CanBR is rewritten on its own line, and
        // the two typed entries stay where they were.
        QTest::newRow("typed values in an owned group")
            << QByteArray("[CanInfos]\nCanAddr=4\nold=@Invalid()\n"
                          "p=@Variant(\\0\\0\\0\\x13\\0\\0\\0\\x1\\0\\0\\0\\x2)\nCanBR=3\n")
            << QByteArray("[CanInfos]\nCanAddr=4\nold=@Invalid()\n"
                          "p=@Variant(\\0\\0\\0\\x13\\0\\0\\0\\x1\\0\\0\\0\\x2)\nCanBR=1\n\n"
                          "[Lang]\nlang=1\n");
        // lang=0 becomes lang=1 in place, the entry of an unknown type is kept as text, and
        // CanInfos, absent before, is appended.
        QTest::newRow("type this program does not know")
            << QByteArray("[Lang]\nlang=0\n[X]\nv=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\aMyType\\0)\n")
            << QByteArray("[Lang]\nlang=1\n[X]\nv=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\aMyType\\0)\n"
                          "\n[CanInfos]\nCanAddr=0\nCanBR=1\n");
        // Rewritten keys lose their spaces and trailing comment, CanAddr is added right after
        // CanBR inside its group, CR LF line ends stay, and the last line still has no line end.
        QTest::newRow("comments, quotes, CR LF, no final line end")
            << QByteArray("; by the service team\r\n[CanInfos]\r\nCanBR = 2 ; slow bus\r\n"
                          "[Other]\r\nx = \"a, b\"\r\n[Lang]\r\nlang=0")
            << QByteArray("; by the service team\r\n[CanInfos]\r\nCanBR=1\r\nCanAddr=0\r\n"
                          "[Other]\r\nx = \"a, b\"\r\n[Lang]\r\nlang=1");
        // Both copies of a repeated key get the new value.
        QTest::newRow("key written twice")
            << QByteArray("[Lang]\nlang=0\nlang=5\n")
            << QByteArray("[Lang]\nlang=1\nlang=1\n\n[CanInfos]\nCanAddr=0\nCanBR=1\n");
    }

    void foreignEntriesKept()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        writeFile(settingsFile(), before);
        {
            LangInfo lang;
            CanInfos can;
            PersistenceManager::instance()->registerItem(&lang);
            PersistenceManager::instance()->registerItem(&can);
            // Set after registering, because registering loads from the file and would overwrite
            // these values.
            can.bitrate = 1;
            lang.lang = 1;
            // lastError becomes the failure message when the save reports false.
            QVERIFY2(PersistenceManager::instance()->saveAll(),
                     qPrintable(PersistenceManager::instance()->lastError()));
            QCOMPARE(readAll(settingsFile()), after);
            // A second save changes nothing.
            QVERIFY(PersistenceManager::instance()->saveAll());
            QCOMPARE(readAll(settingsFile()), after);
        }
        // A new item loading after the others are gone reads bitrate 1 back through the foreign
        // entries.
        CanInfos again;
        PersistenceManager::instance()->registerItem(&again);
        QCOMPARE(again.bitrate, 1);
    }

    // The file holds the password record: only its user may read it or list its folder.
    void createdPrivate()
    {
        // With umask 022 alone, the directory would get 0755 and the file 0644, so the checks for
        // 0700 and 0600 show that the manager sets these modes itself.
        const mode_t previous = umask(022);
        CanInfos can;
        PersistenceManager::instance()->registerItem(&can);
        const bool saved = PersistenceManager::instance()->saveAll();
        // Restored before QVERIFY, so a failed save cannot leave the process with the changed
        // mask.
        umask(previous);
        QVERIFY(saved);
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(settingsDir()).constData(), &st), 0);
        // The mask drops the file-type bits, keeping the permission and special bits.
        QCOMPARE(st.st_mode & 07777, mode_t(0700));
        QCOMPARE(::stat(QFile::encodeName(settingsFile()).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
    }

    // What is at the settings path is read and replaced only when it is a regular file, or
    // a link to one of the same user; anything else is left alone, the program starts with
    // its defaults and says why, and a save fails with a reason.
    void unusualPath_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("used");
        QTest::newRow("FIFO") << "fifo" << false;
        QTest::newRow("directory") << "directory" << false;
        QTest::newRow("link to a FIFO") << "link to fifo" << false;
        QTest::newRow("dangling link") << "dangling link" << false;
        QTest::newRow("link to a file of another user") << "link to other" << false;
        QTest::newRow("link to a file of this user") << "link to own" << true;
    }

    void unusualPath()
    {
        QFETCH(QString, kind);
        QFETCH(bool, used);
        // The directory must exist so that each kind of entry can be placed at the file path
        // itself.
        QVERIFY(QDir().mkpath(settingsDir()));
        const QByteArray path = QFile::encodeName(settingsFile());
        // Link targets live outside the settings directory, in the temporary home.
        const QString target = home->path() + "/elsewhere.ini";
        const QByteArray targetPath = QFile::encodeName(target);
        const QByteArray old("[CanInfos]\nCanBR=2\n");
        if (kind == "fifo") {
            QCOMPARE(::mkfifo(path.constData(), 0600), 0);
        } else if (kind == "directory") {
            // mkpath on the file path makes a directory with that name.
            QVERIFY(QDir().mkpath(settingsFile()));
        } else {
            if (kind == "link to fifo") {
                QCOMPARE(::mkfifo(targetPath.constData(), 0600), 0);
            } else if (kind != "dangling link") {
                // The links to a file of this user or of another user point at a regular file
                // holding bitrate 2.
                writeFile(target, old);
            }
            if (kind == "link to other") {
                // Changing a file's owner needs root.
                if (geteuid() != 0) {
                    QSKIP("only root can give a file to another user");
                }
                // The target goes to uid and gid 65534, which differs from the root user running
                // this branch.
                QCOMPARE(::chown(targetPath.constData(), 65534, 65534), 0);
            }
            QCOMPARE(::symlink(targetPath.constData(), path.constData()), 0);
        }
        struct stat before;
        // lstat looks at the path itself and not at a link target, so comparing the type and inode
        // afterwards shows the entry at the path was not replaced.
        QCOMPARE(::lstat(path.constData(), &before), 0);

        {
            CanInfos can;
            PersistenceManager::instance()->registerItem(&can);
            // 2 comes from the target file when the path is used; otherwise the default 3 applies.
            QCOMPARE(can.bitrate, used ? 2 : 3);
            // A refused path yields a load problem text, and a used one yields none.
            QCOMPARE(PersistenceManager::instance()->loadProblem().isEmpty(), used);
            can.bitrate = 1;
            // The save fails exactly when the path is refused, and then lastError gives a reason.
            QCOMPARE(PersistenceManager::instance()->saveAll(), used);
            QCOMPARE(PersistenceManager::instance()->lastError().isEmpty(), used);
        }

        struct stat after;
        QCOMPARE(::lstat(path.constData(), &after), 0);
        QCOMPARE(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
        QCOMPARE(after.st_ino, before.st_ino);
        if (kind == "dangling link") {
            QVERIFY(!QFileInfo::exists(target));
        } else if (kind == "link to fifo") {
            QCOMPARE(::lstat(targetPath.constData(), &after), 0);
            QVERIFY(S_ISFIFO(after.st_mode));
        } else if (kind.startsWith("link to")) {
            // For a used link, the save rewrites the target through the link, while the link
            // itself keeps its inode.
            QCOMPARE(readAll(target), used ? QByteArray("[CanInfos]\nCanBR=1\nCanAddr=0\n") : old);
        }
    }

    // The window's place is read strictly: anything the program did not write gives the
    // default placement, never a window off every screen or of absurd size.
    void windowState_data()
    {
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("readTab");
        // A negative x is accepted as written.
        QTest::newRow("as written") << "-40"
                                    << "900"
                                    << "tabConsole" << QRect(-40, 30, 900, 640) << "tabConsole";
        // The hexadecimal width 0x300 makes the whole geometry invalid, but the tab name is still
        // taken.
        QTest::newRow("hexadecimal width") << "10"
                                           << "0x300"
                                           << "tabCustom" << QRect() << "tabCustom";
        // A zero width also gives the invalid default geometry.
        QTest::newRow("zero width") << "10"
                                    << "0"
                                    << "" << QRect() << "";
        // 99999999 as x is refused as out of range.
        QTest::newRow("huge position") << "99999999"
                                       << "900"
                                       << "" << QRect() << "";
        // The tab value is refused on its own, while the geometry built from valid numbers is
        // kept.
        QTest::newRow("tab that is no object name") << "10"
                                                    << "900"
                                                    << "../tab" << QRect(10, 30, 900, 640) << "";
    }

    void windowState()
    {
        QFETCH(QString, x);
        QFETCH(QString, width);
        QFETCH(QString, tab);
        QFETCH(QRect, geometry);
        QFETCH(QString, readTab);
        WindowState state;
        // y and height are fixed at 30 and 640 in every row.
        state.fromMap({{"x", x}, {"y", "30"}, {"width", width}, {"height", "640"}, {"tab", tab}});
        QCOMPARE(state.geometry, geometry);
        QCOMPARE(state.tab, readTab);
        // QRect() is invalid, so only rows whose geometry parsed are saved and read back.
        if (geometry.isValid()) {
            WindowState again;
            again.fromMap(state.toMap());
            QCOMPARE(again.geometry, geometry);
        }
    }
};

QTEST_GUILESS_MAIN(TestPersistence)
#include "test_persistence.moc"
