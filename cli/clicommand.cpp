#include "cli/clicommand.h"

#include "can/canstack.h"
#include "can/framecatalogue.h"
#include "cli/converterlink.h"
#include "cli/runlog.h"
#include "cli/statusreport.h"
#include "parameters/csvparameter.h"
#include "parameters/parameterbackups.h"
#include "parameters/parametercommunication.h"
#include "parameters/parametercomparison.h"
#include "parameters/parametermanager.h"
#include "parameters/parametertable.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

namespace {

constexpr uint32_t kSoftwareVersionId = 0;
constexpr uint32_t kSerialNumberId = 2;
// A single request that got no answer while nothing else came either: the converter left.
constexpr qint64 kSilenceMs = 1500;
// Beyond anything the engine takes on its own to notice a lost converter.
constexpr int kBulkDeadlineMs = 10 * 60 * 1000;

QJsonObject parameterJson(uint32_t id)
{
    QJsonObject o;
    o[QStringLiteral("id")] = double(id);
    const auto it = ParameterTable.constFind(id);
    o[QStringLiteral("name")] = it == ParameterTable.cend() ? QString() : it->name;
    o[QStringLiteral("unit")] = it == ParameterTable.cend() ? QString() : it->unit;
    return o;
}

QString stateName(uint32_t state)
{
    return catalogueFrame(ObjSetpointInfos)->fields[0].labels.value(state, QString::number(state));
}

QString hex(uint32_t value)
{
    return parameterValueText(value);
}

// As the single-parameter window shows it (a signed 32-bit number), and as the file has it.
QString decimalAndHex(uint32_t value)
{
    return QStringLiteral("%1 (0x%2)").arg(int32_t(value)).arg(hex(value));
}

} // namespace

CliCommand::CliCommand(const CliOptions& opts, uint32_t bitrate, uint32_t address,
                       const QString& backups, QObject* parent)
    : QObject(parent), options(opts), bitrateCode(bitrate), nodeAddress(address),
      backupFolder(backups)
{
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, this, &CliCommand::deadlinePassed);
}

