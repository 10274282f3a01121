/*
 * Runs brelvik-cli from its arguments to its exit code. It reads the settings, installs a
 * translation, parses the options and refuses bad ones before the CAN stack opens. Then it drives
 * one CliCommand inside a Qt event loop, with Ctrl+C and SIGTERM reaching it through a pipe. After
 * the loop it closes the stack, appends the --log line and prints the report.
 */
#include "cli/clirun.h"

#include "can/canadapter.h"
#include "can/canstack.h"
#include "cli/clicommand.h"
#include "cli/clioptions.h"
#include "cli/runlog.h"
#include "settings/caninfos.h"
#include "settings/langinfo.h"
#include "settings/persistencemanager.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaType>
#include <QSocketNotifier>
#include <QTranslator>
#include <QVector>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

const char kVersion[] = "v00.00.02.09";

// Written by the signal handler, read by the event loop through a socket notifier: the only
// thing a handler may safely do is write to a pipe.
int g_signalPipe[2] = {-1, -1};

void onSignal(int sig)
{
    const char byte = char(sig);
    // errno is saved and restored because write may change it under the code the signal
    // interrupted.
    const int saved = errno;
    // The pipe is non-blocking, so a full pipe makes write fail at once instead of blocking inside
    // the handler.
    if (::write(g_signalPipe[1], &byte, 1) < 0) {
        // the pipe is full: an interruption is already pending
    }
    // A second Ctrl+C ends the program at once.
    struct sigaction dfl = {};
    // Resetting to the default action makes a second signal of the same kind end the process
    // without going through the pipe again.
    dfl.sa_handler = SIG_DFL;
    ::sigaction(sig, &dfl, nullptr);
    errno = saved;
}

void catchInterrupts()
{
    // If the pipe cannot be made, no handler is installed, so SIGINT and SIGTERM keep their
    // default action and the loop below gets no notifier.
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);
}

void print(FILE* to, const QString& text)
{
    // Empty text prints nothing, not even a line break, so an empty error list leaves stderr
    // untouched.
    if (text.isEmpty())
        return;
    const QByteArray bytes = text.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to);
}

void printJson(const QJsonObject& o)
{
    const QByteArray doc = QJsonDocument(o).toJson(QJsonDocument::Indented);
    std::fwrite(doc.constData(), 1, size_t(doc.size()), stdout);
}

bool loadTranslation(QTranslator& translator)
{
    const QString name = QStringLiteral("BrelvikHMI_en");
    return translator.load(name) || translator.load(name, QCoreApplication::applicationDirPath());
}

int usageError(const CliOptions& options, const QString& why)
{
    // With --json, scripts get a result object on stdout. The message still goes to stderr in both
    // modes.
    if (options.json) {
        QJsonObject o;
        o[QStringLiteral("exitCode")] = ExitUsage;
        o[QStringLiteral("result")] = CliCommand::resultName(ExitUsage);
        o[QStringLiteral("message")] = why;
        printJson(o);
    }
    print(stderr, why);
    print(stderr, CliArguments::tr("Voir brelvik-cli --help."));
    return ExitUsage;
}

} // namespace

