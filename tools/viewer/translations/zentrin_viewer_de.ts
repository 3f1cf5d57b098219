<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>CalendarButton</name>
    <message>
        <source>Add to calendar</source>
        <translation>Zum Kalender hinzufügen</translation>
    </message>
</context>
<context>
    <name>Findings</name>
    <message>
        <source>This file does not open as a pass. %1 errors:</source>
        <translation>Diese Datei lässt sich nicht als Pass öffnen. %1 Fehler:</translation>
    </message>
    <message>
        <source>This file does not open as a pass. 1 error:</source>
        <translation>Diese Datei lässt sich nicht als Pass öffnen. 1 Fehler:</translation>
    </message>
    <message>
        <source>Zentrin pass viewer</source>
        <translation>Zentrin-Passanzeige</translation>
    </message>
</context>
<context>
    <name>FolderViewer</name>
    <message>
        <source> · click one to open it · drop files to add them</source>
        <translation> · zum Öffnen anklicken · Dateien zum Hinzufügen hierher ziehen</translation>
    </message>
    <message>
        <source>%1 passes</source>
        <translation>%1 Pässe</translation>
    </message>
    <message>
        <source>1 pass</source>
        <translation>1 Pass</translation>
    </message>
    <message>
        <source>No passes yet: drop .pkpass files here</source>
        <translation>Noch keine Pässe: .pkpass-Dateien hier ablegen</translation>
    </message>
    <message>
        <source>Reading the folder…</source>
        <translation>Ordner wird gelesen…</translation>
    </message>
    <message>
        <source>Zentrin passes: %1</source>
        <translation>Zentrin-Pässe: %1</translation>
    </message>
</context>
<context>
    <name>Viewer</name>
    <message>
        <source>Zentrin pass viewer</source>
        <translation>Zentrin-Passanzeige</translation>
    </message>
    <message>
        <source>Click or Space to turn the card</source>
        <translation>Klicken oder Leertaste dreht die Karte</translation>
    </message>
    <message>
        <source>Pass %1 of %2 · click or Space to turn · ← → for the others</source>
        <translation>Pass %1 von %2 · Klicken oder Leertaste dreht · ← → für die anderen</translation>
    </message>
</context>
</TS>
