<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>AddressWindow</name>
    <message>
        <source>Adresse CAN</source>
        <translation>CAN address</translation>
    </message>
    <message>
        <source>Entrer l&apos;adresse CAN</source>
        <translation>Enter the CAN address</translation>
    </message>
</context>
<context>
    <name>AlarmCatalogue</name>
    <message>
        <source>Tension d&apos;alimentation 12 V trop basse.</source>
        <translation>12 V supply voltage too low.</translation>
    </message>
    <message>
        <source>Vérifier l&apos;alimentation auxiliaire 12 V et son câblage, puis réarmer.</source>
        <translation>Check the 12 V auxiliary supply and its wiring, then reset.</translation>
    </message>
    <message>
        <source>Tension d&apos;alimentation 12 V trop haute.</source>
        <translation>12 V supply voltage too high.</translation>
    </message>
    <message>
        <source>Vérifier l&apos;alimentation auxiliaire 12 V, puis réarmer.</source>
        <translation>Check the 12 V auxiliary supply, then reset.</translation>
    </message>
    <message>
        <source>Tension côté haut au-delà de la limite critique.</source>
        <translation>High-side voltage above the critical limit.</translation>
    </message>
    <message>
        <source>Couper la source côté haut, vérifier la tension et les consignes, puis réarmer.</source>
        <translation>Switch off the high-side source, check the voltage and setpoints, then reset.</translation>
    </message>
    <message>
        <source>Tension côté bas au-delà de la limite critique.</source>
        <translation>Low-side voltage above the critical limit.</translation>
    </message>
    <message>
        <source>Couper la source côté bas, vérifier la tension et les consignes, puis réarmer.</source>
        <translation>Switch off the low-side source, check the voltage and setpoints, then reset.</translation>
    </message>
    <message>
        <source>Courant côté bas au-delà de la limite critique.</source>
        <translation>Low-side current above the critical limit.</translation>
    </message>
    <message>
        <source>Vérifier la charge et le câblage côté bas (court-circuit ?), puis réarmer.</source>
        <translation>Check the low-side load and wiring (short circuit?), then reset.</translation>
    </message>
    <message>
        <source>Courant côté haut au-delà de la limite critique.</source>
        <translation>High-side current above the critical limit.</translation>
    </message>
    <message>
        <source>Vérifier la charge et le câblage côté haut (court-circuit ?), puis réarmer.</source>
        <translation>Check the high-side load and wiring (short circuit?), then reset.</translation>
    </message>
    <message>
        <source>Erreur interne du logiciel du convertisseur.</source>
        <translation>Internal error of the converter&apos;s software.</translation>
    </message>
    <message>
        <source>Réarmer ; si l&apos;erreur revient, noter l&apos;heure et contacter le service Brelvik.</source>
        <translation>Reset; if it comes back, note the time and contact Brelvik service.</translation>
    </message>
    <message>
        <source>Protection matérielle du découpage déclenchée (surintensité rapide).</source>
        <translation>Hardware PWM protection tripped (fast overcurrent).</translation>
    </message>
    <message>
        <source>Vérifier les câbles de puissance et la charge, puis réarmer.</source>
        <translation>Check the power cables and the load, then reset.</translation>
    </message>
    <message>
        <source>L&apos;arrêt n&apos;a pas abouti dans le délai prévu.</source>
        <translation>Power-down did not complete in time.</translation>
    </message>
    <message>
        <source>Réarmer ; si l&apos;erreur revient, contacter le service Brelvik.</source>
        <translation>Reset; if it comes back, contact Brelvik service.</translation>
    </message>
    <message>
        <source>Le démarrage n&apos;a pas abouti dans le délai prévu.</source>
        <translation>Power-up did not complete in time.</translation>
    </message>
    <message>
        <source>Vérifier les tensions d&apos;entrée et de sortie, puis réarmer et redémarrer.</source>
        <translation>Check input and output voltages, then reset and start again.</translation>
    </message>
    <message>
        <source>L&apos;arrêt sur défaut lent n&apos;a pas abouti dans le délai prévu.</source>
        <translation>Power-down after a slow fault did not complete in time.</translation>
    </message>
    <message>
        <source>Mode de régulation demandé inconnu du convertisseur.</source>
        <translation>Requested regulation mode unknown to the converter.</translation>
    </message>
    <message>
        <source>Choisir Buck ou Boost, puis réarmer.</source>
        <translation>Choose Buck or Boost, then reset.</translation>
    </message>
    <message>
        <source>Sous-mode de régulation inconnu du convertisseur.</source>
        <translation>Regulation sub-mode unknown to the converter.</translation>
    </message>
    <message>
        <source>Choisir un autre type de régulation, puis réarmer.</source>
        <translation>Choose another regulation type, then reset.</translation>
    </message>
    <message>
        <source>Type de régulation demandé inconnu du convertisseur.</source>
        <translation>Requested regulation type unknown to the converter.</translation>
    </message>
    <message>
        <source>Choisir un type de régulation de la liste, puis réarmer.</source>
        <translation>Choose a regulation type from the list, then reset.</translation>
    </message>
    <message>
        <source>La boucle de régulation n&apos;est pas configurée.</source>
        <translation>The regulation loop is not configured.</translation>
    </message>
    <message>
        <source>Choisir le mode et le type de régulation, puis réarmer.</source>
        <translation>Choose the regulation mode and type, then reset.</translation>
    </message>
    <message>
        <source>Configuration des limites modifiée pendant la marche.</source>
        <translation>Limit configuration changed while running.</translation>
    </message>
    <message>
        <source>Arrêter le convertisseur, vérifier les paramètres de limites, puis réarmer.</source>
        <translation>Stop the converter, check the limit parameters, then reset.</translation>
    </message>
    <message>
        <source>Défaut des ventilateurs.</source>
        <translation>Fan fault.</translation>
    </message>
    <message>
        <source>Vérifier que les ventilateurs tournent et ne sont pas obstrués, puis réarmer.</source>
        <translation>Check that the fans run and are not blocked, then reset.</translation>
    </message>
    <message>
        <source>Paramètres du convertisseur invalides.</source>
        <translation>The converter&apos;s parameters are invalid.</translation>
    </message>
    <message>
        <source>Relire les paramètres, corriger ou réimporter un fichier valide, sauvegarder, puis réarmer.</source>
        <translation>Read the parameters, correct them or import a valid file, save, then reset.</translation>
    </message>
    <message>
        <source>Boucle de sécurité haute tension (HVIL) ouverte.</source>
        <translation>High-voltage interlock loop (HVIL) open.</translation>
    </message>
    <message>
        <source>Vérifier que tous les connecteurs haute tension sont en place et verrouillés, puis réarmer.</source>
        <translation>Check that every high-voltage connector is in place and locked, then reset.</translation>
    </message>
    <message>
        <source>Alimentation interne 9 V trop basse.</source>
        <translation>Internal 9 V supply too low.</translation>
    </message>
    <message>
        <source>Vérifier l&apos;alimentation auxiliaire ; si l&apos;erreur revient, contacter le service Brelvik.</source>
        <translation>Check the auxiliary supply; if it comes back, contact Brelvik service.</translation>
    </message>
    <message>
        <source>Alimentation interne 6,5 V trop basse.</source>
        <translation>Internal 6.5 V supply too low.</translation>
    </message>
    <message>
        <source>Alimentation 12 V de la seconde carte trop basse.</source>
        <translation>12 V supply of the second board too low.</translation>
    </message>
    <message>
        <source>Vérifier l&apos;alimentation de la seconde carte de puissance, puis réarmer.</source>
        <translation>Check the second power board&apos;s supply, then reset.</translation>
    </message>
    <message>
        <source>Table de puissance du convertisseur invalide.</source>
        <translation>The converter&apos;s power map is invalid.</translation>
    </message>
    <message>
        <source>Contacter le service Brelvik.</source>
        <translation>Contact Brelvik service.</translation>
    </message>
    <message>
        <source>Tension côté haut sous le minimum de fonctionnement.</source>
        <translation>High-side voltage below the operating minimum.</translation>
    </message>
    <message>
        <source>Vérifier la source côté haut.</source>
        <translation>Check the high-side source.</translation>
    </message>
    <message>
        <source>Tension côté haut au-dessus du maximum de fonctionnement.</source>
        <translation>High-side voltage above the operating maximum.</translation>
    </message>
    <message>
        <source>Vérifier la source et la consigne côté haut.</source>
        <translation>Check the high-side source and setpoint.</translation>
    </message>
    <message>
        <source>Tension côté bas sous le minimum de fonctionnement.</source>
        <translation>Low-side voltage below the operating minimum.</translation>
    </message>
    <message>
        <source>Vérifier la source côté bas.</source>
        <translation>Check the low-side source.</translation>
    </message>
    <message>
        <source>Tension côté bas au-dessus du maximum de fonctionnement.</source>
        <translation>Low-side voltage above the operating maximum.</translation>
    </message>
    <message>
        <source>Vérifier la source et la consigne côté bas.</source>
        <translation>Check the low-side source and setpoint.</translation>
    </message>
    <message>
        <source>Courant côté haut au-dessus du maximum de fonctionnement.</source>
        <translation>High-side current above the operating maximum.</translation>
    </message>
    <message>
        <source>Réduire la consigne ou la charge côté haut.</source>
        <translation>Lower the setpoint or the high-side load.</translation>
    </message>
    <message>
        <source>Courant côté bas au-dessus du maximum de fonctionnement.</source>
        <translation>Low-side current above the operating maximum.</translation>
    </message>
    <message>
        <source>Réduire la consigne ou la charge côté bas.</source>
        <translation>Lower the setpoint or the low-side load.</translation>
    </message>
    <message>
        <source>Température de sortie du refroidissement trop basse.</source>
        <translation>Coolant outlet temperature too low.</translation>
    </message>
    <message>
        <source>Attendre que le liquide de refroidissement se réchauffe.</source>
        <translation>Wait for the coolant to warm up.</translation>
    </message>
    <message>
        <source>Température de sortie du refroidissement trop haute.</source>
        <translation>Coolant outlet temperature too high.</translation>
    </message>
    <message>
        <source>Arrêter, vérifier le débit et la température du refroidissement.</source>
        <translation>Stop, check the coolant flow and temperature.</translation>
    </message>
    <message>
        <source>Température d&apos;entrée du refroidissement trop basse.</source>
        <translation>Coolant inlet temperature too low.</translation>
    </message>
    <message>
        <source>Température d&apos;entrée du refroidissement trop haute.</source>
        <translation>Coolant inlet temperature too high.</translation>
    </message>
    <message>
        <source>Le convertisseur ne reçoit plus les commandes du programme.</source>
        <translation>The converter no longer receives the program&apos;s commands.</translation>
    </message>
    <message>
        <source>Vérifier l&apos;interface et le câble CAN ; une fois la communication revenue, réarmer.</source>
        <translation>Check the CAN interface and cable; once communication is back, reset.</translation>
    </message>
    <message>
        <source>Connexion interdite détectée entre modules.</source>
        <translation>Forbidden connection between modules detected.</translation>
    </message>
    <message>
        <source>Vérifier le câblage entre les modules, puis réarmer.</source>
        <translation>Check the wiring between modules, then reset.</translation>
    </message>
    <message>
        <source>Aucune boucle de régulation n&apos;est choisie.</source>
        <translation>No regulation loop is chosen.</translation>
    </message>
    <message>
        <source>Choisir le mode et le type de régulation.</source>
        <translation>Choose the regulation mode and type.</translation>
    </message>
    <message>
        <source>Boucle de régulation non prise en charge par ce convertisseur.</source>
        <translation>Regulation loop not supported by this converter.</translation>
    </message>
    <message>
        <source>Choisir un autre type de régulation.</source>
        <translation>Choose another regulation type.</translation>
    </message>
    <message>
        <source>Limite de puissance atteinte.</source>
        <translation>Power limit reached.</translation>
    </message>
    <message>
        <source>Réduire la consigne ou la charge.</source>
        <translation>Lower the setpoint or the load.</translation>
    </message>
    <message>
        <source>Température de sortie du refroidissement de la seconde carte trop basse.</source>
        <translation>Second board&apos;s coolant outlet temperature too low.</translation>
    </message>
    <message>
        <source>Température de sortie du refroidissement de la seconde carte trop haute.</source>
        <translation>Second board&apos;s coolant outlet temperature too high.</translation>
    </message>
    <message>
        <source>Arrêter, vérifier le refroidissement de la seconde carte.</source>
        <translation>Stop, check the second board&apos;s cooling.</translation>
    </message>
    <message>
        <source>Température d&apos;entrée du refroidissement de la seconde carte trop basse.</source>
        <translation>Second board&apos;s coolant inlet temperature too low.</translation>
    </message>
    <message>
        <source>Température d&apos;entrée du refroidissement de la seconde carte trop haute.</source>
        <translation>Second board&apos;s coolant inlet temperature too high.</translation>
    </message>
    <message>
        <source>Écart de température entre entrée et sortie trop grand.</source>
        <translation>Temperature difference between inlet and outlet too large.</translation>
    </message>
    <message>
        <source>Vérifier le débit du refroidissement.</source>
        <translation>Check the coolant flow.</translation>
    </message>
    <message>
        <source>Changement de mode demandé dans un état qui ne le permet pas.</source>
        <translation>Mode change requested in a state that does not allow it.</translation>
    </message>
    <message>
        <source>Arrêter le convertisseur avant de changer de mode.</source>
        <translation>Stop the converter before changing the mode.</translation>
    </message>
    <message>
        <source>Température d&apos;entrée du refroidissement élevée.</source>
        <translation>Coolant inlet temperature high.</translation>
    </message>
    <message>
        <source>Surveiller le refroidissement ; réduire la charge si elle monte encore.</source>
        <translation>Watch the cooling; lower the load if it keeps rising.</translation>
    </message>
    <message>
        <source>Température de sortie du refroidissement élevée.</source>
        <translation>Coolant outlet temperature high.</translation>
    </message>
    <message>
        <source>Consigne inatteignable : trop basse.</source>
        <translation>Setpoint cannot be reached: too low.</translation>
    </message>
    <message>
        <source>Augmenter la consigne ou vérifier les tensions.</source>
        <translation>Raise the setpoint or check the voltages.</translation>
    </message>
    <message>
        <source>Consigne inatteignable : trop haute.</source>
        <translation>Setpoint cannot be reached: too high.</translation>
    </message>
    <message>
        <source>Réduire la consigne ou vérifier les tensions.</source>
        <translation>Lower the setpoint or check the voltages.</translation>
    </message>
    <message>
        <source>Alimentation 12 V en cours de coupure.</source>
        <translation>12 V supply shutting down.</translation>
    </message>
    <message>
        <source>Vérifier l&apos;alimentation auxiliaire 12 V.</source>
        <translation>Check the 12 V auxiliary supply.</translation>
    </message>
    <message>
        <source>Écart de température entre entrée et sortie élevé.</source>
        <translation>Temperature difference between inlet and outlet high.</translation>
    </message>
    <message>
        <source>Température d&apos;entrée du refroidissement de la seconde carte élevée.</source>
        <translation>Second board&apos;s coolant inlet temperature high.</translation>
    </message>
    <message>
        <source>Surveiller le refroidissement de la seconde carte.</source>
        <translation>Watch the second board&apos;s cooling.</translation>
    </message>
    <message>
        <source>Température de sortie du refroidissement de la seconde carte élevée.</source>
        <translation>Second board&apos;s coolant outlet temperature high.</translation>
    </message>
    <message>
        <source>Une seule carte de puissance est active.</source>
        <translation>Only one power board is active.</translation>
    </message>
    <message>
        <source>Vérifier la seconde carte de puissance ; la puissance disponible est réduite.</source>
        <translation>Check the second power board; the available power is reduced.</translation>
    </message>
    <message>
        <source>Changement de mode de régulation refusé dans l&apos;état actuel.</source>
        <translation>Regulation mode change refused in the current state.</translation>
    </message>
    <message>
        <source>Arrêter le convertisseur avant de changer de mode de régulation.</source>
        <translation>Stop the converter before changing the regulation mode.</translation>
    </message>
    <message>
        <source>Changement de type de régulation refusé dans l&apos;état actuel.</source>
        <translation>Regulation type change refused in the current state.</translation>
    </message>
    <message>
        <source>Arrêter le convertisseur avant de changer de type de régulation.</source>
        <translation>Stop the converter before changing the regulation type.</translation>
    </message>
    <message>
        <source>%1 : %2
