<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>PassCard</name>
    <message>
        <source>VOID</source>
        <translation>UNGÜLTIG</translation>
    </message>
    <message>
        <source>EXPIRED</source>
        <translation>ABGELAUFEN</translation>
    </message>
    <message>
        <source>This barcode is too large to show on this card; its code is:</source>
        <translation>Dieser Barcode ist zu groß für diese Karte; sein Code lautet:</translation>
    </message>
    <message>
        <source>Space or Enter turns the card over</source>
        <translation>Leertaste oder Eingabetaste dreht die Karte um</translation>
    </message>
    <message>
        <source>Barcode</source>
        <translation>Barcode</translation>
    </message>
</context>
</TS>
