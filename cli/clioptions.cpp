/*
 * Turns the program's argument list into CliOptions and decides whether to run, show help or
 * version, or refuse. parse makes a single pass that pulls out options and their values and
 * collects everything else as command words. It then matches those words against the status and
 * params grammar and finally rejects option combinations that do not fit. The number helpers check
 * each value's range, so a bad command line fails before anything is sent.
 */
#include "cli/clioptions.h"

namespace {

// Accepts only a base-10 number no greater than max and leaves out untouched on failure. For
// example, an address of 256 against a max of 255 is refused.
bool parseUnsigned(const QString& text, uint32_t max, uint32_t* out)
{
    bool ok = false;
    const qulonglong v = text.toULongLong(&ok, 10);
    if (!ok || v > max)
        return false;
    *out = uint32_t(v);
    return true;
}

} // namespace

// True for the three commands that name a parameter file.
bool CliOptions::needsFile() const
{
    return command == CliCommandKind::Export || command == CliCommandKind::Import ||
           command == CliCommandKind::Verify;
}

// A --dry-run never writes, so import, set and save count as writing only without it.
bool CliOptions::writes() const
{
    return !dryRun && (command == CliCommandKind::Import || command == CliCommandKind::Set ||
                       command == CliCommandKind::Save);
}

// Maps the kbit/s value to its position in the table plus one, so codes run from 1 to 5: 500 sits
// at index 2 and gives 3. Anything else, including text that is not a number, gives -1.
int CliArguments::bitrateCode(const QString& kbits)
{
    static const int rates[] = {125, 250, 500, 800, 1000};
    bool ok = false;
    const int v = kbits.toInt(&ok, 10);
    for (int i = 0; ok && i < 5; ++i) {
        if (rates[i] == v)
            return i + 1;
    }
    return -1;
}

// Three forms reach the same 32-bit word. These are 0x followed by hexadecimal digits up to
// 0xFFFFFFFF, and a negative decimal down to -2147483648 stored as its two's complement, so -1
// becomes 0xFFFFFFFF. The third is an unsigned decimal up to 4294967295.
bool CliArguments::parseValue(const QString& text, uint32_t* value)
{
    bool ok = false;
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        const qulonglong v = text.mid(2).toULongLong(&ok, 16);
        // The length test refuses a bare 0x with no digits after it.
        if (!ok || v > 0xFFFFFFFFull || text.size() < 3)
            return false;
        *value = uint32_t(v);
        return true;
    }
    if (text.startsWith(QLatin1Char('-'))) {
        const qlonglong v = text.toLongLong(&ok, 10);
        // Text beginning with a minus cannot parse to a positive number, so only the lower bound
        // is checked.
        if (!ok || v < -2147483648LL)
            return false;
        *value = uint32_t(int32_t(v));
        return true;
    }
    return parseUnsigned(text, 0xFFFFFFFFu, value);
}

