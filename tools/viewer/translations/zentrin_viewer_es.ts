<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>CalendarButton</name>
    <message>
        <source>Add to calendar</source>
        <translation>Añadir al calendario</translation>
    </message>
</context>
<context>
    <name>Findings</name>
    <message>
        <source>This file does not open as a pass. %1 errors:</source>
        <translation>Este archivo no se abre como pase. %1 errores:</translation>
    </message>
    <message>
        <source>This file does not open as a pass. 1 error:</source>
        <translation>Este archivo no se abre como pase. 1 error:</translation>
    </message>
    <message>
        <source>Zentrin pass viewer</source>
        <translation>Visor de pases Zentrin</translation>
    </message>
</context>
<context>
    <name>FolderViewer</name>
    <message>
        <source> · click one to open it · drop files to add them</source>
        <translation> · haga clic en uno para abrirlo · suelte archivos para añadirlos</translation>
    </message>
    <message>
        <source>%1 passes</source>
        <translation>%1 pases</translation>
    </message>
    <message>
        <source>1 pass</source>
        <translation>1 pase</translation>
    </message>
    <message>
        <source>No passes yet: drop .pkpass files here</source>
        <translation>Aún no hay pases: suelte aquí archivos .pkpass</translation>
    </message>
    <message>
        <source>Reading the folder…</source>
        <translation>Leyendo la carpeta…</translation>
    </message>
    <message>
        <source>Zentrin passes: %1</source>
        <translation>Pases de Zentrin: %1</translation>
    </message>
</context>
<context>
    <name>Viewer</name>
    <message>
        <source>Zentrin pass viewer</source>
        <translation>Visor de pases Zentrin</translation>
    </message>
    <message>
        <source>Click or Space to turn the card</source>
        <translation>Haga clic o pulse Espacio para dar la vuelta a la tarjeta</translation>
    </message>
    <message>
        <source>Pass %1 of %2 · click or Space to turn · ← → for the others</source>
        <translation>Pase %1 de %2 · clic o Espacio para dar la vuelta · ← → para los demás</translation>
    </message>
</context>
</TS>
