<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>PassCard</name>
    <message>
        <source>VOID</source>
        <translation>ANNULÉ</translation>
    </message>
    <message>
        <source>EXPIRED</source>
        <translation>EXPIRÉ</translation>
    </message>
    <message>
        <source>This barcode is too large to show on this card; its code is:</source>
        <translation>Ce code-barres est trop grand pour cette carte ; son code est :</translation>
    </message>
    <message>
        <source>Space or Enter turns the card over</source>
        <translation>Espace ou Entrée retourne la carte</translation>
    </message>
    <message>
        <source>Barcode</source>
        <translation>Code-barres</translation>
    </message>
</context>
</TS>
