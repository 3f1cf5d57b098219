<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name>CalendarButton</name>
    <message>
        <source>Add to calendar</source>
        <translation>Aggiungi al calendario</translation>
    </message>
</context>
<context>
    <name>Findings</name>
    <message>
        <source>This file does not open as a pass. %1 errors:</source>
        <translation>Questo file non si apre come pass. %1 errori:</translation>
    </message>
    <message>
        <source>This file does not open as a pass. 1 error:</source>
        <translation>Questo file non si apre come pass. 1 errore:</translation>
    </message>
    <message>
        <source>Zentrin pass viewer</source>
        <translation>Visualizzatore di pass Zentrin</translation>
    </message>
</context>
<context>
    <name>FolderViewer</name>
    <message>
        <source> · click one to open it · drop files to add them</source>
        <translation> · fai clic su uno per aprirlo · trascina qui i file per aggiungerli</translation>
    </message>
    <message>
        <source>%1 passes</source>
        <translation>%1 pass</translation>
    </message>
    <message>
        <source>1 pass</source>
        <translation>1 pass</translation>
    </message>
    <message>
        <source>No passes yet: drop .pkpass files here</source>
        <translation>Ancora nessun pass: trascina qui i file .pkpass</translation>
    </message>
    <message>
        <source>Reading the folder…</source>
        <translation>Lettura della cartella…</translation>
    </message>
    <message>
        <source>Zentrin passes: %1</source>
        <translation>Pass Zentrin: %1</translation>
    </message>
</context>
<context>
    <name>Viewer</name>
    <message>
        <source>Zentrin pass viewer</source>
        <translation>Visualizzatore di pass Zentrin</translation>
    </message>
    <message>
        <source>Click or Space to turn the card</source>
        <translation>Fai clic o premi Spazio per girare la carta</translation>
    </message>
    <message>
        <source>Pass %1 of %2 · click or Space to turn · ← → for the others</source>
        <translation>Pass %1 di %2 · clic o Spazio per girare · ← → per gli altri</translation>
    </message>
</context>
</TS>
