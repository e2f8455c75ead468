<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>MapBridge</name>
    <message>
        <source>谷歌地图需要 API 密钥 — 显示 OpenStreetMap</source>
        <translation>Google map needs an API key — showing OpenStreetMap</translation>
    </message>
    <message>
        <source>百度地图需要 API 密钥 — 显示 OpenStreetMap</source>
        <translation>Baidu map needs an API key — showing OpenStreetMap</translation>
    </message>
    <message>
        <source>地图瓦片不可用</source>
        <translation>Map tiles unavailable</translation>
    </message>
    <message>
        <source>回到当前位置</source>
        <translation>Back to the marker</translation>
    </message>
</context>
<context>
    <name>PelmoraMainWindow</name>
    <message>
        <source>保存片段…</source>
        <translation>Save clip…</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;上一秒&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Back 1 second&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;下一秒&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Forward 1 second&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;停止&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Stop&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;全屏播放&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Full screen&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;快放(较快)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;2.5× speed&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;快放(非常快)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;2.5× speed&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;快放&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;1.5× speed&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;慢放(较慢)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;¼× speed&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;慢放&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;½× speed&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;打开文件&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Open File&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;抓拍图片&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Snapshot&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;播放/暂停&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Play/Pause&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;放大&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Zoom in&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;普通速度&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Normal speed&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;缩小&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Zoom out&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;设置&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Settings&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;静音&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Mute&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>重力感应</source>
        <translation>G-sensor</translation>
    </message>
    <message>
        <source>纬 度</source>
        <translation>Latitude</translation>
    </message>
    <message>
        <source>经 度</source>
        <translation>Longitude</translation>
    </message>
    <message>
        <source>保持画面比例</source>
        <translation>Keep aspect ratio</translation>
    </message>
    <message>
        <source>铺满屏幕</source>
        <translation>Stretch to fill</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>全屏</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <source>下一个重力感应事件</source>
        <translation>Next G-sensor event</translation>
    </message>
    <message>
        <source>上一个重力感应事件</source>
        <translation>Previous G-sensor event</translation>
    </message>
    <message>
        <source>导出轨迹…</source>
        <translation>Export track…</translation>
    </message>
    <message>
        <source>导出行程…</source>
        <translation>Export trip…</translation>
    </message>
    <message>
        <source>导出全部轨迹…</source>
        <translation>Export all tracks…</translation>
    </message>
    <message>
        <source>修复…</source>
        <translation>Repair…</translation>
    </message>
    <message>
        <source>选择同一摄像机的完好录像</source>
        <translation>Choose a healthy recording of the same camera</translation>
    </message>
    <message>
        <source>正在修复 %1…</source>
        <translation>Repairing %1…</translation>
    </message>
    <message>
        <source>修复录像</source>
        <translation>Repair recording</translation>
    </message>
    <message>
        <source>已修复 %1：%2 秒视频、%3 秒音频、%4 个 GPS 定位</source>
        <translation>Repaired %1: %2 s of video, %3 s of audio, %4 GPS fixes</translation>
    </message>
    <message>
        <source>无法修复 %1：%2</source>
        <translation>Cannot repair %1: %2</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>轨迹</source>
        <translation>tracks</translation>
    </message>
    <message>
        <source>导出轨迹</source>
        <translation>Export Track</translation>
    </message>
    <message>
        <source>无法写入 %1：%2</source>
        <translation>Cannot write %1: %2</translation>
    </message>
    <message>
        <source>轨迹已导出：%1</source>
        <translation>Track exported: %1</translation>
    </message>
    <message>
        <source>打开文件夹</source>
        <translation>Open Folder</translation>
    </message>
    <message>
        <source>打开文件…</source>
        <translation>Open files…</translation>
    </message>
    <message>
        <source>打开文件夹…</source>
        <translation>Open folder…</translation>
    </message>
    <message>
        <source>%1，%2</source>
        <translation>%1, %2</translation>
    </message>
    <message numerus="yes">
        <source>已添加 %n 个录像</source>
        <translation>
            <numerusform>%n recording added</numerusform>
            <numerusform>%n recordings added</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>跳过 %n 个文件</source>
        <translation>
            <numerusform>%n file skipped</numerusform>
            <numerusform>%n files skipped</numerusform>
        </translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>平均速度</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>最高速度</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>行驶距离</source>
        <translation>Distance</translation>
    </message>
    <message>
        <source>无法播放：%1</source>
        <translation>Cannot play: %1</translation>
    </message>
    <message>
        <source>文件不存在：%1</source>
        <translation>File not found: %1</translation>
    </message>
    <message>
        <source>不是录像文件：%1</source>
        <translation>Not a recording: %1</translation>
    </message>
    <message>
        <source>截图已保存：%1</source>
        <translation>Snapshot saved: %1</translation>
    </message>
    <message>
        <source>无法保存截图：%1</source>
        <translation>Cannot save the snapshot: %1</translation>
    </message>
    <message>
        <source>无法保存截图：%1：%2</source>
        <translation>Cannot save the snapshot %1: %2</translation>
    </message>
    <message>
        <source>打开文件</source>
        <translation>Open File</translation>
    </message>
    <message>
        <source>拍照</source>
        <translation>Snapshot</translation>
    </message>
    <message>
        <source>播放/暂停</source>
        <translation>Play/Pause</translation>
    </message>
    <message>
        <source>文件名</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>文件大小</source>
        <translation>Size</translation>
    </message>