Que faire : %3</source>
        <translation>%1: %2
What to do: %3</translation>
    </message>
</context>
<context>
    <name>BitfieldWidget</name>
    <message>
        <source>Champs</source>
        <translation>Fields</translation>
    </message>
</context>
<context>
    <name>BitrateSelectionWindow</name>
    <message>
        <source>Dialog</source>
        <translation>CAN bitrate</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align=&quot;center&quot;&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;Sélection du bitrate&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align=&quot;center&quot;&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;Bitrate selection&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
</context>
<context>
    <name>CalibrationController</name>
    <message>
        <source>Attention</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Le convertisseur n&apos;est pas passé en mode maintenance. La calibration ne peut pas continuer.</source>
        <translation>The converter did not enter maintenance mode. The calibration cannot continue.</translation>
    </message>
    <message>
        <source>Le convertisseur étant en marche, la calibration ne peut pas être exécutée.</source>
        <translation>The converter is running, so the calibration cannot be carried out.</translation>
    </message>
    <message>
        <source>Erreur</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Une erreur est apparue lors de la procédure de récupération des paramètres. &lt;br/&gt;Abandon</source>
        <translation>An error occurred while reading the parameters. &lt;br/&gt;Aborted</translation>
    </message>
    <message>
        <source>Les deux mesures donnent la même lecture interne du convertisseur : aucun gain ne peut en être calculé.
Veuillez amener le convertisseur à un second point de mesure distinct du premier.</source>
        <translation>Both measurements give the same internal reading of the converter: no gain can be computed from them.
Please bring the converter to a second measurement point, distinct from the first.</translation>
    </message>
    <message>
        <source>Les valeurs de la seconde mesure donnent un gain ou un offset hors des limites du convertisseur.
Veuillez vérifier la valeur réelle saisie et recommencer la seconde mesure.</source>
        <translation>The values of the second measurement give a gain or an offset outside the converter&apos;s limits.
Please check the true value entered and repeat the second measurement.</translation>
    </message>
    <message>
        <source>Le convertisseur étant en marche, la calibration ne peut pas se terminer.</source>
        <translation>The converter is running, so the calibration cannot be finished.</translation>
    </message>
    <message>
        <source>Informations</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>La procédure de calibration s&apos;est correctement déroulée.</source>
        <translation>The calibration completed successfully.</translation>
    </message>
    <message>
        <source>Une erreur s&apos;est produite lors de l&apos;envoi ou la sauvegarde des paramètres.
Abandon</source>
        <translation>An error occurred while sending or saving the parameters.
Aborted</translation>
    </message>
    <message>
        <source>Le mode boucle ouverte n&apos;a pas pu être désactivé : il reste activé dans le convertisseur (PAR_PARAM_OPENLOOP_ENABLED = 1). Arrêtez le convertisseur puis cliquez sur &quot;Annuler&quot; pour le désactiver.</source>
        <translation>The open loop could not be disabled: it stays enabled in the converter (PAR_PARAM_OPENLOOP_ENABLED = 1). Stop the converter, then click &quot;Annuler&quot; to disable it.</translation>
    </message>
    <message>
        <source>Le mode de régulation du convertisseur (Buck ou Boost) n&apos;est pas connu : la calibration d&apos;un courant ne peut pas commencer.</source>
        <translation>The converter&apos;s regulation mode (Buck or Boost) is not known: a current calibration cannot start.</translation>
    </message>
    <message>
        <source>Les deux valeurs réelles saisies sont égales : la mesure ne lirait plus qu&apos;une seule valeur.
Veuillez vérifier les valeurs réelles saisies et recommencer la seconde mesure.</source>
        <translation>Both true values entered are equal: the measurement would read a single value only.
Please check the true values entered and take the second measurement again.</translation>
    </message>
    <message>
        <source>Les valeurs réelles saisies varient dans le sens inverse des lectures du convertisseur (points inversés ou signe erroné).
Veuillez vérifier les valeurs réelles saisies et recommencer la seconde mesure.</source>
        <translation>The true values entered change in the opposite direction to the converter&apos;s readings (points swapped or wrong sign).
Please check the true values entered and take the second measurement again.</translation>
    </message>
    <message>
        <source>Les valeurs réelles saisies donnent un gain plus de quatre fois différent du gain actuel de la mesure.
Veuillez vérifier les valeurs réelles saisies et recommencer la seconde mesure.</source>
        <translation>The true values entered give a gain more than four times different from the measurement&apos;s present gain.
Please check the true values entered and take the second measurement again.</translation>
    </message>
    <message>
        <source>Les valeurs réelles saisies déplacent l&apos;offset de la mesure de plus de la moitié de la plus grande valeur réelle.
Veuillez vérifier les valeurs réelles saisies et recommencer la seconde mesure.</source>
        <translation>The true values entered move the measurement&apos;s offset by more than half the larger true value.