int runBrelvikCli(int argc, char* argv[])
{
    // Registered before any connection carries these types: queued connections such as the frame
    // deliveries need them by name to copy the arguments across threads.
    qRegisterMetaType<QVector<uint32_t>>("QVector<uint32_t>");
    qRegisterMetaType<uint32_t>("uint32_t");
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QLatin1String(kVersion));

    // The program's settings file: the language, the bitrate and the node address. It is
    // only read: --bitrate and --address change nothing in it.
    LangInfo lang;
    CanInfos can;
    PersistenceManager::instance()->registerItem(&lang);
    PersistenceManager::instance()->registerItem(&can);
    QTranslator translator;
    // When the stored language code is 0, an English catalogue is tried first by its plain name,
    // then in the program's folder. If neither loads, the French source texts stay in use.
    if (lang.lang == 0 && loadTranslation(translator))
        QCoreApplication::installTranslator(&translator);
    if (!PersistenceManager::instance()->loadProblem().isEmpty()) {
        print(stderr, PersistenceManager::instance()->loadProblem());
    }

    QStringList args = QCoreApplication::arguments();
    // Drops the program name, so the --log command field below records only the arguments.
    args.removeFirst();
    CliOptions options;
    QString why;
    switch (CliArguments::parse(args, &options, &why)) {
    case CliArguments::ShowHelp:
        print(stdout, CliArguments::helpText());
        return ExitDone;
    case CliArguments::ShowVersion:
        print(stdout, QStringLiteral("brelvik-cli %1").arg(QLatin1String(kVersion)));
        return ExitDone;
    case CliArguments::Invalid:
        return usageError(options, why);
    case CliArguments::Run:
        break;
    }
    // Checked before the command exists, so an unusable log path ends the run before anything is
    // sent to the converter.
    if (!options.logFile.isEmpty() && !RunLog::usable(options.logFile, &why))
        return usageError(options, RunLog::tr("Journal --log refusé : %1.").arg(why));
    // A writing command with neither --yes nor a terminal on stdin is refused as a usage error.
    // The Save command is let through.
    if (options.writes() && !options.yes && !::isatty(STDIN_FILENO) &&
        options.command != CliCommandKind::Save) {
        return usageError(options, CliArguments::tr("Sans terminal pour confirmer, params "
                                                    "import et params set demandent --yes ou "
                                                    "--dry-run."));
    }

    // The options override the settings only when given. The bitrate code must be above 0, while
    // an address of 0 counts, so --address 0 selects node 0 and a negative value falls back to the
    // settings.
    const uint32_t bitrate = uint32_t(options.bitrateCode > 0 ? options.bitrateCode : can.bitrate);
    const uint32_t address = uint32_t(options.address >= 0 ? options.address : int(can.address));
    const QString backups =
        PersistenceManager::instance()->directoryPath() + QStringLiteral("/parameterBackups");

    catchInterrupts();
    CanStack_SetAdapter(Can_LayerOps());
    CliCommand::Result result;
    {
        // The block ends the life of the command, and of the notifier that is its child, before
        // the stack is closed below.
        CliCommand command(options, bitrate, address, backups);
        QSocketNotifier* interrupts = nullptr;
        if (g_signalPipe[0] >= 0) {
            interrupts = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &command);
            QObject::connect(interrupts, &QSocketNotifier::activated, &command, [&] {
                char b[16];
                // The read end is non-blocking, so the loop drains every pending byte and stops
                // when the pipe is empty. Several signals therefore cost one interrupt call, and
                // the notifier does not fire again for old bytes.
                while (::read(g_signalPipe[0], b, sizeof b) > 0) {
                }
                command.interrupt();
            });
        }
        QObject::connect(&command, &CliCommand::finished, &app, &QCoreApplication::quit);
        // Queued so that start runs inside the event loop, where the quit that finished triggers
        // can end it.
        QMetaObject::invokeMethod(&command, &CliCommand::start, Qt::QueuedConnection);
        app.exec();
        result = command.result();
    }
    // No receive thread may outlive the objects it delivered to.
    CanStack_Close();
    CanStack_SetAdapter(nullptr);

    int code = result.exitCode;
    if (!options.logFile.isEmpty()) {
        RunLog::Entry entry;
        entry.when = QDateTime::currentDateTimeUtc();
        entry.serialNumber = result.serialNumber;
        entry.command = args.join(QLatin1Char(' '));
        entry.fileSha256 = result.fileSha256;
        entry.result = CliCommand::resultName(code);
        entry.exitCode = code;
        QString logWhy;
        const bool logged = RunLog::append(options.logFile, RunLog::line(entry), &logWhy);
        result.json[QStringLiteral("logged")] = logged;
        if (!logged) {
            result.errors << RunLog::tr("La ligne du journal %1 n'a pas été écrite : %2.")
                                 .arg(options.logFile, logWhy);
            // A failed log write changes only a successful exit code. For example, ExitDone
            // becomes ExitLogFailed, while any failure code is kept. The log line itself was built
            // with the code from before.
            if (code == ExitDone) {
                code = ExitLogFailed;
                result.json[QStringLiteral("exitCode")] = code;
                result.json[QStringLiteral("result")] = CliCommand::resultName(code);
            }
        }
    }
    // The report goes to stdout as JSON or as text lines. Errors always go to stderr.
    if (options.json) {
        printJson(result.json);
    } else {
        print(stdout, result.out.join(QLatin1Char('\n')));
    }
    print(stderr, result.errors.join(QLatin1Char('\n')));
    std::fflush(stdout);
    return code;
}
