/*
 * Maps each converter alarm code to its kind and to an operator-facing description and action,
 * from one static table that every lookup scans in order. The table stores the French source
 * texts, marked with QT_TRANSLATE_NOOP under the "AlarmCatalogue" context so translation tools
 * extract them. The texts are translated only when a lookup asks for them, through
 * QCoreApplication::translate with the same context, so each result follows whatever translator is
 * installed at that moment. alarmToolTip builds on alarmText, and alarmCodes reads the same table,
 * so adding, removing or reordering an entry changes all three results together.
 */
#include "control/alarmcatalogue.h"

#include <QCoreApplication>

namespace {

// One table row. The pointers refer to string literals, so the table lives for the whole program
// and needs no construction at run time.
struct Entry
{
    // Compared exactly and case-sensitively with the code string the callers pass. alarmText stops
    // at the first match, so a code written twice in the table could only ever yield its first
    // row.
    const char* code;
    // Decides which list alarmCodes puts the code in. No row uses AlarmKind::None, which only
    // marks an unknown code.
    AlarmKind kind;
    // Untranslated source text. It must stay exactly as marked, because translate looks it up by
    // this text in the "AlarmCatalogue" context. Editing it without updating the translation files
    // makes the interface fall back to the French text.
    const char* description;
    // Source text of what the operator should do, translated like the description. alarmToolTip
    // puts it after "Que faire :".
    const char* action;
};

// The labels of the "errors" and "warnings" frames, in the catalogue's bit order.
const Entry kEntries[] = {
    {"u12VMin", AlarmKind::Critical,
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Tension d'alimentation 12 V trop basse."),
     QT_TRANSLATE_NOOP("AlarmCatalogue",
                       "Vérifier l'alimentation auxiliaire 12 V et son câblage, puis réarmer.")},
    {"u12VMax", AlarmKind::Critical,
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Tension d'alimentation 12 V trop haute."),
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Vérifier l'alimentation auxiliaire 12 V, puis réarmer.")},
    {"uHighMaxCritical", AlarmKind::Critical,
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Tension côté haut au-delà de la limite critique."),
     QT_TRANSLATE_NOOP(
         "AlarmCatalogue",
         "Couper la source côté haut, vérifier la tension et les consignes, puis réarmer.")},
    {"uLowMaxCritical", AlarmKind::Critical,
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Tension côté bas au-delà de la limite critique."),
     QT_TRANSLATE_NOOP(
         "AlarmCatalogue",
         "Couper la source côté bas, vérifier la tension et les consignes, puis réarmer.")},
    {"iLowMaxCritical", AlarmKind::Critical,
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Courant côté bas au-delà de la limite critique."),
     QT_TRANSLATE_NOOP(
         "AlarmCatalogue",
         "Vérifier la charge et le câblage côté bas (court-circuit ?), puis réarmer.")},
    {"iHighMaxCritical", AlarmKind::Critical,
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Courant côté haut au-delà de la limite critique."),
     QT_TRANSLATE_NOOP(
         "AlarmCatalogue",
         "Vérifier la charge et le câblage côté haut (court-circuit ?), puis réarmer.")},
    {"internalError", AlarmKind::Critical,
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Erreur interne du logiciel du convertisseur."),
     QT_TRANSLATE_NOOP(
         "AlarmCatalogue",
         "Réarmer ; si l'erreur revient, noter l'heure et contacter le service Brelvik.")},
    {"hwPwmTripZoneTrigged", AlarmKind::Critical,
     QT_TRANSLATE_NOOP("AlarmCatalogue",
                       "Protection matérielle du découpage déclenchée (surintensité rapide)."),
     QT_TRANSLATE_NOOP("AlarmCatalogue",
                       "Vérifier les câbles de puissance et la charge, puis réarmer.")},
    {"powerDownTimedOut", AlarmKind::Critical,
     QT_TRANSLATE_NOOP("AlarmCatalogue", "L'arrêt n'a pas abouti dans le délai prévu."),
     QT_TRANSLATE_NOOP("AlarmCatalogue",
                       "Réarmer ; si l'erreur revient, contacter le service Brelvik.")},
    {"powerUpTimedOut", AlarmKind::Critical,
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Le démarrage n'a pas abouti dans le délai prévu."),
     QT_TRANSLATE_NOOP("AlarmCatalogue",
                       "Vérifier les tensions d'entrée et de sortie, puis réarmer et redémarrer.")},
    {"slowErrorPowerDownTimedOut", AlarmKind::Critical,
     QT_TRANSLATE_NOOP("AlarmCatalogue",
                       "L'arrêt sur défaut lent n'a pas abouti dans le délai prévu."),
     QT_TRANSLATE_NOOP("AlarmCatalogue",
                       "Réarmer ; si l'erreur revient, contacter le service Brelvik.")},
    {"unknownCtrlLoopMainMode", AlarmKind::Critical,
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Mode de régulation demandé inconnu du convertisseur."),
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Choisir Buck ou Boost, puis réarmer.")},
    {"unknownCtrlLoopSubMode", AlarmKind::Critical,
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Sous-mode de régulation inconnu du convertisseur."),
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Choisir un autre type de régulation, puis réarmer.")},
    {"unknownCtrlLoopType", AlarmKind::Critical,
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Type de régulation demandé inconnu du convertisseur."),
     QT_TRANSLATE_NOOP("AlarmCatalogue",
                       "Choisir un type de régulation de la liste, puis réarmer.")},
    {"ctrlLoopRefUpdateFctNotSet", AlarmKind::Critical,
     QT_TRANSLATE_NOOP("AlarmCatalogue", "La boucle de régulation n'est pas configurée."),
     QT_TRANSLATE_NOOP("AlarmCatalogue",
                       "Choisir le mode et le type de régulation, puis réarmer.")},
    {"limitConfigErrorWhileRunning", AlarmKind::Critical,
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Configuration des limites modifiée pendant la marche."),
     QT_TRANSLATE_NOOP(
         "AlarmCatalogue",
         "Arrêter le convertisseur, vérifier les paramètres de limites, puis réarmer.")},
    {"fansStatusDefault", AlarmKind::Critical,
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Défaut des ventilateurs."),
     QT_TRANSLATE_NOOP(
         "AlarmCatalogue",
         "Vérifier que les ventilateurs tournent et ne sont pas obstrués, puis réarmer.")},
    {"parameters", AlarmKind::Critical,
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Paramètres du convertisseur invalides."),
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Relire les paramètres, corriger ou réimporter un fichier "
                                         "valide, sauvegarder, puis réarmer.")},
    {"hvilError", AlarmKind::Critical,
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Boucle de sécurité haute tension (HVIL) ouverte."),
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Vérifier que tous les connecteurs haute tension sont en "
                                         "place et verrouillés, puis réarmer.")},
    {"UV9V", AlarmKind::Critical,
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Alimentation interne 9 V trop basse."),
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Vérifier l'alimentation auxiliaire ; si l'erreur "
                                         "revient, contacter le service Brelvik.")},
    {"UV6_5V", AlarmKind::Critical,
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Alimentation interne 6,5 V trop basse."),
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Vérifier l'alimentation auxiliaire ; si l'erreur "
                                         "revient, contacter le service Brelvik.")},
    {"UV12V_Ht2", AlarmKind::Critical,
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Alimentation 12 V de la seconde carte trop basse."),
     QT_TRANSLATE_NOOP("AlarmCatalogue",
                       "Vérifier l'alimentation de la seconde carte de puissance, puis réarmer.")},
    {"powerMap", AlarmKind::Critical,
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Table de puissance du convertisseur invalide."),
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Contacter le service Brelvik.")},
    {"uHighMin", AlarmKind::Operating,
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Tension côté haut sous le minimum de fonctionnement."),
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Vérifier la source côté haut.")},
    {"uHighMax", AlarmKind::Operating,
     QT_TRANSLATE_NOOP("AlarmCatalogue",
                       "Tension côté haut au-dessus du maximum de fonctionnement."),
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Vérifier la source et la consigne côté haut.")},
    {"uLowMin", AlarmKind::Operating,
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Tension côté bas sous le minimum de fonctionnement."),
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Vérifier la source côté bas.")},
    {"uLowMax", AlarmKind::Operating,
     QT_TRANSLATE_NOOP("AlarmCatalogue",
                       "Tension côté bas au-dessus du maximum de fonctionnement."),
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Vérifier la source et la consigne côté bas.")},
    {"iHighMax", AlarmKind::Operating,
     QT_TRANSLATE_NOOP("AlarmCatalogue",
                       "Courant côté haut au-dessus du maximum de fonctionnement."),
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Réduire la consigne ou la charge côté haut.")},
    {"iLowMax", AlarmKind::Operating,
     QT_TRANSLATE_NOOP("AlarmCatalogue",
                       "Courant côté bas au-dessus du maximum de fonctionnement."),
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Réduire la consigne ou la charge côté bas.")},
    {"outTempCritMin", AlarmKind::Operating,
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Température de sortie du refroidissement trop basse."),
     QT_TRANSLATE_NOOP("AlarmCatalogue",
                       "Attendre que le liquide de refroidissement se réchauffe.")},
    {"outTempCritMax", AlarmKind::Operating,
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Température de sortie du refroidissement trop haute."),
     QT_TRANSLATE_NOOP("AlarmCatalogue",
                       "Arrêter, vérifier le débit et la température du refroidissement.")},
    {"inTempCritMin", AlarmKind::Operating,
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Température d'entrée du refroidissement trop basse."),
     QT_TRANSLATE_NOOP("AlarmCatalogue",
                       "Attendre que le liquide de refroidissement se réchauffe.")},
    {"inTempCritMax", AlarmKind::Operating,
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Température d'entrée du refroidissement trop haute."),
     QT_TRANSLATE_NOOP("AlarmCatalogue",
                       "Arrêter, vérifier le débit et la température du refroidissement.")},
    {"comIsLost", AlarmKind::Operating,
     QT_TRANSLATE_NOOP("AlarmCatalogue",
                       "Le convertisseur ne reçoit plus les commandes du programme."),
     QT_TRANSLATE_NOOP(
         "AlarmCatalogue",
         "Vérifier l'interface et le câble CAN ; une fois la communication revenue, réarmer.")},
    {"dplibModuleForbiddenConnectionEvent", AlarmKind::Operating,
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Connexion interdite détectée entre modules."),
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Vérifier le câblage entre les modules, puis réarmer.")},
    {"controlLoopNotSet", AlarmKind::Operating,
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Aucune boucle de régulation n'est choisie."),
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Choisir le mode et le type de régulation.")},
    {"controlLoopNotSupported", AlarmKind::Operating,
     QT_TRANSLATE_NOOP("AlarmCatalogue",
                       "Boucle de régulation non prise en charge par ce convertisseur."),
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Choisir un autre type de régulation.")},
    {"powerLimitReached", AlarmKind::Operating,
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Limite de puissance atteinte."),
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Réduire la consigne ou la charge.")},
    {"outTemp2CritMin", AlarmKind::Operating,
     QT_TRANSLATE_NOOP("AlarmCatalogue",
                       "Température de sortie du refroidissement de la seconde carte trop basse."),
     QT_TRANSLATE_NOOP("AlarmCatalogue",
                       "Attendre que le liquide de refroidissement se réchauffe.")},
    {"outTemp2CritMax", AlarmKind::Operating,
     QT_TRANSLATE_NOOP("AlarmCatalogue",
                       "Température de sortie du refroidissement de la seconde carte trop haute."),
     QT_TRANSLATE_NOOP("AlarmCatalogue",
                       "Arrêter, vérifier le refroidissement de la seconde carte.")},
    {"inTemp2CritMin", AlarmKind::Operating,
     QT_TRANSLATE_NOOP("AlarmCatalogue",
                       "Température d'entrée du refroidissement de la seconde carte trop basse."),
     QT_TRANSLATE_NOOP("AlarmCatalogue",
                       "Attendre que le liquide de refroidissement se réchauffe.")},
    {"inTemp2CritMax", AlarmKind::Operating,
     QT_TRANSLATE_NOOP("AlarmCatalogue",
                       "Température d'entrée du refroidissement de la seconde carte trop haute."),
     QT_TRANSLATE_NOOP("AlarmCatalogue",
                       "Arrêter, vérifier le refroidissement de la seconde carte.")},
    {"temperatureDeltaCritMax", AlarmKind::Operating,
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Écart de température entre entrée et sortie trop grand."),
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Vérifier le débit du refroidissement.")},
    {"illegalModeChangeReq", AlarmKind::Operating,
     QT_TRANSLATE_NOOP("AlarmCatalogue",
                       "Changement de mode demandé dans un état qui ne le permet pas."),
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Arrêter le convertisseur avant de changer de mode.")},
    {"highInTempWarning", AlarmKind::Warning,
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Température d'entrée du refroidissement élevée."),
     QT_TRANSLATE_NOOP("AlarmCatalogue",
                       "Surveiller le refroidissement ; réduire la charge si elle monte encore.")},
    {"highOutTempWarning", AlarmKind::Warning,
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Température de sortie du refroidissement élevée."),
     QT_TRANSLATE_NOOP("AlarmCatalogue",
                       "Surveiller le refroidissement ; réduire la charge si elle monte encore.")},
    {"sptUnreachTooLow", AlarmKind::Warning,
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Consigne inatteignable : trop basse."),
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Augmenter la consigne ou vérifier les tensions.")},
    {"sptUnreachTooHigh", AlarmKind::Warning,
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Consigne inatteignable : trop haute."),
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Réduire la consigne ou vérifier les tensions.")},
    {"u12vShuttingDown", AlarmKind::Warning,
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Alimentation 12 V en cours de coupure."),
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Vérifier l'alimentation auxiliaire 12 V.")},
    {"highTemperatureDelta", AlarmKind::Warning,
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Écart de température entre entrée et sortie élevé."),
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Vérifier le débit du refroidissement.")},
    {"highInTemp2Warning", AlarmKind::Warning,
     QT_TRANSLATE_NOOP("AlarmCatalogue",
                       "Température d'entrée du refroidissement de la seconde carte élevée."),
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Surveiller le refroidissement de la seconde carte.")},
    {"highOutTemp2Warning", AlarmKind::Warning,
     QT_TRANSLATE_NOOP("AlarmCatalogue",
                       "Température de sortie du refroidissement de la seconde carte élevée."),
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Surveiller le refroidissement de la seconde carte.")},
    {"onlyOnePowBoardActive", AlarmKind::Warning,
     QT_TRANSLATE_NOOP("AlarmCatalogue", "Une seule carte de puissance est active."),
     QT_TRANSLATE_NOOP(
         "AlarmCatalogue",
         "Vérifier la seconde carte de puissance ; la puissance disponible est réduite.")},
    {"regModeChangeNotAllowed", AlarmKind::Warning,
     QT_TRANSLATE_NOOP("AlarmCatalogue",
                       "Changement de mode de régulation refusé dans l'état actuel."),
     QT_TRANSLATE_NOOP("AlarmCatalogue",
                       "Arrêter le convertisseur avant de changer de mode de régulation.")},
    {"regTypeChangeNotAllowed", AlarmKind::Warning,
     QT_TRANSLATE_NOOP("AlarmCatalogue",
                       "Changement de type de régulation refusé dans l'état actuel."),
     QT_TRANSLATE_NOOP("AlarmCatalogue",
                       "Arrêter le convertisseur avant de changer de type de régulation.")},
};

} // namespace

// Linear scan of the table: the first row whose code equals the argument yields its kind and both
// translated texts. Because every lookup scans from the first row, a call costs at most one
// comparison per table row.
AlarmText alarmText(const QString& code)
{
    // Walks the rows in table order, the same order that alarmCodes reports.
    for (const Entry& e : kEntries) {
        // The QString is compared with the Latin-1 view of the row's code without building a
        // temporary QString. The codes in the table are plain ASCII, so Latin-1 reads them
        // unchanged.
        if (code == QLatin1String(e.code)) {
            // The context must match the one used by QT_TRANSLATE_NOOP in the table, or no
            // translation is found and the French source text comes back unchanged.
            return {e.kind, QCoreApplication::translate("AlarmCatalogue", e.description),
                    QCoreApplication::translate("AlarmCatalogue", e.action)};
        }
    }
    // Reached for an unknown, misspelled or empty code. The value-initialised AlarmText has kind
    // None and empty description and action, which is how callers, alarmToolTip among them, tell
    // an unknown code apart.
    return {};
}

// Keeps the table order. For example, Warning yields "highInTempWarning" first and
// "regTypeChangeNotAllowed" last. None yields an empty list, since no row has that kind.
QStringList alarmCodes(AlarmKind kind)
{
    // Starts empty and stays empty when no row matches the requested kind.
    QStringList codes;
    // A single pass over the whole table. Rows of one kind are gathered wherever they sit, though
    // here each kind occupies one contiguous run of rows.
    for (const Entry& e : kEntries) {
        // Codes are copied untranslated: they are identifiers, not interface text.
        if (e.kind == kind)
            codes << QLatin1String(e.code);
    }
    // Returned by value. QStringList is implicitly shared, so returning it is cheap.
    return codes;
}

// Builds the two-line hover text for an alarm list entry, or an empty string so the caller can
// hide any tooltip.
QString alarmToolTip(const QString& code)
{
    // Performs the same linear search as a direct alarmText call, including the translation of
    // both texts.
    const AlarmText text = alarmText(code);
    // An empty description is the unknown-code marker. Every row in the table has a non-empty
    // description, so this is equivalent to checking for kind None.
    if (text.description.isEmpty())
        return QString();
    // The template is itself translatable, so a translator may reorder %1, %2 and %3. The
    // three-argument arg fills them in one pass, so a "%" inside a description is never taken for
    // a placeholder. For example, "hvilError" gives "hvilError : Boucle de sécurité haute tension
    // (HVIL) ouverte." followed by a line starting "Que faire : Vérifier que tous les
    // connecteurs…".
    return QCoreApplication::translate("AlarmCatalogue", "%1 : %2\nQue faire : %3")
        .arg(code, text.description, text.action);
}