Please check the true values entered and take the second measurement again.</translation>
    </message>
    <message>
        <source>Le gain et l&apos;offset de la mesure n&apos;ont pas pu être relus avant l&apos;écriture : rien n&apos;a été écrit.</source>
        <translation>The measurement&apos;s gain and offset could not be read again before writing: nothing was written.</translation>
    </message>
    <message>
        <source>Le gain ou l&apos;offset de la mesure a changé dans le convertisseur depuis le début de la calibration (gain %1 puis %2, offset %3 puis %4) : le convertisseur a pu être redémarré ou remplacé. Rien n&apos;a été écrit ; veuillez recommencer la calibration.</source>
        <translation>The measurement&apos;s gain or offset changed in the converter since the calibration started (gain %1 then %2, offset %3 then %4): the converter may have been restarted or replaced. Nothing was written; please start the calibration again.</translation>
    </message>
    <message>
        <source>%1 : %2 → %3
%4 : %5 → %6
Lecture au point 1 : %7 → %8
Lecture au point 2 : %9 → %10
</source>
        <translation>%1: %2 → %3
%4: %5 → %6
Reading at point 1: %7 → %8
Reading at point 2: %9 → %10
</translation>
    </message>
    <message>
        <source>%1 : %2 → %3
%4 : %5 → %6
</source>
        <translation>%1: %2 → %3
%4: %5 → %6
</translation>
    </message>
    <message>
        <source>Confirmation de la calibration</source>
        <translation>Calibration confirmation</translation>
    </message>
    <message>
        <source>Ecrire ces valeurs dans le convertisseur et les sauvegarder ?</source>
        <translation>Write these values to the converter and save them?</translation>
    </message>
    <message>
        <source>Le mode boucle ouverte est toujours activé dans le convertisseur (PAR_PARAM_OPENLOOP_ENABLED = 1) : les paramètres n&apos;ont pas été sauvegardés.</source>
        <translation>The open loop is still enabled in the converter (PAR_PARAM_OPENLOOP_ENABLED = 1): the parameters were not saved.</translation>
    </message>
</context>
<context>
    <name>CalibrationWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Zone pour la calibration</source>
        <translation>Calibration area</translation>
    </message>
    <message>
        <source>Sélection de la mesure</source>
        <translation>Measure selection</translation>
    </message>
    <message>
        <source>V High</source>
        <translation>V High</translation>
    </message>
    <message>
        <source>V Low</source>
        <translation>V Low</translation>
    </message>
    <message>
        <source>I High</source>
        <translation>I High</translation>
    </message>
    <message>
        <source>I Low</source>
        <translation>I Low</translation>
    </message>
    <message>
        <source>Sélectionner</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>Produit double</source>
        <translation>Double product</translation>
    </message>
    <message>
        <source>Product</source>
        <translation>Product</translation>
    </message>
    <message>
        <source>Power board 1</source>
        <translation>Power board 1</translation>
    </message>
    <message>
        <source>Power board 2</source>
        <translation>Power board 2</translation>
    </message>
    <message>
        <source>Etalonnage - Mesure 1</source>
        <translation>Calibration - Measure 1</translation>
    </message>
    <message>
        <source>Valeur Réelle :</source>
        <translation>True value:</translation>
    </message>
    <message>
        <source>Etalonnage de la mesure 1</source>
        <translation>Calibrate measure 1</translation>
    </message>
    <message>
        <source>Etalonnage - Mesure 2</source>
        <translation>Calibration - Measure 2</translation>
    </message>
    <message>
        <source>Valeur Réelle : </source>
        <translation>True value: </translation>
    </message>
    <message>
        <source>Etalonnage de la mesure 2</source>
        <translation>Calibrate measure 2</translation>
    </message>
    <message>
        <source>Terminer</source>
        <translation>Finish</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Informations convertisseur</source>
        <translation>Converter information</translation>
    </message>
    <message>
        <source>P Low</source>
        <translation>P Low</translation>
    </message>
    <message>
        <source> W</source>
        <translation> W</translation>
    </message>
    <message>
        <source>P High</source>
        <translation>P High</translation>
    </message>
    <message>
        <source> V</source>
        <translation> V</translation>
    </message>
    <message>
        <source> A</source>
        <translation> A</translation>
    </message>
    <message>
        <source>Etat du convertisseur</source>
        <translation>Converter state</translation>
    </message>
    <message>
        <source>STANDBY</source>
        <translation>STANDBY</translation>
    </message>
    <message>
        <source>Mode de régulation</source>
        <translation>Regulation mode</translation>
    </message>
    <message>
        <source>Not Set</source>
        <translation>Not Set</translation>
    </message>
    <message>
        <source>Type de régulation</source>
        <translation>Regulation type</translation>
    </message>
    <message>
        <source>Consigne actuelle</source>
        <translation>Current setpoint</translation>
    </message>
    <message>
        <source>Contrôle du convertisseur</source>
        <translation>Converter control</translation>
    </message>
    <message>
        <source>Produit</source>
        <translation>Product</translation>
    </message>
    <message>
        <source>Pelo</source>
        <translation>Pelo</translation>
    </message>
    <message>
        <source>Norel</source>
        <translation>Norel</translation>
    </message>
    <message>
        <source>Démarrer le convertisseur</source>
        <translation>Start the converter</translation>
    </message>
    <message>
        <source>Consigne</source>
        <translation>Setpoint</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Arrêter le convertisseur</source>
        <translation>Stop the converter</translation>
    </message>
    <message>
        <source>Cible de la calibration</source>
        <translation>Calibration target</translation>
    </message>
</context>
<context>
    <name>CliArguments</name>
    <message>
        <source>L&apos;option %1 attend une valeur.</source>
        <translation>The option %1 needs a value.</translation>
    </message>
    <message>
        <source>Vitesse CAN inconnue : %1 (125, 250, 500, 800 ou 1000).</source>
        <translation>Unknown CAN bitrate: %1 (125, 250, 500, 800 or 1000).</translation>
    </message>
    <message>
        <source>Adresse CAN invalide : %1 (0 à 255).</source>
        <translation>Invalid CAN address: %1 (0 to 255).</translation>
    </message>
    <message>
        <source>Option inconnue : %1.</source>
        <translation>Unknown option: %1.</translation>
    </message>
    <message>
        <source>Utilisation : brelvik-cli %1</source>
        <translation>Usage: brelvik-cli %1</translation>
    </message>
    <message>
        <source>Aucune commande : status ou params.</source>
        <translation>No command: status or params.</translation>
    </message>
    <message>
        <source>Valeur invalide : %1 (décimal, 0x hexadécimal ou négatif sur 32 bits).</source>
        <translation>Invalid value: %1 (decimal, 0x hexadecimal or negative, 32 bits).</translation>
    </message>
    <message>
        <source>Commande inconnue : params %1.</source>
        <translation>Unknown command: params %1.</translation>
    </message>
    <message>
        <source>Commande inconnue : %1.</source>
        <translation>Unknown command: %1.</translation>
    </message>
    <message>
        <source>--dry-run ne s&apos;applique qu&apos;à params import et params set.</source>
        <translation>--dry-run applies only to params import and params set.</translation>
    </message>
    <message>
        <source>--dry-run et --yes s&apos;excluent.</source>
        <translation>--dry-run and --yes exclude each other.</translation>
    </message>
    <message>
        <source>Utilisation : brelvik-cli [OPTIONS] COMMANDE

Commandes :
  status                     état, mode, régulation, mesures, alarmes actives,
                             version du logiciel et numéro de série
  params export FICHIER      lit tous les paramètres dans un fichier CSV
  params import FICHIER      écrit dans le convertisseur les valeurs du fichier
                             qui diffèrent, puis relit et compare
  params verify FICHIER      relit les paramètres et les compare au fichier
  params save                enregistre les paramètres dans le convertisseur
  params get NOM|ID          lit un paramètre
  params set NOM|ID VALEUR   écrit un paramètre (décimal, 0x hexadécimal ou
                             négatif), puis le relit

Options :
  --dry-run        import, set : affiche les changements, n&apos;écrit rien
  --yes, -y        import, set : écrit sans demander de confirmation
  --json           un document JSON sur la sortie standard
  --reset-alarms   acquitte les alarmes avant la commande (par exemple
                   comIsLost, levée quand la trame &quot;control&quot; s&apos;est arrêtée
                   plus longtemps que le délai CAN du convertisseur)
  --log FICHIER    ajoute une ligne au fichier (heure, numéro de série,
                   commande, SHA-256 du fichier, résultat)
  --bitrate KBITS  125, 250, 500, 800 ou 1000, au lieu du fichier de réglages
  --address N      adresse CAN du convertisseur (0 à 255), au lieu du fichier
                   de réglages
  --help, --version

Le convertisseur est mis en mode réglage pour les transferts, puis remis à
l&apos;arrêt ; la trame &quot;control&quot; part toutes les 20 ms pendant toute la commande.

Codes de sortie :
  0  terminé
  1  différences entre le fichier et le convertisseur
  2  ligne de commande incorrecte (rien n&apos;a été envoyé)
  3  aucune interface CAN
  4  aucun convertisseur ne répond
  5  refusé par le convertisseur
  6  fichier refusé ou non écrit
  7  la ligne du journal --log n&apos;a pas pu être écrite
  8  interrompu (Ctrl+C) ou écriture non confirmée
</source>
        <translation>Usage: brelvik-cli [OPTIONS] COMMAND

Commands:
  status                     state, mode, regulation, measurements, active alarms,
                             software version and serial number
  params export FILE         reads every parameter into a CSV file
  params import FILE         writes the file&apos;s values that differ into the
                             converter, then reads back and compares
  params verify FILE         reads the parameters back and compares them with the file
  params save                saves the parameters in the converter
  params get NAME|ID         reads one parameter
  params set NAME|ID VALUE   writes one parameter (decimal, 0x hexadecimal or
                             negative), then reads it back

Options:
  --dry-run        import, set: shows the changes, writes nothing
  --yes, -y        import, set: writes without asking for confirmation
  --json           one JSON document on standard output
  --reset-alarms   resets the alarms before the command (for example
                   comIsLost, raised when the &quot;control&quot; frame stopped for
                   longer than the converter&apos;s CAN time-out)
  --log FILE       appends one line to the file (time, serial number,
                   command, SHA-256 of the file, result)
  --bitrate KBITS  125, 250, 500, 800 or 1000, instead of the settings file
  --address N      the converter&apos;s CAN address (0 to 255), instead of the
                   settings file
  --help, --version

The converter is put in the settings mode for transfers, then back to
standby; the &quot;control&quot; frame goes out every 20 ms for the whole command.

Exit codes:
  0  done
  1  differences between the file and the converter
  2  wrong command line (nothing was sent)
  3  no CAN interface
  4  no converter answers
  5  refused by the converter
  6  file refused or not written
  7  the --log line could not be written
  8  interrupted (Ctrl+C) or write not confirmed
