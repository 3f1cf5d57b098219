<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CalendarButton</name>
    <message>
        <source>Add to calendar</source>
        <translation>添加到日历</translation>
    </message>
</context>
<context>
    <name>Findings</name>
    <message>
        <source>This file does not open as a pass. %1 errors:</source>
        <translation>此文件无法作为卡券打开。%1 个错误：</translation>
    </message>
    <message>
        <source>This file does not open as a pass. 1 error:</source>
        <translation>此文件无法作为卡券打开。1 个错误：</translation>
    </message>
    <message>
        <source>Zentrin pass viewer</source>
        <translation>Zentrin 卡券查看器</translation>
    </message>
</context>
<context>
    <name>FolderViewer</name>
    <message>
        <source> · click one to open it · drop files to add them</source>
        <translation> · 点击打开 · 拖放文件以添加</translation>
    </message>
    <message>
        <source>%1 passes</source>
        <translation>%1 张卡券</translation>
    </message>
    <message>
        <source>1 pass</source>
        <translation>1 张卡券</translation>
    </message>
    <message>
        <source>No passes yet: drop .pkpass files here</source>
        <translation>还没有卡券：将 .pkpass 文件拖放到此处</translation>
    </message>
    <message>
        <source>Reading the folder…</source>
        <translation>正在读取文件夹…</translation>
    </message>
    <message>
        <source>Zentrin passes: %1</source>
        <translation>Zentrin 卡券：%1</translation>
    </message>
</context>
<context>
    <name>Viewer</name>
    <message>
        <source>Zentrin pass viewer</source>
        <translation>Zentrin 卡券查看器</translation>
    </message>
    <message>
        <source>Click or Space to turn the card</source>
        <translation>点击或按空格键翻转卡片</translation>
    </message>
    <message>
        <source>Pass %1 of %2 · click or Space to turn · ← → for the others</source>
        <translation>第 %1 张，共 %2 张 · 点击或按空格键翻转 · ← → 查看其他</translation>
    </message>
</context>
</TS>
