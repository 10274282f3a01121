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
</context>
<context>
    <name>CsvParameter</name>
    <message>
        <source>La ligne %1 du fichier n&apos;est pas un identifiant suivi d&apos;une valeur hexadécimale : « %2 ».</source>
        <translation>Line %1 of the file is not an identifier followed by a hexadecimal value: &quot;%2&quot;.</translation>
    </message>
</context>
<context>
    <name>ExpertModeWindow</name>
    <message>
        <source>Mode expert</source>
        <translation>Expert mode</translation>
    </message>
    <message>
        <source>Mode de passe</source>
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
        <source>Fichier</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Configuration CAN</source>
        <translation>CAN Configuration</translation>
    </message>
    <message>
        <source>Paramètres</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>Affichage</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Aide</source>
        <translation>Help</translation>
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
