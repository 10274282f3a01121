/*
 * Runs one command-line operation against the converter as an event-driven state machine held in
 * `step`. start() refuses bad files, names and values before opening a ConverterLink. After that,
 * frames (frameArrived), the one single-shot deadline (deadlinePassed) and ParameterManager's bulk
 * signals advance the machine. The path runs: wait for a setpointInfos frame, read the serial
 * number, optionally reset alarms, then gather status, get or set one parameter, or enter settings
 * mode for bulk read, confirmation, write and read-back. Every end goes through succeed or fail
 * into leave(), which first takes the converter out of a settings mode this run entered. `busy`
 * makes callbacks wait out blocking reads.
 */
#include "cli/clicommand.h"

#include "can/canstack.h"
#include "can/framecatalogue.h"
#include "cli/converterlink.h"
#include "cli/runlog.h"
#include "cli/statusreport.h"
#include "parameters/csvparameter.h"
#include "parameters/parametercommunication.h"
#include "parameters/parametercomparison.h"
#include "parameters/parametermanager.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

namespace {

// Parameter ids read with readParameterBlocking.
constexpr uint32_t kSoftwareVersionId = 0;
constexpr uint32_t kSerialNumberId = 2;
// A single request that got no answer while nothing else came either: the converter left.
constexpr qint64 kSilenceMs = 1500;

// Field 0 of setpointInfos is softwareMode; a state without a label shows as its decimal number.
QString stateName(uint32_t state)
{
    return catalogueFrame(ObjSetpointInfos)->fields[0].labels.value(state, QString::number(state));
}

} // namespace

CliCommand::CliCommand(const CliOptions& opts, uint32_t bitrate, uint32_t address,
                       const QString& backups, QObject* parent)
    : QObject(parent), options(opts), bitrateCode(bitrate), nodeAddress(address),
      backupFolder(backups)
{
    // One timer serves every step. arm() restarts or stops it, so only the current step's deadline
    // can fire.
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, this, &CliCommand::deadlinePassed);
}

CliCommand::~CliCommand()
{
    delete link;
}

// Every code not listed, ExitInterrupted included, maps to "interrupted".
QString CliCommand::resultName(int exitCode)
{
    switch (exitCode) {
    case ExitDone:
        return QStringLiteral("ok");
    case ExitDifferences:
        return QStringLiteral("differences");
    case ExitUsage:
        return QStringLiteral("usage");
    case ExitNoAdapter:
        return QStringLiteral("no-adapter");
    case ExitNoConverter:
        return QStringLiteral("no-converter");
    case ExitRefused:
        return QStringLiteral("refused");
    case ExitFileRefused:
        return QStringLiteral("file-refused");
    case ExitLogFailed:
        return QStringLiteral("log-failed");
    default:
        return QStringLiteral("interrupted");
    }
}

void CliCommand::start()
{
    // Everything that can be refused without the converter is refused before the bus is
    // touched: the file, the parameter's name, the value.
    if (options.command == CliCommandKind::Import || options.command == CliCommandKind::Verify) {
        // The hash is taken before parsing, so it is reported even for a refused file.
        outcome.fileSha256 = RunLog::fileSha256(options.file, CsvParameter::kMaxFileBytes);
        CsvParameter::Error error;
        if (!CsvParameter::read(options.file, fileValues, &error)) {
            QJsonObject refusal;
            refusal[QStringLiteral("line")] = error.line;
            refusal[QStringLiteral("content")] = error.content;
            outcome.json[QStringLiteral("fileError")] = refusal;
            // With a line number, the parser's message stands alone; a file-level error gets the
            // file name added.
            const QString why =
                error.line > 0
                    ? error.message
                    : tr("Le fichier « %1 » est refusé : %2.").arg(options.file, error.message);
            return fail(ExitFileRefused,
                        why + QLatin1Char('\n') + tr("Rien n'a été envoyé au convertisseur."));
        }
    }
    if (options.command == CliCommandKind::Export) {
        const QFileInfo target(options.file);
        // An existing non-regular target or a missing parent folder is refused. A file that does
        // not exist yet, in an existing folder, is accepted.
        if ((target.exists() && !target.isFile()) || !QFileInfo(target.absolutePath()).isDir()) {
            return fail(ExitFileRefused,
                        tr("« %1 » ne peut pas être écrit : ce n'est pas un fichier ordinaire "
                           "dans un dossier existant.")
                            .arg(options.file));
        }
    }
    if (options.command == CliCommandKind::Get || options.command == CliCommandKind::Set) {
        QString why;
        if (!resolveParameter(options.parameter, &parameterId, &why))
            return fail(ExitUsage, why);
        CliArguments::parseValue(options.value, &newValue);
        outcome.json[QStringLiteral("parameter")] = parameterEntry(parameterId);
    }

    // The link is created only once every offline check has passed; the destructor deletes it.
    link = new ConverterLink;
    if (!link->open(bitrateCode, nodeAddress)) {
        return fail(ExitNoAdapter, tr("Aucune interface CAN n'a pu être ouverte. Vérifiez que "
                                      "l'interface est branchée."));
    }
    connect(link, &ConverterLink::frameArrived, this, &CliCommand::frameArrived);
    ParameterManager* m = link->parameters();
    connect(m, &ParameterManager::DownloadAllParametersFinished, this, &CliCommand::bulkRead);
    connect(m, &ParameterManager::UploadParameterArrayFinished, this, &CliCommand::bulkWritten);
    connect(m, &ParameterManager::bulkTransferProgress, this, &CliCommand::showProgress);
    arm(Step::WaitConverter, kConverterWaitMs);
}

