<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>CalendarButton</name>
    <message>
        <source>Add to calendar</source>
        <translation>Ajouter au calendrier</translation>
    </message>
</context>
<context>
    <name>Findings</name>
    <message>
        <source>This file does not open as a pass. %1 errors:</source>
        <translation>Ce fichier ne s’ouvre pas comme un pass. %1 erreurs :</translation>
    </message>
    <message>
        <source>This file does not open as a pass. 1 error:</source>
        <translation>Ce fichier ne s’ouvre pas comme un pass. 1 erreur :</translation>
    </message>
    <message>
        <source>Zentrin pass viewer</source>
        <translation>Visionneuse de pass Zentrin</translation>
    </message>
</context>
<context>
    <name>FolderViewer</name>
    <message>
        <source> · click one to open it · drop files to add them</source>
        <translation> · cliquez sur un pass pour l’ouvrir · déposez des fichiers pour les ajouter</translation>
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
        <translation>Aucun pass pour l’instant : déposez des fichiers .pkpass ici</translation>
    </message>
    <message>
        <source>Reading the folder…</source>
        <translation>Lecture du dossier…</translation>
    </message>
    <message>
        <source>Zentrin passes: %1</source>
        <translation>Pass Zentrin : %1</translation>
    </message>
</context>
<context>
    <name>Viewer</name>
    <message>
        <source>Zentrin pass viewer</source>
        <translation>Visionneuse de pass Zentrin</translation>
    </message>
    <message>
        <source>Click or Space to turn the card</source>
        <translation>Cliquez ou appuyez sur Espace pour retourner la carte</translation>
    </message>
    <message>
        <source>Pass %1 of %2 · click or Space to turn · ← → for the others</source>
        <translation>Pass %1 sur %2 · clic ou Espace pour retourner · ← → pour les autres</translation>
    </message>
</context>
</TS>
