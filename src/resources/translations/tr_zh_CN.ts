<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en_US">
<context>
    <name>TrackStatus</name>
    <message>
        <source>Cannot read this recording</source>
        <translation>无法读取此录像</translation>
    </message>
    <message>
        <source>No GPS data in this recording</source>
        <translation>此录像中没有 GPS 数据</translation>
    </message>
    <message>
        <source>No GPS fix in this recording</source>
        <translation>此录像中没有 GPS 定位</translation>
    </message>
    <message>
        <source>GPS data in a format this version cannot read</source>
        <translation>此版本无法读取该格式的 GPS 数据</translation>
    </message>
    <message>
        <source>Recording cut short: its index is missing</source>
        <translation>录像被截断：缺少索引</translation>
    </message>
</context>
</TS>
