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
    <message>
        <source>Démarrer ou arrêter le convertisseur (Ctrl+Maj+S)</source>
        <translation>Start or stop the converter (Ctrl+Shift+S)</translation>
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
        <source>La ligne %1 du fichier n&apos;est pas un identifiant suivi d&apos;une valeur hexadécimale : « %2 ».</source>
        <translation>Line %1 of the file is not an identifier followed by a hexadecimal value: &quot;%2&quot;.</translation>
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
        <source>Le convertisseur est en marche : l&apos;arrêter et quitter ?</source>
        <translation>The converter is running: stop it and quit?</translation>
    </message>
    <message>
        <source>Le convertisseur n&apos;a pas signalé son arrêt dans les 5 secondes ; le programme se ferme quand même.</source>
        <translation>The converter did not report its stop within 5 seconds; the program closes anyway.</translation>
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
        <source>Démarrer / arrêter le convertisseur</source>
        <translation>Start / stop the converter</translation>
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
    <name>ParameterComparison</name>
    <message>
        <source>Id : %1 - Fichier local : %2 - Convertisseur : %3
</source>
        <translation>Id: %1 - Local file: %2 - Converter: %3
</translation>
    </message>
    <message>
        <source>Id : %1 - Fichier local : %2 - Convertisseur : manquant
</source>
        <translation>Id: %1 - Local file: %2 - Converter: missing
</translation>
    </message>
    <message>
        <source>Id : %1 - Fichier local : manquant - Convertisseur : %2
</source>
        <translation>Id: %1 - Local file: missing - Converter: %2
</translation>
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
        <source>Le fichier « %1 » ne peut pas être lu : %2</source>
        <translation>The file &quot;%1&quot; cannot be read: %2</translation>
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
    <name>ParametersStatusWindow</name>
    <message>
        <source>Progression</source>
        <translation>Progress</translation>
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