</context>
<context>
    <name>Trips</name>
    <message>
        <source>相机时钟比 GPS 时间快 %1 小时</source>
        <translation>camera clock is %1 h ahead of GPS time</translation>
    </message>
    <message>
        <source>相机时钟比 GPS 时间慢 %1 小时</source>
        <translation>camera clock is %1 h behind GPS time</translation>
    </message>
    <message>
        <source>%1 秒</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 分钟</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>%1 小时 %2 分钟</source>
        <translation>%1 h %2 min</translation>
    </message>
</context>
<context>
    <name>VoAppSettingDialog</name>
    <message>
        <source>系统设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>语言设置：</source>
        <translation>Language:</translation>
    </message>
    <message>
        <source>地图选择：</source>
        <translation>Map:</translation>
    </message>
    <message>
        <source>速度单位：</source>
        <translation>Speed unit:</translation>
    </message>
    <message>
        <source>重力感应：</source>
        <translation>G-sensor:</translation>
    </message>
    <message>
        <source>抓拍路径</source>
        <translation>Snapshot folder</translation>
    </message>
    <message>
        <source>抓拍路径：</source>
        <translation>Snapshot folder:</translation>
    </message>
    <message>
        <source>保 存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>谷歌地图</source>
        <translation>Google Map</translation>
    </message>
    <message>
        <source>百度地图</source>
        <translation>Baidu Map</translation>
    </message>
    <message>
        <source>英里/小时</source>
        <translation>mph</translation>
    </message>
    <message>
        <source>事件阈值：</source>
        <translation>Event threshold:</translation>
    </message>
    <message>
        <source>总加速度偏离 1 g 超过此值即为一次重力感应事件</source>
        <translation>A G-sensor event is where the total acceleration departs from 1 g by more than this</translation>
    </message>
    <message>
        <source>记录仪支持重力感应</source>
        <translation>Recorder has a G-sensor</translation>
    </message>
    <message>
        <source>记录仪没有重力感应</source>
        <translation>Recorder has no G-sensor</translation>
    </message>
    <message>
        <source>离线地图：</source>
        <translation>Offline map:</translation>
    </message>
    <message>
        <source>离线地图</source>
        <translation>Offline map</translation>
    </message>
    <message>
        <source>MBTiles 离线地图 (*.mbtiles)</source>
        <translation>MBTiles offline maps (*.mbtiles)</translation>
    </message>
    <message>
        <source>找不到该文件，将使用在线地图。</source>
        <translation>File not found — using online tiles.</translation>
    </message>
    <message>
        <source>无法读取该文件，将使用在线地图。</source>
        <translation>The file cannot be read — using online tiles.</translation>
    </message>
    <message>
        <source>不是 MBTiles 栅格地图文件，将使用在线地图。</source>
        <translation>Not an MBTiles file of raster tiles — using online tiles.</translation>
    </message>
    <message>
        <source>该文件中没有地图瓦片，将使用在线地图。</source>
        <translation>The file holds no map tiles — using online tiles.</translation>
    </message>
    <message>
        <source>读取该文件耗时过长，将使用在线地图。</source>
        <translation>Reading the file takes too long — using online tiles.</translation>
    </message>
    <message>
        <source>行程间隔：</source>
        <translation>Trip gap:</translation>
    </message>
    <message>
        <source>同一行程中前后两段录像之间的最长间隔</source>
        <translation>The longest gap between two clips of one trip</translation>
    </message>
    <message>
        <source>时区：</source>
        <translation>Time zone:</translation>
    </message>
    <message>
        <source>系统时区</source>
        <translation>System time zone</translation>
    </message>