</translation>
    </message>
    <message>
        <source>Voir brelvik-cli --help.</source>
        <translation>See brelvik-cli --help.</translation>
    </message>
    <message>
        <source>Sans terminal pour confirmer, params import et params set demandent --yes ou --dry-run.</source>
        <translation>Without a terminal to confirm, params import and params set need --yes or --dry-run.</translation>
    </message>
</context>
<context>
    <name>CliCommand</name>
    <message>
        <source>Le fichier « %1 » est refusé : %2.</source>
        <translation>The file &quot;%1&quot; is refused: %2.</translation>
    </message>
    <message>
        <source>Rien n&apos;a été envoyé au convertisseur.</source>
        <translation>Nothing was sent to the converter.</translation>
    </message>
    <message>
        <source>« %1 » ne peut pas être écrit : ce n&apos;est pas un fichier ordinaire dans un dossier existant.</source>
        <translation>&quot;%1&quot; cannot be written: it is not a regular file in an existing folder.</translation>
    </message>
    <message>
        <source>Aucune interface CAN n&apos;a pu être ouverte. Vérifiez que l&apos;interface est branchée.</source>
        <translation>No CAN interface could be opened. Check that the interface is plugged in.</translation>
    </message>
    <message>
        <source>Aucun convertisseur ne répond à l&apos;adresse %1 à %2 kbit/s : aucune trame d&apos;état reçue en %3 s.</source>
        <translation>No converter answers at address %1 at %2 kbit/s: no status frame received in %3 s.</translation>
    </message>
    <message>
        <source>Le convertisseur n&apos;est pas passé en mode réglage (état : %1). Rien n&apos;a été écrit.</source>
        <translation>The converter did not enter the settings mode (state: %1). Nothing was written.</translation>
    </message>
    <message>
        <source>Attention : le convertisseur est resté en mode réglage.</source>
        <translation>Warning: the converter stayed in the settings mode.</translation>
    </message>
    <message>
        <source>Alarmes acquittées.</source>
        <translation>Alarms reset.</translation>
    </message>
    <message>
        <source>Logiciel : %1 (0x%2), numéro de série : %3</source>
        <translation>Software: %1 (0x%2), serial number: %3</translation>
    </message>
    <message>
        <source>inconnu</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>La version du logiciel n&apos;a pas pu être lue.</source>
        <translation>The software version could not be read.</translation>
    </message>
    <message>
        <source>Interrompu.</source>
        <translation>Interrupted.</translation>
    </message>
    <message>
        <source>Le convertisseur doit être à l&apos;arrêt pour passer en mode réglage (état : %1). Rien n&apos;a été écrit.</source>
        <translation>The converter must be in standby to enter the settings mode (state: %1). Nothing was written.</translation>
    </message>
    <message>
        <source>Alarmes actives : %1 (--reset-alarms les acquitte).</source>
        <translation>Active alarms: %1 (--reset-alarms resets them).</translation>
    </message>
    <message>
        <source>Interrompu après le paramètre en cours.</source>
        <translation>Interrupted after the parameter under way.</translation>
    </message>
    <message>
        <source>Le convertisseur ne répond plus.</source>
        <translation>The converter no longer answers.</translation>
    </message>
    <message>
        <source>Le convertisseur refuse la lecture des paramètres.</source>
        <translation>The converter refuses to read the parameters.</translation>
    </message>
    <message>
        <source>Rien n&apos;a été écrit.</source>
        <translation>Nothing was written.</translation>
    </message>
    <message>
        <source>Les paramètres ont été écrits mais n&apos;ont pas pu être relus pour vérification.</source>
        <translation>The parameters were written but could not be read back for verification.</translation>
    </message>
    <message>
        <source>Abandonné : rien n&apos;a été écrit.</source>
        <translation>Abandoned: nothing was written.</translation>
    </message>
    <message>
        <source>Aucun paramètre n&apos;a été écrit.</source>
        <translation>No parameter was written.</translation>
    </message>
    <message>
        <source>Paramètres écrits : %1.</source>
        <translation>Parameters written: %1.</translation>
    </message>
    <message>
        <source>Écriture</source>
        <translation>Writing</translation>
    </message>
    <message>
        <source>Lecture</source>
        <translation>Reading</translation>
    </message>
    <message>
        <source>« %1 » n&apos;a pas été écrit : %2. Un fichier de ce nom déjà présent reste tel qu&apos;il était.</source>
        <translation>&quot;%1&quot; was not written: %2. A file of that name already present stays as it was.</translation>
    </message>
    <message>
        <source>%1 paramètres écrits dans « %2 ».</source>
        <translation>%1 parameters written to &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>Paramètres écrits, relus et identiques au fichier.</source>
        <translation>Parameters written, read back and equal to the file.</translation>
    </message>
    <message>
        <source>Le convertisseur a les %1 paramètres du fichier.</source>
        <translation>The converter holds the %1 parameters of the file.</translation>
    </message>
    <message>
        <source>Ecritures refusées : %1.</source>
        <translation>Writes refused: %1.</translation>
    </message>
    <message numerus="yes">
        <source>%n différence(s) entre le fichier et le convertisseur.</source>
        <translation>
            <numerusform>%n difference between the file and the converter.</numerusform>
            <numerusform>%n differences between the file and the converter.</numerusform>
        </translation>
    </message>
    <message>
        <source>Le fichier contient %1 paramètres, le convertisseur n&apos;en a que %2.</source>
        <translation>The file holds %1 parameters, the converter only %2.</translation>
    </message>
    <message>
        <source>  %1 : %2 → %3</source>
        <translation>  %1: %2 → %3</translation>
    </message>
    <message>
        <source>Le fichier ne change aucun paramètre du convertisseur : rien n&apos;a été écrit.</source>
        <translation>The file changes none of the converter&apos;s parameters: nothing was written.</translation>
    </message>
    <message numerus="yes">
        <source>%n paramètre(s) à changer (convertisseur → fichier) :</source>
        <translation>
            <numerusform>%n parameter to change (converter → file):</numerusform>
            <numerusform>%n parameters to change (converter → file):</numerusform>
        </translation>
    </message>
    <message>
        <source>Le fichier ne contient que les paramètres 0 à %1 ; les autres ne sont pas modifiés.</source>
        <translation>The file holds only parameters 0 to %1; the others are not changed.</translation>
    </message>
    <message>
        <source>--dry-run : rien n&apos;a été écrit.</source>
        <translation>--dry-run: nothing was written.</translation>
    </message>
    <message numerus="yes">
        <source>Écrire ces %n changement(s) dans le convertisseur ? [o/N] </source>
        <translation>
            <numerusform>Write this %n change into the converter? [y/N] </numerusform>
            <numerusform>Write these %n changes into the converter? [y/N] </numerusform>
        </translation>
    </message>
    <message>
        <source>Les valeurs actuelles n&apos;ont pas pu être sauvegardées dans %1 : %2.</source>
        <translation>The current values could not be backed up in %1: %2.</translation>
    </message>
    <message>
        <source>Valeurs actuelles sauvegardées dans %1.</source>
        <translation>Current values backed up in %1.</translation>
    </message>
    <message>
        <source>Le paramètre %1 n&apos;a pas pu être lu.</source>
        <translation>The parameter %1 could not be read.</translation>
    </message>
    <message>
        <source>%1 : %2 → %3</source>
        <translation>%1: %2 → %3</translation>
    </message>
    <message>
        <source>Le convertisseur a déjà cette valeur : rien n&apos;a été écrit.</source>
        <translation>The converter already holds this value: nothing was written.</translation>
    </message>
    <message>
        <source>Écrire cette valeur dans le convertisseur ? [o/N] </source>
        <translation>Write this value into the converter? [y/N] </translation>
    </message>
    <message>
        <source>Sauvegarder les paramètres puis éteindre le convertisseur pour prendre en compte la configuration CAN puis modifier la configuration CAN IHM.</source>
        <translation>Save the parameters, then switch the converter off for the CAN configuration to take effect, then change the HMI CAN configuration.</translation>
    </message>
    <message>
        <source>Le convertisseur a refusé l&apos;écriture de %1.</source>
        <translation>The converter refused the write of %1.</translation>
    </message>
    <message>
        <source>Relu après l&apos;écriture : %1.</source>
        <translation>Read back after the write: %1.</translation>
    </message>
    <message>
        <source>pas de réponse</source>
        <translation>no answer</translation>
    </message>
    <message>
        <source>%1 = %2, écrit et relu.</source>
        <translation>%1 = %2, written and read back.</translation>
    </message>
    <message>
        <source>Une erreur est apparue lors de l&apos;enregistrement des paramètres.</source>
        <translation>An error occurred while saving the parameters.</translation>
    </message>
    <message>
        <source>Enregistrement des paramètres effectué avec succès.</source>
        <translation>Parameters saved successfully.</translation>
    </message>
    <message>
        <source>Paramètre inconnu : %1 (un nom PAR_PARAM_… ou un identifiant de 0 à 65535).</source>
        <translation>Unknown parameter: %1 (a PAR_PARAM_… name or an identifier from 0 to 65535).</translation>
    </message>
</context>
<context>
    <name>ConsoleController</name>
    <message>
        <source>Le journal « %1 » n&apos;a pas pu être ouvert : %2</source>
        <translation>The log “%1” could not be opened: %2</translation>
    </message>
    <message>
        <source>Ouverture de « %1 »…</source>
        <translation>Opening “%1”…</translation>
    </message>
    <message>
        <source>« %1 » : %L2 trames lues, %L3 affichées, %L4 inconnues du catalogue, %L5 lignes mal formées ignorées</source>
        <translation>“%1”: %L2 frames read, %L3 shown, %L4 unknown to the catalogue, %L5 malformed lines skipped</translation>
    </message>
    <message>
        <source> ; ouverture annulée avant la fin du fichier</source>
        <translation>; opening cancelled before the end of the file</translation>
    </message>
    <message>
        <source> ; la lecture a échoué : %1</source>
        <translation>; reading failed: %1</translation>
    </message>
</context>
<context>
    <name>ConsoleLogReader</name>
    <message>
        <source>un journal est déjà en cours d&apos;ouverture</source>
        <translation>a log is already being opened</translation>
    </message>
    <message>
        <source>ce n&apos;est pas un fichier ordinaire</source>
        <translation>it is not a regular file</translation>
    </message>
    <message>
        <source>il dépasse %1 Mio, la taille maximale d&apos;un journal</source>
        <translation>it is larger than %1 MiB, the largest log allowed</translation>
    </message>
