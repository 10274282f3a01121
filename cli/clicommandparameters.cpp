// The parameter work of a brelvik-cli run: the exported file, the review of a file against
// the converter, the write, the verification, and the single parameters.
#include "cli/clicommand.h"

#include "cli/converterlink.h"
#include "cli/runlog.h"
#include "parameters/csvparameter.h"
#include "parameters/parameterbackups.h"
#include "parameters/parametercomparison.h"
#include "parameters/parametermanager.h"
#include "parameters/parametertable.h"
#include "parameters/runaside.h"

#include <QDateTime>
#include <QDir>
#include <QJsonArray>

namespace {

// Builds the identifier, name and unit object that every JSON report uses for a parameter. An
// identifier missing from ParameterTable still gets an entry, with an empty name and unit, so
// unknown indices can still be reported.
QJsonObject parameterJson(uint32_t id)
{
    QJsonObject o;
    // JSON numbers are doubles, and every uint32_t value fits in one exactly.
    o[QStringLiteral("id")] = double(id);
    const auto it = ParameterTable.constFind(id);
    o[QStringLiteral("name")] = it == ParameterTable.cend() ? QString() : it->name;
    o[QStringLiteral("unit")] = it == ParameterTable.cend() ? QString() : it->unit;
    return o;
}

QString hex(uint32_t value)
{
    return parameterValueText(value);
}

// As the single-parameter window shows it (a signed 32-bit number), and as the file has it.
QString decimalAndHex(uint32_t value)
{
    // The int32_t cast shows the word as signed, so 0xFFFFFFFF appears as -1 ahead of its
    // hexadecimal form.
    return QStringLiteral("%1 (0x%2)").arg(int32_t(value)).arg(hex(value));
}

} // namespace

QJsonObject CliCommand::parameterEntry(uint32_t id)
{
    return parameterJson(id);
}

// Writes the values just read from the converter to options.file and records the file's SHA-256
// for --log. busy stays set while runAside performs the write. The hash is taken only after a
// successful write, so it describes the file that was produced.
void CliCommand::exportFile(const QVector<uint32_t>& values)
{
    CsvParameter::Error error;
    const QString file = options.file;
    QString sha;
    busy = true;
    const bool written = runAside([&] {
        const bool ok = CsvParameter::write(file, values, &error);
        if (ok)
            sha = RunLog::fileSha256(file, CsvParameter::kMaxFileBytes);
        return ok;
    });
    busy = false;
    if (!written) {
        return fail(ExitFileRefused,
                    tr("« %1 » n'a pas été écrit : %2. Un fichier de ce nom déjà présent reste "
                       "tel qu'il était.")
                        .arg(options.file, error.message));
    }
    outcome.fileSha256 = sha;
    outcome.json[QStringLiteral("parameterCount")] = values.size();
    succeed(tr("%1 paramètres écrits dans « %2 ».").arg(values.size()).arg(options.file));
}

// Compares the read-back with the file index by index, over the longer of the two lists. An index
// present in only one list counts as a difference and gets null on the missing side. For example,
// a file of 3 values against 5 from the converter reports indices 3 and 4 even when 0 to 2 match.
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
        // Flags the differences that the converter refused during this run's upload; writeChanges
        // clears refusedWrites before it starts.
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
    // Refused writes outrank plain differences, so a run with any refusal exits with ExitRefused
    // rather than ExitDifferences.
    if (!refusedWrites.isEmpty()) {
        return fail(ExitRefused, tr("Ecritures refusées : %1.").arg(parameterList(refusedWrites)));
    }
    fail(ExitDifferences,
         tr("%n différence(s) entre le fichier et le convertisseur.", "", differences.size()));
}

