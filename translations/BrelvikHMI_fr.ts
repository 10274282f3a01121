<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="fr">
<context>
    <name>BitrateSelectionWindow</name>
    <message>
        <source>Dialog</source>
        <translation>Débit CAN</translation>
    </message>
</context>
<context>
    <name>CalibrationWidget</name>
    <message>
        <source>Product</source>
        <translation>Produit</translation>
    </message>
    <message>
        <source>Power board 1</source>
        <translation>Carte de puissance 1</translation>
    </message>
    <message>
        <source>Power board 2</source>
        <translation>Carte de puissance 2</translation>
    </message>
    <message>
        <source>Not Set</source>
        <translation>Non défini</translation>
    </message>
</context>
<context>
    <name>ControlWidget</name>
    <message>
        <source>Not Set</source>
        <translation>Non défini</translation>
    </message>
    <message>
        <source>Not available</source>
        <translation>Non disponible</translation>
    </message>
</context>
<context>
    <name>ControlWidgetController</name>
    <message>
        <source>Power </source>
        <translation>Puissance </translation>
    </message>
    <message>
        <source>Ramp </source>
        <translation>Rampe </translation>
    </message>
    <message>
        <source>Temperature </source>
        <translation>Température </translation>
    </message>
    <message>
        <source>No limitation</source>
        <translation>Aucune</translation>
    </message>
</context>
<context>
    <name>ParametersDiffWindow</name>
    <message>
        <source>Success</source>
        <translation>Succès</translation>
    </message>
</context>
<context>
    <name>RxFrameWidget</name>
    <message>
        <source>Reset number and period</source>
        <translation>Remettre à zéro le nombre et la période</translation>
    </message>
</context>
</TS>