CliArguments::Outcome CliArguments::parse(const QStringList& args, CliOptions* options,
                                          QString* error)
{
    QStringList words;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // valueOf consumes the next argument by advancing i, so an option's value is never read
        // again as a command word. A repeated option simply overwrites the earlier value.
        const auto valueOf = [&](QString* out) {
            if (i + 1 >= args.size()) {
                *error = tr("L'option %1 attend une valeur.").arg(a);
                return false;
            }
            *out = args[++i];
            return true;
        };
        QString v;
        // Help and version return as soon as they are seen, without checking the rest of the line.
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            return ShowHelp;
        } else if (a == QLatin1String("--version")) {
            return ShowVersion;
        } else if (a == QLatin1String("--json")) {
            options->json = true;
        } else if (a == QLatin1String("--reset-alarms")) {
            options->resetAlarms = true;
        } else if (a == QLatin1String("--dry-run")) {
            options->dryRun = true;
        } else if (a == QLatin1String("--yes") || a == QLatin1String("-y")) {
            options->yes = true;
        } else if (a == QLatin1String("--log")) {
            if (!valueOf(&options->logFile))
                return Invalid;
        } else if (a == QLatin1String("--bitrate")) {
            if (!valueOf(&v))
                return Invalid;
            options->bitrateCode = bitrateCode(v);
            if (options->bitrateCode < 0) {
                *error = tr("Vitesse CAN inconnue : %1 (125, 250, 500, 800 ou 1000).").arg(v);
                return Invalid;
            }
        } else if (a == QLatin1String("--address")) {
            if (!valueOf(&v))
                return Invalid;
            uint32_t address = 0;
            if (!parseUnsigned(v, 255, &address)) {
                *error = tr("Adresse CAN invalide : %1 (0 à 255).").arg(v);
                return Invalid;
            }
            options->address = int(address);
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1 && !a.at(1).isDigit()) {
            *error = tr("Option inconnue : %1.").arg(a);
            return Invalid;
        } else {
            // An argument made of a minus and a digit, such as -5, lands here as a word, so a
            // negative value can reach params set. A lone minus is also kept as a word.
            words << a;
        }
    }

    const auto wrongCount = [&](const QString& usage) {
        *error = tr("Utilisation : brelvik-cli %1").arg(usage);
        return Invalid;
    };
    if (words.isEmpty()) {
        *error = tr("Aucune commande : status ou params.");
        return Invalid;
    }
    // Only the words, without the options, are kept as the command's text.
    options->commandText = words.join(QLatin1Char(' '));
    if (words[0] == QLatin1String("status")) {
        if (words.size() != 1)
            return wrongCount(QStringLiteral("status"));
        options->command = CliCommandKind::Status;
    } else if (words[0] == QLatin1String("params") && words.size() >= 2) {
        const QString& sub = words[1];
        if (sub == QLatin1String("export") || sub == QLatin1String("import") ||
            sub == QLatin1String("verify")) {
            if (words.size() != 3)
                return wrongCount(QStringLiteral("params %1 FILE").arg(sub));
            options->command = sub == QLatin1String("export")   ? CliCommandKind::Export
                               : sub == QLatin1String("import") ? CliCommandKind::Import
                                                                : CliCommandKind::Verify;
            options->file = words[2];
        } else if (sub == QLatin1String("save")) {
            if (words.size() != 2)
                return wrongCount(QStringLiteral("params save"));
            options->command = CliCommandKind::Save;
        } else if (sub == QLatin1String("get")) {
            if (words.size() != 3)
                return wrongCount(QStringLiteral("params get NAME|ID"));
            options->command = CliCommandKind::Get;
            // The name or identifier is only stored here, not looked up.
            options->parameter = words[2];
        } else if (sub == QLatin1String("set")) {
            if (words.size() != 4)
                return wrongCount(QStringLiteral("params set NAME|ID VALUE"));
            options->command = CliCommandKind::Set;
            options->parameter = words[2];
            options->value = words[3];
            uint32_t value = 0;
            // The value is only checked here: the parsed number is discarded and options keep the
            // text.
            if (!parseValue(options->value, &value)) {
                *error = tr("Valeur invalide : %1 (décimal, 0x hexadécimal ou négatif sur 32 "
                            "bits).")
                             .arg(options->value);
                return Invalid;
            }
        } else {
            *error = tr("Commande inconnue : params %1.").arg(sub);
            return Invalid;
        }
    } else {
        *error = tr("Commande inconnue : %1.").arg(options->commandText);
        return Invalid;
    }

    // These checks run only once a command is known. --dry-run applies only to import and set, and
    // it cannot be combined with --yes.
    if (options->dryRun && options->command != CliCommandKind::Import &&
        options->command != CliCommandKind::Set) {
        *error = tr("--dry-run ne s'applique qu'à params import et params set.");
        return Invalid;
    }
    if (options->dryRun && options->yes) {
        *error = tr("--dry-run et --yes s'excluent.");
        return Invalid;
    }
    return Run;
}

// The exit codes listed here carry the values of CliExit.
QString CliArguments::helpText()
{
    return tr("Utilisation : brelvik-cli [OPTIONS] COMMANDE\n"
              "\n"
              "Commandes :\n"
              "  status                     état, mode, régulation, mesures, alarmes actives,\n"
              "                             version du logiciel et numéro de série\n"
              "  params export FICHIER      lit tous les paramètres dans un fichier CSV\n"
              "  params import FICHIER      écrit dans le convertisseur les valeurs du fichier\n"
              "                             qui diffèrent, puis relit et compare\n"
              "  params verify FICHIER      relit les paramètres et les compare au fichier\n"
              "  params save                enregistre les paramètres dans le convertisseur\n"
              "  params get NOM|ID          lit un paramètre\n"
              "  params set NOM|ID VALEUR   écrit un paramètre (décimal, 0x hexadécimal ou\n"
              "                             négatif), puis le relit\n"
              "\n"
              "Options :\n"
              "  --dry-run        import, set : affiche les changements, n'écrit rien\n"
              "  --yes, -y        import, set : écrit sans demander de confirmation\n"
              "  --json           un document JSON sur la sortie standard\n"
              "  --reset-alarms   acquitte les alarmes avant la commande (par exemple\n"
              "                   comIsLost, levée quand la trame \"control\" s'est arrêtée\n"
              "                   plus longtemps que le délai CAN du convertisseur)\n"
              "  --log FICHIER    ajoute une ligne au fichier (heure, numéro de série,\n"
              "                   commande, SHA-256 du fichier, résultat)\n"
              "  --bitrate KBITS  125, 250, 500, 800 ou 1000, au lieu du fichier de réglages\n"
              "  --address N      adresse CAN du convertisseur (0 à 255), au lieu du fichier\n"
              "                   de réglages\n"
              "  --help, --version\n"
              "\n"
              "Le convertisseur est mis en mode réglage pour les transferts, puis remis à\n"
              "l'arrêt ; la trame \"control\" part toutes les 20 ms pendant toute la commande.\n"
              "\n"
              "Codes de sortie :\n"
              "  0  terminé\n"
              "  1  différences entre le fichier et le convertisseur\n"
              "  2  ligne de commande incorrecte (rien n'a été envoyé)\n"
              "  3  aucune interface CAN\n"
              "  4  aucun convertisseur ne répond\n"
              "  5  refusé par le convertisseur\n"
              "  6  fichier refusé ou non écrit\n"
              "  7  la ligne du journal --log n'a pas pu être écrite\n"
              "  8  interrompu (Ctrl+C) ou écriture non confirmée\n");
}