</context>
<context>
    <name>VoSaveClipDialog</name>
    <message>
        <source>保存片段</source>
        <translation>Save Clip</translation>
    </message>
    <message>
        <source>开始：</source>
        <translation>Start:</translation>
    </message>
    <message>
        <source>结束：</source>
        <translation>End:</translation>
    </message>
    <message>
        <source>原样复制（不重新编码）</source>
        <translation>Untouched copy (not re-encoded)</translation>
    </message>
    <message>
        <source>叠加速度、时间、位置和路线（重新编码）</source>
        <translation>Speed, time, position and route drawn on (re-encoded)</translation>
    </message>
    <message>
        <source>编码预设：</source>
        <translation>Encoder preset:</translation>
    </message>
    <message>
        <source>保存到：</source>
        <translation>Save to:</translation>
    </message>
    <message>
        <source>浏览…</source>
        <translation>Browse…</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>请输入时间，例如 1:23.4</source>
        <translation>Type a time such as 1:23.4</translation>
    </message>
    <message>
        <source>结束时间必须晚于开始时间</source>
        <translation>The end must come after the start</translation>
    </message>
    <message>
        <source>重新编码的副本按所选范围剪切</source>
        <translation>The re-encoded copy is cut at the chosen range</translation>
    </message>
    <message>
        <source>无法保存片段：%1</source>
        <translation>Cannot save the clip: %1</translation>
    </message>
    <message>
        <source>原样复制在关键帧处开始和结束：正好是所选范围</source>
        <translation>The untouched copy begins and ends at key frames: exactly the chosen range</translation>
    </message>
    <message>
        <source>原样复制在关键帧处开始和结束：比所选范围宽 %1 秒（%2–%3）</source>
        <translation>The untouched copy begins and ends at key frames: %1 s wider than chosen (%2–%3)</translation>
    </message>
    <message>
        <source>视频 (*.mp4 *.mov)</source>
        <translation>Videos (*.mp4 *.mov)</translation>
    </message>
    <message>
        <source>剩余约 %1</source>
        <translation>About %1 left</translation>
    </message>
    <message>
        <source>已保存：%1（%2–%3）</source>
        <translation>Saved: %1 (%2–%3)</translation>
    </message>
    <message>
        <source>已取消，未保留任何文件</source>
        <translation>Cancelled: nothing was kept</translation>
    </message>
</context>
<context>
    <name>VoTitleBar</name>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>最大化</source>
        <translation>Maximize</translation>
    </message>
    <message>
        <source>最小化</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>还原</source>
        <translation>Restore</translation>
    </message>
</context>
<context>
    <name>TrackStatus</name>
    <message>
        <source>Cannot read this recording</source>
        <translation>Cannot read this recording</translation>
    </message>
    <message>
        <source>No GPS data in this recording</source>
        <translation>No GPS data in this recording</translation>
    </message>
    <message>
        <source>No GPS fix in this recording</source>
        <translation>No GPS fix in this recording</translation>
    </message>
    <message>
        <source>GPS data in a format this version cannot read</source>
        <translation>GPS data in a format this version cannot read</translation>
    </message>
    <message>
        <source>Recording cut short: its index is missing</source>
        <translation>Recording cut short: its index is missing</translation>
    </message>
</context>
<context>
    <name>KdPlayWidget</name>
    <message>
        <source>并排</source>
        <translation>Side by side</translation>
    </message>
    <message>
        <source>并排显示各路画面</source>
        <translation>Show the channels side by side</translation>
    </message>
</context>
<context>
    <name>Channels</name>
    <message>
        <source>并排显示</source>
        <translation>Side by side</translation>
    </message>
    <message>
        <source>交换画面</source>
        <translation>Swap pictures</translation>
    </message>
    <message>
        <source>小画面位置</source>
        <translation>Small picture's corner</translation>
    </message>
    <message>
        <source>左上</source>
        <translation>Top left</translation>
    </message>
    <message>
        <source>右上</source>
        <translation>Top right</translation>
    </message>
    <message>
        <source>左下</source>
        <translation>Bottom left</translation>
    </message>
    <message>
        <source>右下</source>
        <translation>Bottom right</translation>
    </message>
    <message>
        <source>小画面大小</source>
        <translation>Small picture's size</translation>
    </message>
    <message>
        <source>四分之一</source>
        <translation>A quarter</translation>
    </message>
    <message>
        <source>三分之一</source>
        <translation>A third</translation>
    </message>
</context>
<context>
    <name>TrackExport</name>
    <message>
        <source>正在导出 %1…</source>
        <translation>Exporting %1…</translation>
    </message>
    <message>
        <source>已取消导出轨迹</source>
        <translation>Track export cancelled</translation>
    </message>
</context>
<context>
    <name>KdPlaylistModel</name>
    <message numerus="yes">
        <source>%n 个片段</source>
        <translation>
            <numerusform>%n clip</numerusform>
            <numerusform>%n clips</numerusform>
        </translation>
    </message>
    <message>
        <source>行程 %1 – %2</source>
        <translation>Trip %1 – %2</translation>
    </message>
    <message>
        <source>含事件录像</source>
        <translation>Includes event recordings</translation>
    </message>
    <message>
        <source>开始：%1</source>
        <translation>Start: %1</translation>
    </message>
    <message>
        <source>事件录像</source>
        <translation>Event recording</translation>
    </message>
</context>
<context>
    <name>VoTripBar</name>
    <message>
        <source>整个行程：点击跳到该处</source>
        <translation>Whole trip: click to go to that point</translation>
    </message>
</context>
<context>
    <name>MomentRows</name>
    <message>
        <source>前</source>
        <translation>F</translation>
    </message>
    <message>
        <source>后</source>
        <translation>R</translation>
    </message>
    <message>
        <source>内</source>
        <translation>I</translation>
    </message>
    <message>
        <source>前路</source>
        <translation>Front</translation>
    </message>
    <message>
        <source>后路</source>
        <translation>Rear</translation>
    </message>
    <message>
        <source>车内</source>
        <translation>Inside</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
</context>
</TS>
