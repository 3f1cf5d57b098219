<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>PassCard</name>
    <message>
        <source>VOID</source>
        <translation>無効</translation>
    </message>
    <message>
        <source>EXPIRED</source>
        <translation>期限切れ</translation>
    </message>
    <message>
        <source>This barcode is too large to show on this card; its code is:</source>
        <translation>このバーコードはこのカードに表示するには大きすぎます。コード:</translation>
    </message>
    <message>
        <source>Space or Enter turns the card over</source>
        <translation>スペースキーまたはEnterキーでカードを裏返します</translation>
    </message>
    <message>
        <source>Barcode</source>
        <translation>バーコード</translation>
    </message>
</context>
</TS>
