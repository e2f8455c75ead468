<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="zh_CN">
<context>
    <name>MapBridge</name>
    <message>
        <source>谷歌地图需要 API 密钥 — 显示 OpenStreetMap</source>
        <translation>Google マップには API キーが必要です — OpenStreetMap を表示しています</translation>
    </message>
    <message>
        <source>百度地图需要 API 密钥 — 显示 OpenStreetMap</source>
        <translation>Baidu マップには API キーが必要です — OpenStreetMap を表示しています</translation>
    </message>
    <message>
        <source>地图瓦片不可用</source>
        <translation>地図タイルを利用できません</translation>
    </message>
    <message>
        <source>回到当前位置</source>
        <translation>現在地に戻る</translation>
    </message>
</context>
<context>
    <name>PelmoraMainWindow</name>
    <message>
        <source>保存片段…</source>
        <translation>クリップを保存…</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;上一秒&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;1秒戻る&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;下一秒&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;1秒進む&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;停止&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;停止&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;全屏播放&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;全画面表示&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;快放(较快)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;2.5倍速&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;快放(非常快)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;2.5倍速&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;快放&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;1.5倍速&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;慢放(较慢)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;0.25倍速&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;慢放&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;0.5倍速&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;打开文件&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;ファイルを開く&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;抓拍图片&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;スナップショット&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;播放/暂停&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;再生/一時停止&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;放大&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;拡大&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;普通速度&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;標準速度&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;缩小&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;縮小&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;设置&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;設定&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;静音&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;ミュート&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>重力感应</source>
        <translation>Gセンサー</translation>
    </message>
    <message>
        <source>纬 度</source>
        <translation>緯度</translation>
    </message>
    <message>
        <source>经 度</source>
        <translation>経度</translation>
    </message>
    <message>
        <source>保持画面比例</source>
        <translation>縦横比を維持する</translation>
    </message>
    <message>
        <source>铺满屏幕</source>
        <translation>画面に合わせて引き伸ばす</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>全屏</source>
        <translation>全画面表示</translation>
    </message>
    <message>
        <source>下一个重力感应事件</source>
        <translation>次のGセンサーイベント</translation>
    </message>
    <message>
        <source>上一个重力感应事件</source>
        <translation>前のGセンサーイベント</translation>
    </message>
    <message>
        <source>导出轨迹…</source>
        <translation>軌跡をエクスポート…</translation>
    </message>
    <message>
        <source>导出行程…</source>
        <translation>トリップをエクスポート…</translation>
    </message>
    <message>
        <source>导出全部轨迹…</source>
        <translation>すべての軌跡をエクスポート…</translation>
    </message>
    <message>
        <source>修复…</source>
        <translation>修復…</translation>
    </message>
    <message>
        <source>选择同一摄像机的完好录像</source>
        <translation>同じカメラの正常な録画を選択</translation>
    </message>
    <message>
        <source>正在修复 %1…</source>
        <translation>%1 を修復しています…</translation>
    </message>
    <message>
        <source>修复录像</source>
        <translation>録画の修復</translation>
    </message>
    <message>
        <source>已修复 %1：%2 秒视频、%3 秒音频、%4 个 GPS 定位</source>
        <translation>%1 を修復しました：映像 %2 秒、音声 %3 秒、GPS 測位 %4 件</translation>
    </message>
    <message>
        <source>无法修复 %1：%2</source>
        <translation>%1 を修復できません：%2</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>轨迹</source>
        <translation>軌跡</translation>
    </message>
    <message>
        <source>导出轨迹</source>
        <translation>軌跡のエクスポート</translation>
    </message>
    <message>
        <source>无法写入 %1：%2</source>
        <translation>%1 に書き込めません：%2</translation>
    </message>
    <message>
        <source>轨迹已导出：%1</source>
        <translation>軌跡をエクスポートしました：%1</translation>
    </message>
    <message>
        <source>打开文件夹</source>
        <translation>フォルダを開く</translation>
    </message>
    <message>
        <source>打开文件…</source>
        <translation>ファイルを開く…</translation>
    </message>
    <message>
        <source>打开文件夹…</source>
        <translation>フォルダを開く…</translation>
    </message>
    <message>
        <source>%1，%2</source>
        <translation>%1、%2</translation>
    </message>
    <message numerus="yes">
        <source>已添加 %n 个录像</source>
        <translation>
            <numerusform>%n 件の録画を追加しました</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>跳过 %n 个文件</source>
        <translation>
            <numerusform>%n 件のファイルをスキップしました</numerusform>
        </translation>
    </message>
    <message>
        <source>删除</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>平均速度</source>
        <translation>平均速度</translation>
    </message>
    <message>
        <source>最高速度</source>
        <translation>最高速度</translation>
    </message>
    <message>
        <source>行驶距离</source>
        <translation>走行距離</translation>
    </message>
    <message>
        <source>无法播放：%1</source>
        <translation>再生できません：%1</translation>
    </message>
    <message>
        <source>文件不存在：%1</source>
        <translation>ファイルが見つかりません：%1</translation>
    </message>
    <message>
        <source>不是录像文件：%1</source>
        <translation>録画ファイルではありません：%1</translation>
    </message>
    <message>
        <source>截图已保存：%1</source>
        <translation>スナップショットを保存しました：%1</translation>
    </message>
    <message>
        <source>无法保存截图：%1</source>
        <translation>スナップショットを保存できません：%1</translation>
    </message>
    <message>
        <source>无法保存截图：%1：%2</source>
        <translation>スナップショット %1 を保存できません：%2</translation>
    </message>
    <message>
        <source>打开文件</source>
        <translation>ファイルを開く</translation>
    </message>
    <message>
        <source>拍照</source>
        <translation>スナップショット</translation>
    </message>
    <message>
        <source>播放/暂停</source>
        <translation>再生/一時停止</translation>
    </message>
    <message>
        <source>文件名</source>
        <translation>ファイル名</translation>
    </message>
    <message>
        <source>文件大小</source>
        <translation>サイズ</translation>
    </message>