void CliCommand::arm(Step next, int ms)
{
    step = next;
    // With ms 0 the step waits on events alone, as Confirm and Done do.
    if (ms > 0)
        deadline.start(ms);
    else
        deadline.stop();
}

void CliCommand::frameArrived(uint32_t objectIndex)
{
    if (busy)
        return; // the blocking call under way decides what comes next
    switch (step) {
    case Step::WaitConverter:
        if (objectIndex == ObjSetpointInfos)
            connected();
        break;
    case Step::GatherStatus: {
        // Status ends early only once each of these frames has been seen at least once; while any
        // is still empty, it waits for the deadline.
        for (uint32_t i :
             {ObjMeas1, ObjMeas2, ObjMeas3, ObjMeas4, ObjControlInfos, ObjErrors, ObjWarnings}) {
            if (link->latest(i).isEmpty())
                return;
        }
        deadlinePassed(); // everything is in: no need to wait longer
        break;
    }
    case Step::ResetAlarms:
        // The alarm reset counts as done at the first setpointInfos frame outside emergency.
        // Otherwise kAlarmResetMs runs out and identified() is called anyway.
        if (objectIndex == ObjSetpointInfos && link->state() != ConverterLink::StateEmergency)
            identified();
        break;
    case Step::EnterMode:
        if (objectIndex == ObjSetpointInfos && (link->state() == ConverterLink::StateSettings ||
                                                link->state() == ConverterLink::StateMaintenance))
            transfer();
        break;
    case Step::LeaveMode:
        if (objectIndex == ObjSetpointInfos && link->state() != ConverterLink::StateSettings)
            finishNow();
        break;
    default:
        break;
    }
}

void CliCommand::deadlinePassed()
{
    if (busy)
        return;
    switch (step) {
    case Step::WaitConverter:
        fail(ExitNoConverter,
             tr("Aucun convertisseur ne répond à l'adresse %1 à %2 kbit/s : aucune trame "
                "d'état reçue en %3 s.")
                 .arg(nodeAddress)
                 .arg(QStringList{"125", "250", "500", "800", "1000"}.value(int(bitrateCode) - 1,
                                                                            QStringLiteral("500")))
                 .arg(kConverterWaitMs / 1000));
        break;
    case Step::ResetAlarms:
        identified(); // the command says what the converter's state then forbids
        break;
    case Step::GatherStatus: {
        // Needed when this step is reached early from frameArrived, while the timer is still
        // running.
        deadline.stop();
        const auto frame = [this](uint32_t i) { return link->latest(i); };
        QJsonObject status = StatusReport::json(frame);
        for (auto it = status.begin(); it != status.end(); ++it)
            outcome.json[it.key()] = it.value();
        outcome.out << StatusReport::text(frame);
        succeed(QString());
        break;
    }
    case Step::EnterMode:
        // Each expiry counts one attempt and sends the request again. With kModeAttempts 3, two
        // repeated requests follow the first and the third expiry fails.
        if (++modeAttempts >= kModeAttempts) {
            fail(ExitRefused, tr("Le convertisseur n'est pas passé en mode réglage (état : %1). "
                                 "Rien n'a été écrit.")
                                  .arg(stateName(link->state())));
        } else {
            link->requestSettingsMode(true);
            deadline.start(kModeRetryMs);
        }
        break;
    case Step::LeaveMode:
        if (++modeAttempts >= kModeAttempts) {
            // Staying in settings mode adds a warning but keeps the exit code already set.
            outcome.errors << tr("Attention : le convertisseur est resté en mode réglage.");
            finishNow();
        } else {
            link->requestSettingsMode(false);
            deadline.start(kModeRetryMs);
        }
        break;
    case Step::ReadBefore:
    case Step::Writing:
    case Step::ReadBack:
        // Bulk steps do not fail here. The cancelled engine still reports its end through bulkRead
        // or bulkWritten, which choose the exit code.
        link->parameters()->cancelBulkTransfer();
        break;
    default:
        break;
    }
}