// Turns the converter's current values and the file into a change list, then stops, asks or
// writes. A write starts from here only when the file fits, something changes, --dry-run is off
// and --yes was given; otherwise askConfirmation takes over.
void CliCommand::review(const QVector<uint32_t>& converterValues)
{
    // A file longer than the converter's list is refused before any change is computed.
    if (fileValues.size() > converterValues.size()) {
        return fail(ExitFileRefused,
                    tr("Le fichier contient %1 paramètres, le convertisseur n'en a que %2.")
                            .arg(fileValues.size())
                            .arg(converterValues.size()) +
                        QLatin1Char('\n') + tr("Rien n'a été écrit."));
    }
    // Kept for writeChanges, which backs these values up before anything is written.
    converterBefore = converterValues;
    changeIds.clear();
    changeValues.clear();
    QJsonArray changes;
    // changeIds and changeValues stay index-aligned, with one entry per parameter whose file value
    // differs; UploadParameterList takes them in that form.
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
    // Prepended after the loop because the count is known only once every change has been listed.
    outcome.out.prepend(
        tr("%n paramètre(s) à changer (convertisseur → fichier) :", "", changeIds.size()));
    // A shorter file is allowed: with 100 file values against 120, the note says only parameters 0
    // to 99 are covered.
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

// Saves a backup of converterBefore before sending anything. If the backup fails, or Ctrl+C has
// arrived, the run ends with nothing written.
void CliCommand::writeChanges()
{
    QString backupPath;
    QString why;
    if (interrupted)
        return fail(ExitInterrupted,
                    tr("Interrompu.") + QLatin1Char('\n') + tr("Rien n'a été écrit."));
    const ParameterBackups keeper(backupFolder);
    const QDateTime now = QDateTime::currentDateTime();
    const QVector<uint32_t> values = converterBefore;
    busy = true;
    const bool saved = runAside([&] { return keeper.save(values, now, &backupPath, &why); });
    busy = false;
    // Checked a second time because the interrupt can land while the backup is being saved.
    if (interrupted)
        return fail(ExitInterrupted,
                    tr("Interrompu.") + QLatin1Char('\n') + tr("Rien n'a été écrit."));
    if (!saved) {
        return fail(ExitFileRefused,
                    tr("Les valeurs actuelles n'ont pas pu être sauvegardées dans %1 : %2.")
                            .arg(QDir::toNativeSeparators(backupFolder), why) +
                        QLatin1Char('\n') + tr("Rien n'a été écrit."));
    }
    outcome.json[QStringLiteral("backup")] = backupPath;
    outcome.out
        << tr("Valeurs actuelles sauvegardées dans %1.").arg(QDir::toNativeSeparators(backupPath));
    // Cleared so that verifyReadBack sees only the refusals from this upload.
    refusedWrites.clear();
    // The deadline is armed before the upload is started, so the whole bulk transfer runs under
    // kBulkDeadlineMs.
    arm(Step::Writing, kBulkDeadlineMs);
    link->parameters()->prepareBulkTransfer();
    emit link->parameters()->UploadParameterList(changeIds, changeValues);
}

// Reads one parameter with a blocking call and reports it in decimal and hexadecimal; the raw
// value also goes into the JSON entry.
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

// Runs in two passes when a confirmation is needed. The first pass reads the current value,
// reports the change and sets confirming before asking; the second call, with confirming set, goes
// straight to the write. An unchanged value or --dry-run ends the run after the first pass.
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
    // The value is read back even when the write was refused, so the report shows what the
    // converter holds.
    uint32_t readBack = 0;
    const bool read = readOne(parameterId, &readBack);
    QJsonObject p = outcome.json.value(QStringLiteral("parameter")).toObject();
    if (read)
        p[QStringLiteral("value")] = hex(readBack);
    outcome.json[QStringLiteral("parameter")] = p;
    // Changing the CAN address, timeout or bitrate prints a reminder, whether or not the write
    // succeeded.
    for (const char* name :
         {"PAR_PARAM_CAN_ADDR", "PAR_PARAM_CAN_TIMEOUT", "PAR_PARAM_CAN_BITRATE"}) {
        if (int64_t(parameterId) == parameterIdByName(ParameterTable, QLatin1String(name))) {
            outcome.out << tr("Sauvegarder les paramètres puis éteindre le convertisseur pour "
                              "prendre en compte la configuration CAN puis modifier la "
                              "configuration CAN IHM.");
        }
    }
    busy = false;
    // A refused write is reported first. An accepted write is then judged on its read-back: a
    // mismatch gives ExitDifferences, and no answer gives the single-call failure code.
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

// Asks the converter to store its parameters, with busy set around the blocking call.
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

// A decimal number up to 65535 is taken directly as the identifier, even if ParameterTable does
// not list it. Otherwise the first table entry, in iteration order, whose name equals the text or
// one of its slash-separated parts wins. For example, 70000 is too large, so it is looked up as a
// name and fails.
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