</context>
<context>
    <name>Trips</name>
    <message>
        <source>相机时钟比 GPS 时间快 %1 小时</source>
        <translation>カメラの時計は GPS 時刻より %1 時間進んでいます</translation>
    </message>
    <message>
        <source>相机时钟比 GPS 时间慢 %1 小时</source>
        <translation>カメラの時計は GPS 時刻より %1 時間遅れています</translation>
    </message>
    <message>
        <source>%1 秒</source>
        <translation>%1 秒</translation>
    </message>
    <message>
        <source>%1 分钟</source>
        <translation>%1分</translation>
    </message>
    <message>
        <source>%1 小时 %2 分钟</source>
        <translation>%1時間%2分</translation>
    </message>
</context>
<context>
    <name>VoAppSettingDialog</name>
    <message>
        <source>系统设置</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>语言设置：</source>
        <translation>言語選択：</translation>
    </message>
    <message>
        <source>地图选择：</source>
        <translation>地図選択：</translation>
    </message>
    <message>
        <source>速度单位：</source>
        <translation>速度単位：</translation>
    </message>
    <message>
        <source>重力感应：</source>
        <translation>Gセンサー：</translation>
    </message>
    <message>
        <source>抓拍路径</source>
        <translation>スナップショットの保存先</translation>
    </message>
    <message>
        <source>抓拍路径：</source>
        <translation>保存先フォルダ：</translation>
    </message>
    <message>
        <source>保 存</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>谷歌地图</source>
        <translation>Googleマップ</translation>
    </message>
    <message>
        <source>百度地图</source>
        <translation>百度地図</translation>
    </message>
    <message>
        <source>英里/小时</source>
        <translation>マイル/時</translation>
    </message>
    <message>
        <source>事件阈值：</source>
        <translation>イベントしきい値：</translation>
    </message>
    <message>
        <source>总加速度偏离 1 g 超过此值即为一次重力感应事件</source>
        <translation>合計加速度が 1 g からこの値より大きく外れたところがGセンサーイベントです</translation>
    </message>
    <message>
        <source>记录仪支持重力感应</source>
        <translation>Gセンサーの値を表示する</translation>
    </message>
    <message>
        <source>记录仪没有重力感应</source>
        <translation>Gセンサーの値を表示しない</translation>
    </message>
    <message>
        <source>离线地图：</source>
        <translation>オフライン地図：</translation>
    </message>
    <message>
        <source>离线地图</source>
        <translation>オフライン地図</translation>
    </message>
    <message>
        <source>MBTiles 离线地图 (*.mbtiles)</source>
        <translation>MBTiles オフライン地図 (*.mbtiles)</translation>
    </message>
    <message>
        <source>找不到该文件，将使用在线地图。</source>
        <translation>ファイルが見つかりません — オンラインの地図を使います。</translation>
    </message>
    <message>
        <source>无法读取该文件，将使用在线地图。</source>
        <translation>ファイルを読み込めません — オンラインの地図を使います。</translation>
    </message>
    <message>
        <source>不是 MBTiles 栅格地图文件，将使用在线地图。</source>
        <translation>ラスタータイルの MBTiles ファイルではありません — オンラインの地図を使います。</translation>
    </message>
    <message>
        <source>该文件中没有地图瓦片，将使用在线地图。</source>
        <translation>ファイルに地図タイルがありません — オンラインの地図を使います。</translation>
    </message>
    <message>
        <source>读取该文件耗时过长，将使用在线地图。</source>
        <translation>ファイルの読み込みに時間がかかりすぎます — オンラインの地図を使います。</translation>
    </message>
    <message>
        <source>行程间隔：</source>
        <translation>トリップの間隔：</translation>
    </message>
    <message>
        <source>同一行程中前后两段录像之间的最长间隔</source>
        <translation>1 つのトリップで続く 2 つのクリップの間の最大の間隔</translation>
    </message>
    <message>
        <source>时区：</source>
        <translation>タイムゾーン：</translation>
    </message>
    <message>
        <source>系统时区</source>
        <translation>システムのタイムゾーン</translation>
    </message>