void CliCommand::connected()
{
    deadline.stop();
    uint32_t serial = 0;
    // The serial number is optional; if it cannot be read, it stays empty.
    if (readOne(kSerialNumberId, &serial)) {
        outcome.serialNumber = QString::number(serial);
        outcome.json[QStringLiteral("serialNumber")] = double(serial);
    }
    if (options.resetAlarms) {
        link->resetAlarms();
        outcome.out << tr("Alarmes acquittées.");
        arm(Step::ResetAlarms, kAlarmResetMs);
        return;
    }
    identified();
}

void CliCommand::identified()
{
    deadline.stop();
    if (options.command == CliCommandKind::Status) {
        uint32_t version = 0;
        if (readOne(kSoftwareVersionId, &version)) {
            outcome.json[QStringLiteral("softwareVersion")] = double(version);
            outcome.out << tr("Logiciel : %1 (0x%2), numéro de série : %3")
                               .arg(version)
                               .arg(parameterValueText(version))
                               .arg(outcome.serialNumber.isEmpty() ? tr("inconnu")
                                                                   : outcome.serialNumber);
        } else {
            outcome.errors << tr("La version du logiciel n'a pas pu être lue.");
        }
        // A Ctrl+C during the blocking read is only acted on here, after the read returns.
        if (interrupted)
            return fail(ExitInterrupted, tr("Interrompu."));
        arm(Step::GatherStatus, kStatusGatherMs);
        // Calling frameArrived at once ends the status step immediately when every frame it needs
        // is already cached.
        return frameArrived(ObjSetpointInfos);
    }
    if (interrupted)
        return fail(ExitInterrupted, tr("Interrompu."));
    switch (options.command) {
    case CliCommandKind::Get:
        return singleGet();
    case CliCommandKind::Set:
        // A dry-run Set goes straight to singleSet without asking for settings mode.
        if (options.dryRun)
            return singleSet();
        return enterMode();
    default:
        return enterMode();
    }
}

void CliCommand::enterMode()
{
    const uint32_t state = link->state();
    // Already in settings or maintenance: nothing is requested and enteredMode stays false, so
    // leave() never exits a mode this run did not enter.
    if (state == ConverterLink::StateSettings || state == ConverterLink::StateMaintenance)
        return transfer();
    // Only a converter in standby is asked to enter settings mode. Any other state is refused,
    // with the active alarms listed.
    if (state != ConverterLink::StateStandby) {
        QString text = tr("Le convertisseur doit être à l'arrêt pour passer en mode réglage (état "
                          ": %1). Rien n'a été écrit.")
                           .arg(stateName(state));
        const QStringList alarms = activeAlarms();
        if (!alarms.isEmpty()) {
            text += QLatin1Char('\n') + tr("Alarmes actives : %1 (--reset-alarms les acquitte).")
                                            .arg(alarms.join(QStringLiteral(", ")));
        }
        return fail(ExitRefused, text);
    }
    // Set before the request, so a failure in a later step still leads leave() to ask for the mode
    // to end.
    enteredMode = true;
    modeAttempts = 0;
    link->requestSettingsMode(true);
    arm(Step::EnterMode, kModeRetryMs);
}

void CliCommand::transfer()
{
    deadline.stop();
    switch (options.command) {
    case CliCommandKind::Export:
    case CliCommandKind::Verify:
    case CliCommandKind::Import:
        // Export, Verify and Import all begin with a full read, and bulkRead chooses by command.
        // The deadline is armed first, so an engine that stalls gets cancelled.
        arm(Step::ReadBefore, kBulkDeadlineMs);
        link->parameters()->prepareBulkTransfer();
        emit link->parameters()->DownloadAllParameters();
        return;
    case CliCommandKind::Save:
        return save();
    case CliCommandKind::Set:
        return singleSet();
    default:
        return finishNow();
    }
}

