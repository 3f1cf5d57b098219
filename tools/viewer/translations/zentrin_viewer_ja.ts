<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>CalendarButton</name>
    <message>
        <source>Add to calendar</source>
        <translation>カレンダーに追加</translation>
    </message>
</context>
<context>
    <name>Findings</name>
    <message>
        <source>This file does not open as a pass. %1 errors:</source>
        <translation>このファイルはパスとして開けません。エラー %1 件:</translation>
    </message>
    <message>
        <source>This file does not open as a pass. 1 error:</source>
        <translation>このファイルはパスとして開けません。エラー 1 件:</translation>
    </message>
    <message>
        <source>Zentrin pass viewer</source>
        <translation>Zentrin パスビューア</translation>
    </message>
</context>
<context>
    <name>FolderViewer</name>
    <message>
        <source> · click one to open it · drop files to add them</source>
        <translation> · クリックで開く · ファイルをドロップして追加</translation>
    </message>
    <message>
        <source>%1 passes</source>
        <translation>%1 件のパス</translation>
    </message>
    <message>
        <source>1 pass</source>
        <translation>1 件のパス</translation>
    </message>
    <message>
        <source>No passes yet: drop .pkpass files here</source>
        <translation>パスはまだありません: .pkpass ファイルをここにドロップしてください</translation>
    </message>
    <message>
        <source>Reading the folder…</source>
        <translation>フォルダーを読み込み中…</translation>
    </message>
    <message>
        <source>Zentrin passes: %1</source>
        <translation>Zentrin パス: %1</translation>
    </message>
</context>
<context>
    <name>Viewer</name>
    <message>
        <source>Zentrin pass viewer</source>
        <translation>Zentrin パスビューア</translation>
    </message>
    <message>
        <source>Click or Space to turn the card</source>
        <translation>クリックまたはスペースキーでカードを裏返します</translation>
    </message>
    <message>
        <source>Pass %1 of %2 · click or Space to turn · ← → for the others</source>
        <translation>パス %1 / %2 · クリックまたはスペースで裏返す · ← → で切り替え</translation>
    </message>
</context>
</TS>
