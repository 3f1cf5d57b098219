<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name>PassCard</name>
    <message>
        <source>VOID</source>
        <translation>ANNULLATO</translation>
    </message>
    <message>
        <source>EXPIRED</source>
        <translation>SCADUTO</translation>
    </message>
    <message>
        <source>This barcode is too large to show on this card; its code is:</source>
        <translation>Questo codice a barre è troppo grande per questa carta; il suo codice è:</translation>
    </message>
    <message>
        <source>Space or Enter turns the card over</source>
        <translation>Spazio o Invio gira la carta</translation>
    </message>
    <message>
        <source>Barcode</source>
        <translation>Codice a barre</translation>
    </message>
</context>
</TS>