CliCommand::~CliCommand()
{
    delete link;
}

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
        outcome.fileSha256 = RunLog::fileSha256(options.file, CsvParameter::kMaxFileBytes);
        CsvParameter::Error error;
        if (!CsvParameter::read(options.file, fileValues, &error)) {
            QJsonObject refusal;
            refusal[QStringLiteral("line")] = error.line;
            refusal[QStringLiteral("content")] = error.content;
            outcome.json[QStringLiteral("fileError")] = refusal;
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
        outcome.json[QStringLiteral("parameter")] = parameterJson(parameterId);
    }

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
        for (uint32_t i :
             {ObjMeas1, ObjMeas2, ObjMeas3, ObjMeas4, ObjControlInfos, ObjErrors, ObjWarnings}) {
            if (link->latest(i).isEmpty())
                return;
        }
        deadlinePassed(); // everything is in: no need to wait longer
        break;
    }
    case Step::ResetAlarms:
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
                               .arg(hex(version))
                               .arg(outcome.serialNumber.isEmpty() ? tr("inconnu")
                                                                   : outcome.serialNumber);
        } else {
            outcome.errors << tr("La version du logiciel n'a pas pu être lue.");
        }
        if (interrupted)
            return fail(ExitInterrupted, tr("Interrompu."));
        arm(Step::GatherStatus, kStatusGatherMs);
        return frameArrived(ObjSetpointInfos);
    }
    if (interrupted)
        return fail(ExitInterrupted, tr("Interrompu."));
    switch (options.command) {
    case CliCommandKind::Get:
        return singleGet();
    case CliCommandKind::Set:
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
    if (state == ConverterLink::StateSettings || state == ConverterLink::StateMaintenance)
        return transfer();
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
    if (step != Step::ReadBefore && step != Step::ReadBack)
        return;
    deadline.stop();
    if (progressShown) {
        std::fputs("\n", stderr);
        progressShown = false;
    }
    const bool before = step == Step::ReadBefore;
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

void CliCommand::exportFile(const QVector<uint32_t>& values)
{
    CsvParameter::Error error;
    if (!CsvParameter::write(options.file, values, &error)) {
        return fail(ExitFileRefused,
                    tr("« %1 » n'a pas été écrit : %2. Un fichier de ce nom déjà présent reste "
                       "tel qu'il était.")
                        .arg(options.file, error.message));
    }
    outcome.fileSha256 = RunLog::fileSha256(options.file, CsvParameter::kMaxFileBytes);
    outcome.json[QStringLiteral("parameterCount")] = values.size();
    succeed(tr("%1 paramètres écrits dans « %2 ».").arg(values.size()).arg(options.file));
}

void CliCommand::verifyReadBack(const QVector<uint32_t>& values)
{
    QJsonArray differences;
    const int n = qMax(values.size(), fileValues.size());
    for (int i = 0; i < n; ++i) {
        const bool inFile = i < fileValues.size();
        const bool inConverter = i < values.size();
        if (inFile && inConverter && fileValues[i] == values[i])
            continue;
        QJsonObject d = parameterJson(uint32_t(i));
        d[QStringLiteral("file")] = inFile ? QJsonValue(hex(fileValues[i])) : QJsonValue();
        d[QStringLiteral("converter")] = inConverter ? QJsonValue(hex(values[i])) : QJsonValue();
        d[QStringLiteral("writeRefused")] = refusedWrites.contains(uint32_t(i));
        differences.append(d);
    }
    outcome.json[QStringLiteral("differences")] = differences;
    if (differences.isEmpty()) {
        return succeed(
            options.command == CliCommandKind::Import
                ? tr("Paramètres écrits, relus et identiques au fichier.")
                : tr("Le convertisseur a les %1 paramètres du fichier.").arg(fileValues.size()));
    }
    outcome.out << compareParameters(values, fileValues, refusedWrites).trimmed();
    if (!refusedWrites.isEmpty()) {
        return fail(ExitRefused, tr("Ecritures refusées : %1.").arg(parameterList(refusedWrites)));
    }
    fail(ExitDifferences,
         tr("%n différence(s) entre le fichier et le convertisseur.", "", differences.size()));
}

void CliCommand::review(const QVector<uint32_t>& converterValues)
{
    if (fileValues.size() > converterValues.size()) {
        return fail(ExitFileRefused,
                    tr("Le fichier contient %1 paramètres, le convertisseur n'en a que %2.")
                            .arg(fileValues.size())
                            .arg(converterValues.size()) +
                        QLatin1Char('\n') + tr("Rien n'a été écrit."));
    }
    converterBefore = converterValues;
    changeIds.clear();
    changeValues.clear();
    QJsonArray changes;
    for (const ParameterChange& c : parameterChanges(converterValues, fileValues)) {
        changeIds << c.id;
        changeValues << c.newValue;
        QJsonObject o = parameterJson(c.id);
        o[QStringLiteral("converter")] = hex(c.oldValue);
        o[QStringLiteral("file")] = hex(c.newValue);
        changes.append(o);
        outcome.out
            << tr("  %1 : %2 → %3").arg(parameterLabel(c.id), hex(c.oldValue), hex(c.newValue));
    }
    outcome.json[QStringLiteral("changes")] = changes;
    outcome.json[QStringLiteral("dryRun")] = options.dryRun;
    if (changeIds.isEmpty())
        return succeed(tr("Le fichier ne change aucun paramètre du convertisseur : rien n'a été "
                          "écrit."));
    outcome.out.prepend(
        tr("%n paramètre(s) à changer (convertisseur → fichier) :", "", changeIds.size()));
    if (fileValues.size() < converterValues.size()) {
        outcome.out << tr("Le fichier ne contient que les paramètres 0 à %1 ; les autres ne "
                          "sont pas modifiés.")
                           .arg(fileValues.size() - 1);
    }
    if (options.dryRun)
        return succeed(tr("--dry-run : rien n'a été écrit."));
    if (!options.yes)
        return askConfirmation(
            tr("Écrire ces %n changement(s) dans le convertisseur ? [o/N] ", "", changeIds.size()));
    writeChanges();
}

void CliCommand::askConfirmation(const QString& question)
{
    // The changes are shown before the question; they are printed again in the result.
    for (const QString& line : qAsConst(outcome.out))
        std::fprintf(stdout, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
    outcome.out.clear();
    std::fputs(question.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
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
    if (n > 0 && !typed.contains('\n') && typed.size() < 1024)
        return;
    input->setEnabled(false);
    input->deleteLater();
    input = nullptr;
    const QString answer = QString::fromLocal8Bit(typed).trimmed().toLower();
    confirmed(answer == QLatin1String("o") || answer == QLatin1String("oui") ||
              answer == QLatin1String("y") || answer == QLatin1String("yes"));
}

void CliCommand::confirmed(bool yes)
{
    if (!yes)
        return fail(ExitInterrupted, tr("Abandonné : rien n'a été écrit."));
    if (options.command == CliCommandKind::Set) {
        changeIds = {parameterId};
        changeValues = {newValue};
        return singleSet();
    }
    writeChanges();
}

void CliCommand::writeChanges()
{
    QString backupPath;
    QString why;
    if (!ParameterBackups(backupFolder)
             .save(converterBefore, QDateTime::currentDateTime(), &backupPath, &why)) {
        return fail(ExitFileRefused,
                    tr("Les valeurs actuelles n'ont pas pu être sauvegardées dans %1 : %2.")
                            .arg(QDir::toNativeSeparators(backupFolder), why) +
                        QLatin1Char('\n') + tr("Rien n'a été écrit."));
    }
    outcome.json[QStringLiteral("backup")] = backupPath;
    outcome.out
        << tr("Valeurs actuelles sauvegardées dans %1.").arg(QDir::toNativeSeparators(backupPath));
    refusedWrites.clear();
    arm(Step::Writing, kBulkDeadlineMs);
    link->parameters()->prepareBulkTransfer();
    emit link->parameters()->UploadParameterList(changeIds, changeValues);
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
    arm(Step::ReadBack, kBulkDeadlineMs);
    link->parameters()->prepareBulkTransfer();
    emit link->parameters()->DownloadAllParameters();
}

void CliCommand::singleGet()
{
    uint32_t value = 0;
    if (!readOne(parameterId, &value))
        return fail(singleFailureCode(),
                    tr("Le paramètre %1 n'a pas pu être lu.").arg(parameterLabel(parameterId)));
    QJsonObject p = parameterJson(parameterId);
    p[QStringLiteral("value")] = double(value);
    p[QStringLiteral("hex")] = hex(value);
    outcome.json[QStringLiteral("parameter")] = p;
    succeed(QStringLiteral("%1 = %2").arg(parameterLabel(parameterId), decimalAndHex(value)));
}

void CliCommand::singleSet()
{
    uint32_t before = 0;
    if (!confirming) {
        if (!readOne(parameterId, &before))
            return fail(singleFailureCode(),
                        tr("Le paramètre %1 n'a pas pu être lu.").arg(parameterLabel(parameterId)));
        QJsonObject p = parameterJson(parameterId);
        p[QStringLiteral("converter")] = hex(before);
        p[QStringLiteral("requested")] = hex(newValue);
        outcome.json[QStringLiteral("parameter")] = p;
        outcome.json[QStringLiteral("dryRun")] = options.dryRun;
        outcome.out << tr("%1 : %2 → %3")
                           .arg(parameterLabel(parameterId), decimalAndHex(before),
                                decimalAndHex(newValue));
        if (before == newValue)
            return succeed(tr("Le convertisseur a déjà cette valeur : rien n'a été écrit."));
        if (options.dryRun)
            return succeed(tr("--dry-run : rien n'a été écrit."));
        if (!options.yes) {
            confirming = true;
            return askConfirmation(tr("Écrire cette valeur dans le convertisseur ? [o/N] "));
        }
    }
    confirming = false;
    busy = true;
    const bool written = link->parameters()->writeParameterBlocking(parameterId, newValue);
    busy = false;
    uint32_t readBack = 0;
    const bool read = readOne(parameterId, &readBack);
    QJsonObject p = outcome.json.value(QStringLiteral("parameter")).toObject();
    if (read)
        p[QStringLiteral("value")] = hex(readBack);
    outcome.json[QStringLiteral("parameter")] = p;
    for (const char* name :
         {"PAR_PARAM_CAN_ADDR", "PAR_PARAM_CAN_TIMEOUT", "PAR_PARAM_CAN_BITRATE"}) {
        if (int64_t(parameterId) == parameterIdByName(ParameterTable, QLatin1String(name))) {
            outcome.out << tr("Sauvegarder les paramètres puis éteindre le convertisseur pour "
                              "prendre en compte la configuration CAN puis modifier la "
                              "configuration CAN IHM.");
        }
    }
    if (!written) {
        return fail(
            singleFailureCode(),
            tr("Le convertisseur a refusé l'écriture de %1.").arg(parameterLabel(parameterId)));
    }
    if (!read || readBack != newValue) {
        return fail(read ? ExitDifferences : singleFailureCode(),
                    tr("Relu après l'écriture : %1.")
                        .arg(read ? decimalAndHex(readBack) : tr("pas de réponse")));
    }
    succeed(
        tr("%1 = %2, écrit et relu.").arg(parameterLabel(parameterId), decimalAndHex(readBack)));
}

void CliCommand::save()
{
    busy = true;
    const bool ok = link->parameters()->saveParametersBlocking();
    busy = false;
    if (!ok) {
        return fail(singleFailureCode(),
                    tr("Une erreur est apparue lors de l'enregistrement des paramètres."));
    }
    succeed(tr("Enregistrement des paramètres effectué avec succès."));
}

QStringList CliCommand::activeAlarms() const
{
    QStringList names;
    const QVector<uint32_t> errors = link->latest(ObjErrors);
    for (int field = 0; field < errors.size(); ++field)
        names << StatusReport::activeLabels(ObjErrors, field, errors[field]);
    const QVector<uint32_t> warnings = link->latest(ObjWarnings);
    if (!warnings.isEmpty())
        names << StatusReport::activeLabels(ObjWarnings, 0, warnings[0]);
    return names;
}

bool CliCommand::readOne(uint32_t id, uint32_t* value)
{
    busy = true;
    const bool ok = link->parameters()->readParameterBlocking(id, *value);
    busy = false;
    return ok;
}

int CliCommand::singleFailureCode() const
{
    return link && link->silenceMs() > kSilenceMs ? ExitNoConverter : ExitRefused;
}

bool CliCommand::resolveParameter(const QString& text, uint32_t* id, QString* error) const
{
    bool ok = false;
    const uint32_t number = text.toUInt(&ok, 10);
    if (ok && number <= 0xFFFF) {
        *id = number;
        return true;
    }
    // The whole name, or one of the two names a slash joins.
    for (auto it = ParameterTable.cbegin(); it != ParameterTable.cend(); ++it) {
        if (it->name == text || it->name.split(QLatin1Char('/')).contains(text)) {
            *id = it.key();
            return true;
        }
    }
    *error =
        tr("Paramètre inconnu : %1 (un nom PAR_PARAM_… ou un identifiant de 0 à 65535).").arg(text);
    return false;
}

void CliCommand::showProgress(int done)
{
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
        std::fputs("\n", stderr);
        confirmed(false);
        break;
    case Step::LeaveMode:
    case Step::Done:
        break;
    default:
        if (!busy)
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
    if (outcome.exitCode == ExitDone && !outcome.out.isEmpty())
        messages << outcome.out.last();
    outcome.json[QStringLiteral("message")] = messages.join(QLatin1Char('\n'));
    QMetaObject::invokeMethod(this, &CliCommand::finished, Qt::QueuedConnection);
}