</context>
<context>
    <name>VoSaveClipDialog</name>
    <message>
        <source>保存片段</source>
        <translation>クリップを保存</translation>
    </message>
    <message>
        <source>开始：</source>
        <translation>開始：</translation>
    </message>
    <message>
        <source>结束：</source>
        <translation>終了：</translation>
    </message>
    <message>
        <source>原样复制（不重新编码）</source>
        <translation>そのままコピー（再エンコードなし）</translation>
    </message>
    <message>
        <source>叠加速度、时间、位置和路线（重新编码）</source>
        <translation>速度・時刻・位置・ルートを重ねる（再エンコード）</translation>
    </message>
    <message>
        <source>编码预设：</source>
        <translation>エンコードのプリセット：</translation>
    </message>
    <message>
        <source>保存到：</source>
        <translation>保存先：</translation>
    </message>
    <message>
        <source>浏览…</source>
        <translation>参照…</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>请输入时间，例如 1:23.4</source>
        <translation>1:23.4 のように時間を入力してください</translation>
    </message>
    <message>
        <source>结束时间必须晚于开始时间</source>
        <translation>終了は開始より後にしてください</translation>
    </message>
    <message>
        <source>重新编码的副本按所选范围剪切</source>
        <translation>再エンコードするコピーは選んだ範囲で切り出します</translation>
    </message>
    <message>
        <source>无法保存片段：%1</source>
        <translation>クリップを保存できません：%1</translation>
    </message>
    <message>
        <source>原样复制在关键帧处开始和结束：正好是所选范围</source>
        <translation>そのままコピーはキーフレームで始まり、キーフレームで終わります：選んだ範囲どおりです</translation>
    </message>
    <message>
        <source>原样复制在关键帧处开始和结束：比所选范围宽 %1 秒（%2–%3）</source>
        <translation>そのままコピーはキーフレームで始まり、キーフレームで終わります：選んだ範囲より %1 秒広くなります（%2–%3）</translation>
    </message>
    <message>
        <source>视频 (*.mp4 *.mov)</source>
        <translation>ビデオ (*.mp4 *.mov)</translation>
    </message>
    <message>
        <source>剩余约 %1</source>
        <translation>残り約 %1</translation>
    </message>
    <message>
        <source>已保存：%1（%2–%3）</source>
        <translation>保存しました：%1（%2–%3）</translation>
    </message>
    <message>
        <source>已取消，未保留任何文件</source>
        <translation>キャンセルしました。ファイルは残っていません</translation>
    </message>
