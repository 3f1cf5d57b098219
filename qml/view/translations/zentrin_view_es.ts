<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>PassCard</name>
    <message>
        <source>VOID</source>
        <translation>ANULADO</translation>
    </message>
    <message>
        <source>EXPIRED</source>
        <translation>CADUCADO</translation>
    </message>
    <message>
        <source>This barcode is too large to show on this card; its code is:</source>
        <translation>Este código de barras es demasiado grande para esta tarjeta; su código es:</translation>
    </message>
    <message>
        <source>Space or Enter turns the card over</source>
        <translation>Espacio o Intro da la vuelta a la tarjeta</translation>
    </message>
    <message>
        <source>Barcode</source>
        <translation>Código de barras</translation>
    </message>
</context>
</TS>