QString CliCommand::bulkFailure(int end, int* code) const
{
    // Cancelled by Ctrl+C, or by the step's deadline when the engine never ended it.
    if (end == ParameterCommunication::BulkCancelled && interrupted) {
        *code = ExitInterrupted;
        return tr("Interrompu après le paramètre en cours.");
    }
    *code = ExitNoConverter;
    return tr("Le convertisseur ne répond plus.");
}

void CliCommand::bulkRead(QVector<uint32_t> values, int end)
{
    // Ignores a read result outside a read step, for example once the run is Done.
    if (step != Step::ReadBefore && step != Step::ReadBack)
        return;
    deadline.stop();
    // Ends the "\r" progress line before any message is printed.
    if (progressShown) {
        std::fputs("\n", stderr);
        progressShown = false;
    }
    const bool before = step == Step::ReadBefore;
    // A complete read with no values is treated as a refusal too.
    if (end != ParameterCommunication::BulkComplete || values.isEmpty()) {
        int code = ExitRefused;
        QString why = tr("Le convertisseur refuse la lecture des paramètres.");
        if (end != ParameterCommunication::BulkComplete)
            why = bulkFailure(end, &code);
        if (before)
            return fail(code, why + QLatin1Char('\n') + tr("Rien n'a été écrit."));
        return fail(code, why + QLatin1Char('\n') +
                              tr("Les paramètres ont été écrits mais n'ont pas pu être relus "
                                 "pour vérification."));
    }
    // The read-back after writing, and Verify's first read, both go to the same comparison.
    if (!before)
        return verifyReadBack(values);
    switch (options.command) {
    case CliCommandKind::Export:
        return exportFile(values);
    case CliCommandKind::Verify:
        return verifyReadBack(values);
    default:
        return review(values);
    }
}

void CliCommand::askConfirmation(const QString& question)
{
    // The changes are shown before the question. Standard output keeps its one JSON document
    // under --json, which then carries them too.
    FILE* to = options.json ? stderr : stdout;
    for (const QString& line : qAsConst(outcome.out))
        std::fprintf(to, "%s\n", line.toLocal8Bit().constData());
    std::fflush(to);
    // Under --json the lines stay for the final document; in text mode they are cleared so they
    // are not printed twice.
    if (!options.json)
        outcome.out.clear();
    std::fputs(question.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    // No deadline while waiting for the user.
    arm(Step::Confirm, 0);
    input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(input, &QSocketNotifier::activated, this, &CliCommand::confirmationAnswered);
}

void CliCommand::confirmationAnswered()
{
    char buf[256];
    const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n > 0)
        typed.append(buf, int(n));
    // Reading continues until a newline, end of input or error (n ≤ 0), or 1024 buffered bytes.
    // For example, "oui" with no newline yet waits for more.
    if (n > 0 && !typed.contains('\n') && typed.size() < 1024)
        return;
    input->setEnabled(false);
    input->deleteLater();
    input = nullptr;
    const QString answer = QString::fromLocal8Bit(typed).trimmed().toLower();
    // After trimming and lowercasing, only o, oui, y and yes mean yes; an empty answer or end of
    // input means no.
    confirmed(answer == QLatin1String("o") || answer == QLatin1String("oui") ||
              answer == QLatin1String("y") || answer == QLatin1String("yes"));
}

void CliCommand::confirmed(bool yes)
{
    if (!yes)
        return fail(ExitInterrupted, tr("Abandonné : rien n'a été écrit."));
    if (options.command == CliCommandKind::Set) {
        // The single change is recorded as a one-entry list before singleSet writes it.
        changeIds = {parameterId};
        changeValues = {newValue};
        return singleSet();
    }
    writeChanges();
}

void CliCommand::bulkWritten(QVector<uint32_t> written, QVector<uint32_t> refused, int end)
{
    if (step != Step::Writing)
        return;
    deadline.stop();
    refusedWrites = refused;
    QJsonArray w;
    for (uint32_t id : qAsConst(written))
        w.append(double(id));
    QJsonArray r;
    for (uint32_t id : qAsConst(refused))
        r.append(double(id));
    outcome.json[QStringLiteral("written")] = w;
    outcome.json[QStringLiteral("refused")] = r;
    // On a partial write, the ids that were written are listed in the message.
    if (end != ParameterCommunication::BulkComplete) {
        int code = ExitNoConverter;
        const QString why = bulkFailure(end, &code);
        return fail(code, why + QLatin1Char('\n') +
                              (written.isEmpty()
                                   ? tr("Aucun paramètre n'a été écrit.")
                                   : tr("Paramètres écrits : %1.").arg(parameterList(written))));
    }
    if (progressShown) {
        std::fputs("\n", stderr);
        progressShown = false;
    }
    // A complete write is always followed by a full read-back.
    arm(Step::ReadBack, kBulkDeadlineMs);
    link->parameters()->prepareBulkTransfer();
    emit link->parameters()->DownloadAllParameters();
}