</context>
<context>
    <name>VoTitleBar</name>
    <message>
        <source>关闭</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>最大化</source>
        <translation>最大化</translation>
    </message>
    <message>
        <source>最小化</source>
        <translation>最小化</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>还原</source>
        <translation>元のサイズに戻す</translation>
    </message>
</context>
<context>
    <name>TrackStatus</name>
    <message>
        <source>Cannot read this recording</source>
        <translation>この録画を読み込めません</translation>
    </message>
    <message>
        <source>No GPS data in this recording</source>
        <translation>この録画には GPS データがありません</translation>
    </message>
    <message>
        <source>No GPS fix in this recording</source>
        <translation>この録画には GPS の測位がありません</translation>
    </message>
    <message>
        <source>GPS data in a format this version cannot read</source>
        <translation>このバージョンでは読めない形式の GPS データです</translation>
    </message>
    <message>
        <source>Recording cut short: its index is missing</source>
        <translation>録画が途中で切れています：インデックスがありません</translation>
    </message>
</context>
<context>
    <name>KdPlayWidget</name>
    <message>
        <source>并排</source>
        <translation>並べて表示</translation>
    </message>
    <message>
        <source>并排显示各路画面</source>
        <translation>各チャンネルを並べて表示</translation>
    </message>
</context>
<context>
    <name>Channels</name>
    <message>
        <source>并排显示</source>
        <translation>並べて表示</translation>
    </message>
    <message>
        <source>交换画面</source>
        <translation>画面を入れ替え</translation>
    </message>
    <message>
        <source>小画面位置</source>
        <translation>小画面の位置</translation>
    </message>
    <message>
        <source>左上</source>
        <translation>左上</translation>
    </message>
    <message>
        <source>右上</source>
        <translation>右上</translation>
    </message>
    <message>
        <source>左下</source>
        <translation>左下</translation>
    </message>
    <message>
        <source>右下</source>
        <translation>右下</translation>
    </message>
    <message>
        <source>小画面大小</source>
        <translation>小画面の大きさ</translation>
    </message>
    <message>
        <source>四分之一</source>
        <translation>4分の1</translation>
    </message>
    <message>
        <source>三分之一</source>
        <translation>3分の1</translation>
    </message>
</context>
<context>
    <name>TrackExport</name>
    <message>
        <source>正在导出 %1…</source>
        <translation>%1 をエクスポートしています…</translation>
    </message>
    <message>
        <source>已取消导出轨迹</source>
        <translation>軌跡のエクスポートを取り消しました</translation>
    </message>
</context>
<context>
    <name>KdPlaylistModel</name>
    <message numerus="yes">
        <source>%n 个片段</source>
        <translation>
            <numerusform>%n 本</numerusform>
        </translation>
    </message>
    <message>
        <source>行程 %1 – %2</source>
        <translation>ドライブ %1 – %2</translation>
    </message>
    <message>
        <source>含事件录像</source>
        <translation>イベント録画を含む</translation>
    </message>
    <message>
        <source>开始：%1</source>
        <translation>開始：%1</translation>
    </message>
    <message>
        <source>事件录像</source>
        <translation>イベント録画</translation>
    </message>
</context>
<context>
    <name>VoTripBar</name>
    <message>
        <source>整个行程：点击跳到该处</source>
        <translation>ドライブ全体：クリックでその位置へ</translation>
    </message>
</context>
<context>
    <name>MomentRows</name>
    <message>
        <source>前</source>
        <translation>前</translation>
    </message>
    <message>
        <source>后</source>
        <translation>後</translation>
    </message>
    <message>
        <source>内</source>
        <translation>内</translation>
    </message>
    <message>
        <source>前路</source>
        <translation>フロント</translation>
    </message>
    <message>
        <source>后路</source>
        <translation>リア</translation>
    </message>
    <message>
        <source>车内</source>
        <translation>車内</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1：%2</translation>
    </message>
</context>
</TS>