</context>
<context>
    <name>ConsoleModel</name>
    <message>
        <source>Envoyée par le programme</source>
        <translation>Sent by the program</translation>
    </message>
    <message>
        <source>Reçue du convertisseur</source>
        <translation>Received from the converter</translation>
    </message>
    <message>
        <source>Direction inconnue</source>
        <translation>Unknown direction</translation>
    </message>
</context>
<context>
    <name>ConsoleSave</name>
    <message>
        <source>le fichier n&apos;a pas pu être écrit en entier</source>
        <translation>the file could not be written in full</translation>
    </message>
</context>
<context>
    <name>ConsoleWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:10pt; font-weight:600;&quot;&gt;Transmission&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:10pt; font-weight:600;&quot;&gt;Transmission&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align=&quot;center&quot;&gt;&lt;span style=&quot; font-size:10pt; font-weight:600;&quot;&gt;Réception&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align=&quot;center&quot;&gt;&lt;span style=&quot; font-size:10pt; font-weight:600;&quot;&gt;Reception&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Affichage</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>Au changement</source>
        <translation>On change</translation>
    </message>
    <message>
        <source>Afficher les trames</source>
        <translation>Trace frames</translation>
    </message>
    <message>
        <source>Effacer</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Enregistrer</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>%L1 lignes plus anciennes retirées</source>
        <translation>%L1 older lines removed</translation>
    </message>
    <message>
        <source>Texte (*.txt)</source>
        <translation>Text (*.txt)</translation>
    </message>
    <message>
        <source>Journal candump (*.log)</source>
        <translation>candump log (*.log)</translation>
    </message>
    <message>
        <source>Enregistrer la console</source>
        <translation>Save the console</translation>
    </message>
    <message>
        <source>Erreur</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>La console n&apos;a pas pu être enregistrée dans %1 : %2</source>
        <translation>The console could not be saved to %1: %2</translation>
    </message>
    <message>
        <source>Ouvrir</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Rechercher</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Suivant</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Filtrer</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Recherche de « %1 »…</source>
        <translation>Searching for “%1”…</translation>
    </message>
    <message>
        <source>Ouvrir un journal</source>
        <translation>Open a log</translation>
    </message>
    <message>
        <source>Tous les fichiers (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>« %1 » introuvable</source>
        <translation>“%1” not found</translation>
    </message>
</context>
<context>
    <name>ControlWidget</name>
    <message>
        <source>Contrôle du convertisseur</source>
        <translation>Converter control</translation>
    </message>
    <message>
        <source>Informations</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Mode de régulation</source>
        <translation>Regulation mode</translation>
    </message>
    <message>
        <source>Not Set</source>
        <translation>Not Set</translation>
    </message>
    <message>
        <source>Type de régulation</source>
        <translation>Regulation type</translation>
    </message>
    <message>
        <source>Consigne</source>
        <translation>Setpoint</translation>
    </message>
    <message>
        <source>Limitations</source>
        <translation>Limitations</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>Etat du convertisseur</source>
        <translation>Converter state</translation>
    </message>
    <message>
        <source>STANDBY</source>
        <translation>STANDBY</translation>
    </message>
    <message>
        <source>Clamp</source>
        <translation>Clamp</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>OFF</translation>
    </message>
    <message>
        <source>Limite en courant</source>
        <translation>Current limit</translation>
    </message>
    <message>
        <source> A</source>
        <translation> A</translation>
    </message>
    <message>
        <source>Puissance max</source>
        <translation>Max power</translation>
    </message>
    <message>
        <source>Not available</source>
        <translation>Not available</translation>
    </message>
    <message>
        <source>Contrôle</source>
        <translation>Control</translation>
    </message>
    <message>
        <source> W</source>
        <translation> W</translation>
    </message>
    <message>
        <source>Validation consignes</source>
        <translation>Apply setpoints</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Démarrer le convertisseur</source>
        <translation>Start the converter</translation>
    </message>
    <message>
        <source>Mode Maintenance</source>
        <translation>Maintenance mode</translation>
    </message>
    <message>
        <source>Réarmer les alarmes</source>
        <translation>Reset alarms</translation>
    </message>
    <message>
        <source>Communication</source>
        <translation>Communication</translation>
    </message>
    <message>
        <source>Mesures</source>
        <translation>Measurements</translation>
    </message>
    <message>
        <source>I Low</source>
        <translation>I Low</translation>
    </message>
    <message>
        <source>I High</source>
        <translation>I High</translation>
    </message>
    <message>
        <source>I Low2</source>
        <translation>I Low2</translation>
    </message>
    <message>
        <source>I High2</source>
        <translation>I High2</translation>
    </message>
    <message>
        <source>P Low</source>
        <translation>P Low</translation>
    </message>
    <message>
        <source>P High</source>
        <translation>P High</translation>
    </message>
    <message>
        <source>V Low</source>
        <translation>V Low</translation>
    </message>
    <message>
        <source> V</source>
        <translation> V</translation>
    </message>
    <message>
        <source>V High</source>
        <translation>V High</translation>
    </message>
    <message>
        <source>V Low2</source>
        <translation>V Low2</translation>
    </message>
    <message>
        <source>V High2</source>
        <translation>V High2</translation>
    </message>
    <message>
        <source>Temp_1(In)</source>
        <translation>Temp_1(In)</translation>
    </message>
    <message>
        <source> °C</source>
        <translation> °C</translation>
    </message>
    <message>
        <source>Temp_2(Out)</source>
        <translation>Temp_2(Out)</translation>
    </message>
    <message>
        <source>Temp_3(In2)</source>
        <translation>Temp_3(In2)</translation>
    </message>
    <message>
        <source>Temp_4(Out2)</source>
        <translation>Temp_4(Out2)</translation>
    </message>
    <message>
        <source>Erreurs critiques</source>
        <translation>Critical errors</translation>
    </message>
    <message>
        <source>Erreurs de fonctionnement</source>
        <translation>Operating errors</translation>
    </message>
    <message>
        <source>Avertissements</source>
        <translation>Warnings</translation>
    </message>
    <message>
        <source>MPPT Low</source>
        <translation>MPPT Low</translation>
    </message>
    <message>
        <source>MPPT High</source>
        <translation>MPPT High</translation>
    </message>
    <message>
        <source>V High ILim</source>
        <translation>V High ILim</translation>
    </message>
    <message>
        <source>V Low ILim</source>
        <translation>V Low ILim</translation>
    </message>
    <message>
        <source>Open Loop</source>
        <translation>Open Loop</translation>
    </message>
    <message>
        <source>Buck</source>
        <translation>Buck</translation>
    </message>
    <message>
        <source>Boost</source>
        <translation>Boost</translation>
    </message>
    <message>
        <source>Désactiver la transmission périodique</source>
        <translation>Disable periodic transmission</translation>
    </message>
    <message>
        <source>Désactiver l&apos;envoi du mode de régulation</source>
        <translation>Disable sending the regulation mode</translation>
    </message>
    <message>
        <source>Réglages</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Maintenance</source>
        <translation>Maintenance</translation>
    </message>
    <message>
        <source>Arrêter le convertisseur</source>
        <translation>Stop the converter</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>ON</translation>
    </message>
    <message>
        <source>Démarrer ou arrêter le convertisseur (Ctrl+Maj+S)</source>
        <translation>Start or stop the converter (Ctrl+Shift+S)</translation>
    </message>
    <message>
        <source>Au plus %1 W : la puissance maximale annoncée par le convertisseur.</source>
        <translation>At most %1 W: the maximum power reported by the converter.</translation>
    </message>
    <message>
        <source>Valeur saisie non appliquée : Entrée ou OK pour l&apos;appliquer.</source>
        <translation>Typed value not applied yet: press Enter or OK to apply it.</translation>
    </message>
    <message>
        <source>INCONNU</source>
        <translation>UNKNOWN</translation>
    </message>
</context>
<context>
    <name>ControlWidgetController</name>
    <message>
        <source>Power </source>
        <translation>Power </translation>
    </message>
    <message>
        <source>Ramp </source>
        <translation>Ramp </translation>
    </message>
    <message>
        <source>Temperature </source>
        <translation>Temperature </translation>
    </message>
    <message>
        <source>No limitation</source>
        <translation>No limitation</translation>
    </message>
    <message>
        <source>Information sur le controle en boucle ouverte</source>
        <translation>Open-loop control information</translation>
    </message>
    <message>
        <source>Attention: le convertisseur ne peut pas être démarré avec un rapport cyclique supérieur à 10% !</source>
        <translation>Warning: the converter cannot be started with a duty cycle above 10%!</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>ON</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>OFF</translation>
    </message>
    <message>
        <source>Demande non envoyée : l&apos;état du convertisseur est inconnu, aucune trame n&apos;est reçue.</source>
        <translation>Request not sent: the converter&apos;s state is unknown, no frame is being received.</translation>
    </message>
    <message>
        <source>Le mode réglages ne s&apos;ouvre que depuis l&apos;état STANDBY ; le convertisseur est en %1.</source>
        <translation>Settings mode can only be entered from STANDBY; the converter is in %1.</translation>
    </message>
    <message>
        <source>Le mode maintenance ne s&apos;ouvre que depuis l&apos;état STANDBY ou SETTINGS ; le convertisseur est en %1.</source>
        <translation>Maintenance mode can only be entered from STANDBY or SETTINGS; the converter is in %1.</translation>
    </message>
</context>
<context>
    <name>CsvParameter</name>
    <message>
        <source>il dépasse %1 Kio, la taille maximale d&apos;un fichier de paramètres</source>
        <translation>it is larger than %1 KiB, the largest a parameter file can be</translation>
    </message>
    <message>
        <source>ce n&apos;est pas un fichier ordinaire</source>
        <translation>it is not a regular file</translation>
    </message>
    <message>
        <source>il a changé pendant la lecture</source>
        <translation>it changed while being read</translation>
    </message>
    <message>
        <source>le disque est plein</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>il ne contient aucun paramètre</source>
        <translation>it holds no parameter</translation>
    </message>
    <message>
        <source>La ligne 1 du fichier n&apos;est pas la ligne de version « HMI version :,…, » : « %1 ».</source>
        <translation>Line 1 of the file is not the version line “HMI version :,…,”: “%1”.</translation>
    </message>
    <message>
        <source>La ligne 2 du fichier n&apos;est pas la ligne des titres « %1 » : « %2 ».</source>
        <translation>Line 2 of the file is not the column-title line “%1”: “%2”.</translation>
    </message>
    <message>
        <source>La ligne %1 du fichier n&apos;est pas un identifiant décimal suivi d&apos;une valeur hexadécimale et d&apos;une virgule : « %2 ».</source>
        <translation>Line %1 of the file is not a decimal identifier followed by a hexadecimal value and a comma: “%2”.</translation>
    </message>
    <message>
        <source>La ligne %1 du fichier porte l&apos;identifiant %2 au lieu de %3 : « %4 ».</source>
        <translation>Line %1 of the file holds identifier %2 instead of %3: “%4”.</translation>
    </message>
    <message>
        <source>La ligne %1 du fichier dépasse les %2 paramètres du convertisseur : « %3 ».</source>
        <translation>Line %1 of the file goes past the converter&apos;s %2 parameters: “%3”.</translation>
    </message>
</context>
<context>
    <name>EventLog</name>
    <message>
        <source>erreur critique</source>
        <translation>critical error</translation>
    </message>
    <message>
        <source>erreur de fonctionnement</source>
        <translation>operating error</translation>
    </message>
    <message>
        <source>avertissement</source>
        <translation>warning</translation>
    </message>
    <message>
        <source>%1 (%2) : %3</source>
        <translation>%1 (%2): %3</translation>
    </message>
    <message>
        <source>Alarme</source>
        <translation>Alarm</translation>
    </message>
    <message>
        <source>Apparition : %1</source>
        <translation>Raised: %1</translation>
    </message>
    <message>
        <source>Disparition : %1</source>
        <translation>Cleared: %1</translation>
    </message>
    <message>
        <source>Etat</source>
        <translation>State</translation>
    </message>
    <message>
        <source>Etat du convertisseur : %1</source>
        <translation>Converter state: %1</translation>
    </message>
    <message>
        <source>Communication</source>
        <translation>Communication</translation>
    </message>
    <message>
        <source>Communication perdue</source>
        <translation>Communication lost</translation>
    </message>
    <message>
        <source>Communication rétablie</source>
        <translation>Communication restored</translation>
    </message>
    <message>
        <source>Commande</source>
        <translation>Command</translation>
    </message>
    <message>
        <source>Demande de démarrage</source>
        <translation>Start requested</translation>
    </message>
    <message>
        <source>Demande d&apos;arrêt</source>
        <translation>Stop requested</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>Passage en mode expert</source>
        <translation>Switched to expert mode</translation>
    </message>
    <message>
        <source>Passage en mode opérateur</source>
        <translation>Switched to operator mode</translation>
    </message>
    <message>
        <source>Horodatage</source>
        <translation>Timestamp</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Evénement</source>
        <translation>Event</translation>
    </message>
</context>
<context>
    <name>EventLogPanel</name>
    <message>
        <source>Heure</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Evénement</source>
        <translation>Event</translation>
    </message>
    <message>
        <source>Journal des événements</source>
        <translation>Event log</translation>
    </message>
    <message>
        <source>Enregistrer en CSV...</source>
        <translation>Save as CSV...</translation>
    </message>
</context>
<context>
    <name>ExpertModeWindow</name>
    <message>
        <source>Mode expert</source>
        <translation>Expert mode</translation>
    </message>
    <message>
        <source>Mot de passe</source>
        <translation>Password</translation>
    </message>
</context>
<context>
    <name>FieldWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>FilterWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>FrameCatalogue</name>
    <message>
        <source>Courant Total : dans le cas d&apos;un produit double il s&apos;agit de la somme des 2 courants</source>
        <translation>Total current: for a double product, the sum of the 2 boards&apos; currents</translation>
    </message>
    <message>
        <source>Courant de la 2ème carte de puissance dans le cas d&apos;un produit double, nul si simple</source>
        <translation>Current of the 2nd power board for a double product, zero for a single product</translation>
    </message>
    <message>
        <source>Unité suivant le mode de fonctionnement : 0,1 V - 0,1 A - 1W</source>
        <translation>Unit depends on the operating mode: 0.1 V - 0.1 A - 1 W</translation>
    </message>
    <message>
        <source>Unité suivant le mode de fonctionnement : 0,1 A</source>
        <translation>Unit depends on the operating mode: 0.1 A</translation>
    </message>
    <message>
        <source>W</source>
        <translation>W</translation>
    </message>
    <message>
        <source>0,1 A</source>
        <translation>0.1 A</translation>
    </message>
</context>
<context>
    <name>FrameSelectionWindow</name>
    <message>
        <source>Sélection des trames</source>
        <translation>Frame selection</translation>
    </message>
    <message>
        <source>Selectionner les trames à afficher</source>
        <translation>Select the frames to display</translation>
    </message>
    <message>
        <source>Transmission</source>
        <translation>Transmission</translation>
    </message>
    <message>
        <source>Réception</source>
        <translation>Reception</translation>
    </message>
</context>
<context>
    <name>LanguageWindow</name>
    <message>
        <source>Sélection de la langue</source>
        <translation>Language selection</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align=&quot;center&quot;&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;Changer la langue&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align=&quot;center&quot;&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;Change language&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Anglais</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Français</source>
        <translation>French</translation>
    </message>
</context>
<context>
    <name>LinkStatus</name>
    <message>
        <source>Aucune trame reçue depuis %1</source>
        <translation>No frame received since %1</translation>
    </message>
    <message>
        <source>Aucune trame reçue depuis le début de l&apos;écoute (%1)</source>
        <translation>No frame received since listening started (%1)</translation>
    </message>
    <message>
        <source> : le convertisseur ne répond pas (l&apos;interface CAN fonctionne). Les valeurs affichées en gris sont anciennes.</source>
        <translation>: the converter does not answer (the CAN interface works). Values shown in grey are old.</translation>
    </message>
    <message>
        <source> : l&apos;interface CAN est perdue (débranchée ?). Une fois l&apos;interface rebranchée, faire &apos;Configuration-&gt;Reconnecter&apos;.</source>
        <translation>: the CAN interface is lost (unplugged?). Once it is plugged in again, use &apos;Configuration-&gt;Reconnect&apos;.</translation>
    </message>
    <message>
        <source> : aucune interface CAN n&apos;est ouverte. Brancher l&apos;interface puis faire &apos;Configuration-&gt;Reconnecter&apos;.</source>
        <translation>: no CAN interface is open. Plug the interface in, then use &apos;Configuration-&gt;Reconnect&apos;.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Brelvik HMI</source>
        <translation>Brelvik HMI</translation>
    </message>
    <message>
        <source>Contrôle du convertisseur</source>
        <translation>Converter control</translation>
    </message>
    <message>
        <source>Console</source>
        <translation>Console</translation>
    </message>
    <message>
        <source>Messagerie</source>
        <translation>Messaging</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>Calibration</translation>
    </message>
    <message>
        <source>Quitter</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Changer l&apos;adresse CAN</source>
        <translation>Change CAN address</translation>
    </message>
    <message>
        <source>Filtre de trames</source>
        <translation>Frame filter</translation>
    </message>
    <message>
        <source>Changer le débit</source>
        <translation>Change bitrate</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Ecrire tous les paramètres</source>
        <translation>Write all parameters</translation>
    </message>
    <message>
        <source>Lire tous les paramètres</source>
        <translation>Read all parameters</translation>
    </message>
    <message>
        <source>Sauvegarder les paramètres</source>
        <translation>Save parameters</translation>
    </message>
    <message>
        <source>Langue</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Modifier les paramètres un par un</source>
        <translation>Edit parameters one by one</translation>
    </message>
    <message>
        <source>Manuel</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Reconnecter</source>
        <translation>Reconnect</translation>
    </message>
    <message>
        <source>Mode expert</source>
        <translation>Expert mode</translation>
    </message>
    <message>
        <source>Attention: la vitesse CAN configurée est différente de 500 Kbps !</source>
        <translation>Warning: the configured CAN bitrate is not 500 kbps!</translation>
    </message>
    <message>
        <source>Erreur</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Une erreur est apparue lors de la communication avec l&apos;interface CAN.
Veuillez connecter l&apos;interface CAN et faire &apos;Configuration-&gt;Reconnecter&apos;.</source>
        <translation>An error occurred while communicating with the CAN interface.
Please connect the CAN interface and choose &apos;CAN Configuration -&gt; Reconnect&apos;.</translation>
    </message>
    <message>
        <source>Mode Opérateur</source>
        <translation>Operator mode</translation>
    </message>
    <message>
        <source>Une erreur est apparue lors de la communication avec l&apos;interface CAN.
Veuillez connecter l&apos;interface CAN et faire &apos;Configuration -&gt; Reconnecter&apos;.</source>
        <translation>An error occurred while communicating with the CAN interface.
Please connect the CAN interface and choose &apos;CAN Configuration -&gt; Reconnect&apos;.</translation>
    </message>
    <message>
        <source>Version de l&apos;application : </source>
        <translation>Application version: </translation>
    </message>
    <message>
        <source>Informations</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>La mise à jour de la langue sera effectuée au prochain démarrage.</source>
        <translation>The new language will be used at the next start.</translation>
    </message>
    <message>
        <source>Le programme démarre avec les réglages par défaut.</source>
        <translation>The program starts with the default settings.</translation>
    </message>
    <message>
        <source>Les réglages n&apos;ont pas pu être enregistrés dans le fichier %1.
%2</source>
        <translation>The settings could not be saved to the file %1.
%2</translation>
    </message>
    <message>
        <source>Restaurer une sauvegarde</source>
        <translation>Restore a backup</translation>
    </message>
    <message>
        <source>Courbes</source>
        <translation>Plots</translation>
    </message>
    <message>
        <source>&amp;Fichier</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Configuration CAN</source>
        <translation>&amp;CAN Configuration</translation>
    </message>
    <message>
        <source>&amp;Paramètres</source>
        <translation>&amp;Parameters</translation>
    </message>
    <message>
        <source>A&amp;ffichage</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>Ai&amp;de</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Changement de mode</source>
        <translation>Mode change</translation>
    </message>
    <message>
        <source>Le convertisseur est en marche : changer de mode l&apos;arrête.
Arrêter le convertisseur et changer de mode ?</source>
        <translation>The converter is running: changing the mode stops it.
Stop the converter and change the mode?</translation>
    </message>
    <message>
        <source>Mot de passe incorrect : le mode expert n&apos;est pas activé.</source>
        <translation>Wrong password: expert mode is not enabled.</translation>
    </message>
    <message>
        <source>Le manuel est introuvable : %1</source>
        <translation>The manual cannot be found: %1</translation>
    </message>
    <message>
        <source>Aucun lecteur PDF n&apos;a pu ouvrir le manuel. Il se trouve ici :
%1</source>
        <translation>No PDF viewer could open the manual. It is here:
%1</translation>
    </message>
    <message>
        <source>Démarrer / arrêter le convertisseur</source>
        <translation>Start / stop the converter</translation>
    </message>
    <message>
        <source>Journal des événements</source>
        <translation>Event log</translation>
    </message>
    <message>
        <source>Enregistrer le journal des événements</source>
        <translation>Save the event log</translation>
    </message>
    <message>
        <source>Fichiers CSV (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>Le journal n&apos;a pas pu être enregistré dans %1 : %2</source>
        <translation>The log could not be saved to %1: %2</translation>
    </message>
    <message>
        <source>%1 trames/s</source>
        <translation>%1 frames/s</translation>
    </message>
    <message>
        <source>Adresse %1</source>
        <translation>Address %1</translation>
    </message>
    <message>
        <source>Aucune interface CAN</source>
        <translation>No CAN interface</translation>
    </message>
    <message>
        <source>Interface %1</source>
        <translation>Interface %1</translation>
    </message>
    <message>
        <source>%1 kbit/s</source>
        <translation>%1 kbit/s</translation>
    </message>
    <message>
        <source>Logiciel %1</source>
        <translation>Software %1</translation>
    </message>
    <message>
        <source>N° de série %1</source>
        <translation>Serial no. %1</translation>
    </message>
    <message>
        <source>Le convertisseur est en marche : l&apos;arrêter et quitter ?</source>
        <translation>The converter is running: stop it and quit?</translation>
    </message>
    <message>
        <source>Le convertisseur n&apos;a pas signalé son arrêt dans les 5 secondes ; le programme se ferme quand même.</source>
        <translation>The converter did not report its stop within 5 seconds; the program closes anyway.</translation>
    </message>
</context>
<context>
    <name>MessageBoxController</name>
    <message>
        <source>Erreur</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Une erreur est apparue lors de la communication avec l&apos;interface CAN.
Veuillez (re)connecter l&apos;interface CAN et faire &apos;Configuration-&gt;Reconnecter&apos;.</source>
        <translation>An error occurred while communicating with the CAN interface.
Please (re)connect the CAN interface and choose &apos;CAN Configuration -&gt; Reconnect&apos;.</translation>
    </message>
    <message>
        <source>l&apos;interface CAN est absente ou en erreur</source>
        <translation>the CAN interface is missing or in error</translation>
    </message>
    <message>
        <source>la pile CAN est en erreur (code 0x%1)</source>
        <translation>the CAN stack is in error (code 0x%1)</translation>
    </message>
    <message>
        <source>Trame %1 non envoyée : %2. Faire &apos;Configuration-&gt;Reconnecter&apos;.</source>
        <translation>Frame %1 not sent: %2. Use &apos;Configuration-&gt;Reconnect&apos;.</translation>
    </message>
</context>
<context>
    <name>MessageBoxWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Sélectionner les trames à afficher</source>
        <translation>Select the frames to display</translation>
    </message>
</context>
<context>
    <name>ParameterBackups</name>
    <message>
        <source>le dossier %1 ne peut pas être créé</source>
        <translation>the folder %1 cannot be created</translation>
    </message>
</context>
<context>
    <name>ParameterComparison</name>
    <message>
        <source>manquant</source>
        <translation>missing</translation>
    </message>
    <message>
        <source>Id : %1 - Fichier local : %2 - Convertisseur : %3</source>
        <translation>Id: %1 - Local file: %2 - Converter: %3</translation>
    </message>
    <message>
        <source> - écriture refusée par le convertisseur</source>
        <translation> - write refused by the converter</translation>
    </message>
</context>
<context>
    <name>ParameterController</name>
    <message>
        <source>Le convertisseur doit être en mode maintenance pour télécharger les paramètres.</source>
        <translation>The converter must be in maintenance mode to read the parameters.</translation>
    </message>
    <message>
        <source>Réception des paramètres en cours</source>
        <translation>Receiving the parameters</translation>
    </message>
    <message>
        <source>Sauvegarde du fichier de paramètres</source>
        <translation>Save the parameter file</translation>
    </message>
    <message>
        <source>Fichiers CSV (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>Erreur</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Le convertisseur doit être en mode maintenance pour envoyer les paramètres.</source>
        <translation>The converter must be in maintenance mode to send the parameters.</translation>
    </message>
    <message>
        <source>Ouvrir le fichier de paramètres</source>
        <translation>Open the parameter file</translation>
    </message>
    <message>
        <source>Aucun paramètre n&apos;a été envoyé.</source>
        <translation>No parameter was sent.</translation>
    </message>
    <message>
        <source>Envoi des paramètres en cours</source>
        <translation>Sending the parameters</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>L&apos;opération s&apos;est déroulée correctement.</source>
        <translation>The operation completed successfully.</translation>
    </message>
    <message>
        <source>Une erreur est apparue lors de l&apos;écriture du fichier.</source>
        <translation>An error occurred while writing the file.</translation>
    </message>
    <message>
        <source>Informations</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Enregistrement des paramètres effectué avec succès.</source>
        <translation>The parameters were saved successfully.</translation>
    </message>
    <message>
        <source>Une erreur est apparue lors de l&apos;enregistrement des paramètres. Vérifiez que le convertisseur est en mode Réglage/Maintenance.</source>
        <translation>An error occurred while saving the parameters. Check that the converter is in settings/maintenance mode.</translation>
    </message>
    <message>
        <source>Attention</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Sauvegarder les paramètres puis éteindre le convertisseur pour prendre en compte la configuration CAN puis modifier la configuration CAN IHM.</source>
        <translation>Save the parameters, then switch the converter off and on to apply its CAN configuration, then change the CAN configuration of this program.</translation>
    </message>
    <message>
        <source>Les paramètres n&apos;ont pas pu être lus : le convertisseur ne répond plus ou refuse la lecture. Aucun fichier n&apos;a été écrit.</source>
        <translation>The parameters could not be read: the converter no longer answers or refuses to be read. No file was written.</translation>
    </message>
    <message>
        <source>Arrêt après le paramètre en cours…</source>
        <translation>Stopping after the current parameter…</translation>
    </message>
    <message>
        <source>Restaurer une sauvegarde</source>
        <translation>Restore a backup</translation>
    </message>
    <message>
        <source>Le fichier « %1 » ne peut pas être importé : %2.</source>
        <translation>The file “%1” cannot be imported: %2.</translation>
    </message>
    <message>
        <source>Lecture des valeurs actuelles du convertisseur</source>
        <translation>Reading the converter&apos;s current values</translation>
    </message>
    <message>
        <source>Le fichier contient %1 paramètres, le convertisseur n&apos;en a que %2.</source>
        <translation>The file holds %1 parameters; the converter has only %2.</translation>
    </message>
    <message>
        <source>Le fichier ne change aucun paramètre du convertisseur : rien n&apos;a été écrit.</source>
        <translation>The file changes none of the converter&apos;s parameters: nothing was written.</translation>
    </message>
    <message>
        <source>Les valeurs actuelles n&apos;ont pas pu être sauvegardées dans %1 : %2.</source>
        <translation>The current values could not be backed up in %1: %2.</translation>
    </message>
    <message>
        <source>Les valeurs actuelles sont sauvegardées dans %1.</source>
        <translation>The current values are backed up in %1.</translation>
    </message>
    <message>
        <source>Le fichier ne contient que les paramètres 0 à %1 ; les autres ne sont pas modifiés.</source>
        <translation>The file holds only parameters 0 to %1; the others are not changed.</translation>
    </message>
    <message>
        <source>Aucun paramètre n&apos;a été écrit.</source>
        <translation>No parameter was written.</translation>
    </message>
    <message>
        <source>Paramètres écrits : %1.</source>
        <translation>Parameters written: %1.</translation>
    </message>
    <message>
        <source>L&apos;écriture a été annulée après le paramètre en cours.</source>
        <translation>The write was cancelled after the current parameter.</translation>
    </message>
    <message>
        <source>Le convertisseur ne répond plus : l&apos;écriture a été arrêtée après %1 réponses manquantes.</source>
        <translation>The converter no longer answers: the write was stopped after %1 missing answers.</translation>
    </message>
    <message>
        <source>Ecritures refusées : %1.</source>
        <translation>Writes refused: %1.</translation>
    </message>
    <message>
        <source>La lecture des valeurs actuelles a été annulée.</source>
        <translation>Reading the current values was cancelled.</translation>
    </message>
    <message>
        <source>Les valeurs actuelles du convertisseur n&apos;ont pas pu être lues : le convertisseur ne répond plus ou refuse la lecture.</source>
        <translation>The converter&apos;s current values could not be read: the converter no longer answers or refuses to be read.</translation>
    </message>
    <message>
        <source>Les paramètres ont été écrits mais n&apos;ont pas pu être relus pour vérification.</source>
        <translation>The parameters were written but could not be read back for verification.</translation>
    </message>
    <message>
        <source>La lecture a été annulée. Aucun fichier n&apos;a été écrit.</source>
        <translation>The read was cancelled. No file was written.</translation>
    </message>
    <message>
        <source>« %1 » n&apos;a pas été écrit : %2. Un fichier de ce nom déjà présent reste tel qu&apos;il était.</source>
        <translation>“%1” was not written: %2. A file of that name that was already there stays as it was.</translation>
    </message>
    <message>
        <source>Ecriture en cours</source>
        <translation>Write in progress</translation>
    </message>
    <message>
        <source>Des paramètres sont en cours d&apos;écriture dans le convertisseur. Arrêter l&apos;écriture et quitter ?</source>
        <translation>Parameters are being written into the converter. Stop the write and quit?</translation>
    </message>
    <message>
        <source>L&apos;écriture a été arrêtée.</source>
        <translation>The write was stopped.</translation>
    </message>
    <message>
        <source>Le paramètre %1 a été envoyé sans que le convertisseur le confirme.</source>
        <translation>Parameter %1 was sent without the converter confirming it.</translation>
    </message>
    <message>
        <source>Ecriture arrêtée</source>
        <translation>Write stopped</translation>
    </message>
</context>
<context>
    <name>ParameterModificationWindow</name>
    <message>
        <source>Modification des paramètres</source>
        <translation>Parameter editing</translation>
    </message>
    <message>
        <source>Paramètre</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>Valeur décimale</source>
        <translation>Decimal value</translation>
    </message>
    <message>
        <source>Unité</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>Lire</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Modifier</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Sauvegarder</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Fermer</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Erreur</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Une erreur est apparue. Vérifiez que le convertisseur est en mode Réglage/Maintenance.</source>
        <translation>An error occurred. Check that the converter is in settings/maintenance mode.</translation>
    </message>
</context>
<context>
    <name>ParametersDiffWindow</name>
    <message>
        <source>Différences</source>
        <translation>Differences</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align=&quot;center&quot;&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;Différences fichier de paramètres - convertisseur&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align=&quot;center&quot;&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;Differences between parameter file and converter&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Success</translation>
    </message>
    <message>
        <source>L&apos;opération s&apos;est déroulée correctement.</source>
        <translation>The operation completed successfully.</translation>
    </message>
</context>
<context>
    <name>ParametersReviewWindow</name>
    <message>
        <source>Paramètres modifiés par le fichier</source>
        <translation>Parameters changed by the file</translation>
    </message>
    <message>
        <source>&amp;Paramètres que l&apos;écriture va modifier (%1) :</source>
        <translation>&amp;Parameters the write will change (%1):</translation>
    </message>
    <message>
        <source>Id</source>
        <translation>Id</translation>
    </message>
    <message>
        <source>Paramètre</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>Unité</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>Valeur actuelle</source>
        <translation>Current value</translation>
    </message>
    <message>
        <source>Nouvelle valeur</source>
        <translation>New value</translation>
    </message>
    <message>
        <source>Ecrire</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ParametersStatusWindow</name>
    <message>
        <source>Progression</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>PersistenceManager</name>
    <message>
        <source>Le fichier de réglages %1 n&apos;est pas lu : %2.</source>
        <translation>The settings file %1 is not read: %2.</translation>
    </message>
    <message>
        <source>pas de copie possible dans %1</source>
        <translation>no copy possible in %1</translation>
    </message>
    <message>
        <source>Les réglages n&apos;ont pas été enregistrés dans %1 : %2.</source>
        <translation>The settings were not saved to %1: %2.</translation>
    </message>
    <message>
        <source>il n&apos;a pas été lu au démarrage</source>
        <translation>it was not read at start-up</translation>
    </message>
    <message>
        <source>écriture impossible dans %1</source>
        <translation>cannot write to %1</translation>
    </message>
    <message>
        <source>l&apos;entrée %1 n&apos;y serait pas lisible</source>
        <translation>the entry %1 would not be readable there</translation>
    </message>
</context>
<context>
    <name>PlotRecorder</name>
    <message>
        <source>Le champ %1 n&apos;existe pas.</source>
        <translation>The field %1 does not exist.</translation>
    </message>
    <message>
        <source>Deux unités au plus peuvent être tracées ensemble (%1 et %2).</source>
        <translation>At most two units can be plotted together (%1 and %2).</translation>
    </message>
    <message>
        <source>brut</source>
        <translation>raw</translation>
    </message>
</context>
<context>
    <name>PlotView</name>
    <message>
        <source>Temps (s)</source>
        <translation>Time (s)</translation>
    </message>
</context>
<context>
    <name>PlotsController</name>
    <message>
        <source>Le maximum d&apos;un axe doit être supérieur à son minimum.</source>
        <translation>An axis&apos;s maximum must be greater than its minimum.</translation>
    </message>
    <message>
        <source>Valeur brute</source>
        <translation>Raw value</translation>
    </message>
    <message>
        <source>Cliquer sur les courbes pour lire leurs valeurs.</source>
        <translation>Click on the plot to read the curves&apos; values.</translation>
    </message>
    <message>
        <source>Curseur à %1 s</source>
        <translation>Cursor at %1 s</translation>
    </message>
    <message>
        <source>Enregistrer les courbes</source>
        <translation>Save the plots</translation>
    </message>
    <message>
        <source>Fichiers CSV (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>Le fichier %1 n&apos;a pas pu être écrit : %2</source>
        <translation>The file %1 could not be written: %2</translation>
    </message>
    <message>
        <source>Enregistrement de %1...</source>
        <translation>Saving %1...</translation>
    </message>
    <message>
        <source>Enregistré : %1 et %2</source>
        <translation>Saved: %1 and %2</translation>
    </message>
</context>
<context>
    <name>PlotsWidget</name>
    <message>
        <source>Axe gauche</source>
        <translation>Left axis</translation>
    </message>
    <message>
        <source>Axe droit</source>
        <translation>Right axis</translation>
    </message>
    <message>
        <source>Gauche</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Droit</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>&amp;Champs tracés</source>
        <translation>&amp;Plotted fields</translation>
    </message>
    <message>
        <source>Trame / champ</source>
        <translation>Frame / field</translation>
    </message>
    <message>
        <source>Unité</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>Champs tracés</source>
        <translation>Plotted fields</translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation>P&amp;ause</translation>
    </message>
    <message>
        <source>&amp;Suivre</source>
        <translation>&amp;Follow</translation>
    </message>
    <message>
        <source>Revenir aux dernières valeurs (touche Fin)</source>
        <translation>Back to the newest values (End key)</translation>
    </message>
    <message>
        <source>&amp;Durée affichée</source>
        <translation>&amp;Time span</translation>
    </message>
    <message>
        <source> s</source>
        <translation> s</translation>
    </message>
    <message>
        <source>Durée affichée</source>
        <translation>Time span</translation>
    </message>
    <message>
        <source>Échelle &amp;automatique</source>
        <translation>A&amp;utoscale</translation>
    </message>
    <message>
        <source>&amp;Enregistrer</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Enregistre les valeurs gardées en CSV et la vue en PNG</source>
        <translation>Saves the kept values as CSV and the view as PNG</translation>
    </message>
    <message>
        <source>Échelle manuelle des axes</source>
        <translation>Manual axis ranges</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>%1 max</source>
        <translation>%1 max</translation>
    </message>
    <message>
        <source>%1 minimum</source>
        <translation>%1 minimum</translation>
    </message>
    <message>
        <source>%1 maximum</source>
        <translation>%1 maximum</translation>
    </message>
    <message>
        <source>Courbes</source>
        <translation>Plots</translation>
    </message>
    <message>
        <source>Molette ou +/- : zoom ; glisser ou flèches : déplacement ; clic : curseur ; Fin : suivre</source>
        <translation>Wheel or +/-: zoom; drag or arrows: pan; click: cursor; End: follow</translation>
    </message>
    <message>
        <source>brut</source>
        <translation>raw</translation>
    </message>
</context>
<context>
    <name>ProtocolExport</name>
    <message>
        <source>Exporter la description du protocole</source>
        <translation>Export the protocol description</translation>
    </message>
    <message>
        <source>Fichiers DBC (*.dbc)</source>
        <translation>DBC files (*.dbc)</translation>
    </message>
    <message>
        <source>Erreur</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>La description du protocole n&apos;a pas pu être écrite dans « %1 » : %2
Un fichier existant à cet endroit n&apos;a pas été modifié.</source>
        <translation>The protocol description could not be written to “%1”: %2
An existing file at that place was left unchanged.</translation>
    </message>
    <message>
        <source>Informations</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>La description du protocole a été écrite dans « %1 ».</source>
        <translation>The protocol description was written to “%1”.</translation>
    </message>
</context>
<context>
    <name>RunLog</name>
    <message>
        <source>Journal --log refusé : %1.</source>
        <translation>--log record refused: %1.</translation>
    </message>
    <message>
        <source>La ligne du journal %1 n&apos;a pas été écrite : %2.</source>
        <translation>The record line in %1 was not written: %2.</translation>
    </message>
    <message>
        <source>%1 n&apos;est pas un fichier ordinaire</source>
        <translation>%1 is not a regular file</translation>
    </message>
    <message>
        <source>%1 : %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>le dossier %1 n&apos;existe pas</source>
        <translation>the folder %1 does not exist</translation>
    </message>
    <message>
        <source>ce n&apos;est pas un fichier ordinaire</source>
        <translation>it is not a regular file</translation>
    </message>
    <message>
        <source>le disque est plein</source>
        <translation>the disk is full</translation>
    </message>
</context>
<context>
    <name>RxFrameWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Nombre</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>Période</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>Reset number and period</source>
        <translation>Reset count and period</translation>
    </message>
    <message>
        <source>R</source>
        <translation>R</translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>ce n&apos;est pas un fichier ordinaire</source>
        <translation>it is not a regular file</translation>
    </message>
    <message>
        <source>c&apos;est un lien symbolique vers un fichier absent</source>
        <translation>it is a symbolic link to a missing file</translation>
    </message>
    <message>
        <source>c&apos;est un lien symbolique vers autre chose qu&apos;un fichier ordinaire</source>
        <translation>it is a symbolic link to something other than a regular file</translation>
    </message>
    <message>
        <source>c&apos;est un lien symbolique vers le fichier d&apos;un autre utilisateur</source>
        <translation>it is a symbolic link to another user&apos;s file</translation>
    </message>
    <message>
        <source>il dépasse 1 Mio</source>
        <translation>it is larger than 1 MiB</translation>
    </message>
    <message>
        <source>il a changé pendant la lecture</source>
        <translation>it changed while being read</translation>
    </message>
</context>
<context>
    <name>StatusReport</name>
    <message>
        <source>inconnu</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>État : %1</source>
        <translation>State: %1</translation>
    </message>
    <message>
        <source>Mode : %1, régulation : %2, limite de courant : %3 A, puissance max : %4 W</source>
        <translation>Mode: %1, regulation: %2, current limit: %3 A, maximum power: %4 W</translation>
    </message>
    <message>
        <source>Consigne (brute) : %1, limitation : %2, clamp : %3</source>
        <translation>Setpoint (raw): %1, limitation: %2, clamp: %3</translation>
    </message>
    <message>
        <source>aucune</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Tensions : V High %1 V, V Low %2 V, V High2 %3 V, V Low2 %4 V</source>
        <translation>Voltages: V High %1 V, V Low %2 V, V High2 %3 V, V Low2 %4 V</translation>
    </message>
    <message>
        <source>Courants : I High %1 A, I Low %2 A, I High2 %3 A, I Low2 %4 A</source>
        <translation>Currents: I High %1 A, I Low %2 A, I High2 %3 A, I Low2 %4 A</translation>
    </message>
    <message>
        <source>Puissances : P Low %1 W, P High %2 W</source>
        <translation>Powers: P Low %1 W, P High %2 W</translation>
    </message>
    <message>
        <source>Températures : entrée %1 °C, sortie %2 °C, entrée 2 %3 °C, sortie 2 %4 °C</source>
        <translation>Temperatures: inlet %1 °C, outlet %2 °C, inlet 2 %3 °C, outlet 2 %4 °C</translation>
    </message>
    <message>
        <source>  erreur critique : %1</source>
        <translation>  critical error: %1</translation>
    </message>
    <message>
        <source>  erreur de fonctionnement : %1</source>
        <translation>  operating error: %1</translation>
    </message>
    <message>
        <source>  avertissement : %1</source>
        <translation>  warning: %1</translation>
    </message>
    <message>
        <source>Alarmes actives : inconnues (trames non reçues)</source>
        <translation>Active alarms: unknown (frames not received)</translation>
    </message>
    <message>
        <source>Alarmes actives : aucune</source>
        <translation>Active alarms: none</translation>
    </message>
    <message>
        <source>Alarmes actives :</source>
        <translation>Active alarms:</translation>
    </message>
</context>
<context>
    <name>TxFrameWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Période</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Envoi Périodique</source>
        <translation>Periodic send</translation>
    </message>
    <message>
        <source>Envoi</source>
        <translation>Send</translation>
    </message>
</context>
</TS>