QStringList CliCommand::activeAlarms() const
{
    QStringList names;
    const QVector<uint32_t> errors = link->latest(ObjErrors);
    // Each errors field adds its active labels, but only field 0 of warnings is checked. A frame
    // never received is empty and adds nothing.
    for (int field = 0; field < errors.size(); ++field)
        names << StatusReport::activeLabels(ObjErrors, field, errors[field]);
    const QVector<uint32_t> warnings = link->latest(ObjWarnings);
    if (!warnings.isEmpty())
        names << StatusReport::activeLabels(ObjWarnings, 0, warnings[0]);
    return names;
}

bool CliCommand::readOne(uint32_t id, uint32_t* value)
{
    // `busy` lasts for the whole blocking read, so frameArrived, deadlinePassed and interrupt all
    // defer to this call.
    busy = true;
    const bool ok = link->parameters()->readParameterBlocking(id, *value);
    busy = false;
    return ok;
}

int CliCommand::singleFailureCode() const
{
    // With no link, the code is ExitRefused. With a link, only a silence longer than kSilenceMs
    // turns it into ExitNoConverter.
    return link && link->silenceMs() > kSilenceMs ? ExitNoConverter : ExitRefused;
}

void CliCommand::showProgress(int done)
{
    // Progress is shown only when stderr is a terminal and --json is off; "\r" rewrites the same
    // line.
    if (!::isatty(STDERR_FILENO) || options.json)
        return;
    const QString what = step == Step::Writing ? tr("Écriture") : tr("Lecture");
    std::fprintf(stderr, "\r%s : %d", what.toLocal8Bit().constData(), done);
    std::fflush(stderr);
    progressShown = true;
}

void CliCommand::interrupt()
{
    interrupted = true;
    if (busy)
        return; // the call under way returns first, and its caller sees the flag
    switch (step) {
    case Step::ReadBefore:
    case Step::Writing:
    case Step::ReadBack:
        link->parameters()->cancelBulkTransfer();
        break;
    case Step::Confirm:
        if (input) {
            input->setEnabled(false);
            input->deleteLater();
            input = nullptr;
        }
        // Ends the line left open by the unanswered question.
        std::fputs("\n", stderr);
        confirmed(false);
        break;
    case Step::LeaveMode:
    case Step::Done:
        break;
    default:
        // Every other step fails at once. leave() may still ask the converter out of settings
        // mode.
        fail(ExitInterrupted, tr("Interrompu."));
        break;
    }
}

void CliCommand::succeed(const QString& message)
{
    if (!message.isEmpty())
        outcome.out << message;
    leave();
}

void CliCommand::fail(int code, const QString& message)
{
    outcome.exitCode = code;
    if (!message.isEmpty())
        outcome.errors << message;
    leave();
}

void CliCommand::leave()
{
    // Asks once, only when this run entered the mode and the converter is still in settings; the
    // exit code already set is kept.
    if (link && enteredMode && link->state() == ConverterLink::StateSettings) {
        enteredMode = false;
        modeAttempts = 0;
        link->requestSettingsMode(false);
        arm(Step::LeaveMode, kModeRetryMs);
        return;
    }
    finishNow();
}

void CliCommand::finishNow()
{
    // Guards against a second call, for example from a LeaveMode frame and then a deadline, so
    // finished is not emitted twice.
    if (step == Step::Done)
        return;
    arm(Step::Done, 0);
    outcome.json[QStringLiteral("command")] = options.commandText;
    outcome.json[QStringLiteral("exitCode")] = outcome.exitCode;
    outcome.json[QStringLiteral("result")] = resultName(outcome.exitCode);
    if (!options.file.isEmpty()) {
        outcome.json[QStringLiteral("file")] = options.file;
        outcome.json[QStringLiteral("fileSha256")] = outcome.fileSha256;
    }
    QStringList messages = outcome.errors;
    // On success, the last output line becomes the message, after any warnings collected in
    // errors.
    if (outcome.exitCode == ExitDone && !outcome.out.isEmpty())
        messages << outcome.out.last();
    outcome.json[QStringLiteral("message")] = messages.join(QLatin1Char('\n'));
    // Queued, so finished is delivered only after the current handler has returned.
    QMetaObject::invokeMethod(this, &CliCommand::finished, Qt::QueuedConnection);
}
