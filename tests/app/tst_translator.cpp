/*
 * Checks which text the application shows for a given context and source text in each language.
 * The tests work on the global g_translator and g_qtTranslator, which outlive a single test, so
 * cleanup() takes both out of the application after each row. The first three tests load a
 * language by its number (0 Japanese, 1 English, 2 Chinese) and install g_translator themselves.
 * The last one changes the language setting instead and expects the texts to follow without any
 * loading of its own.
 */
#include "app/translator.h"
#include "settings/kddefaultsettings.h"
#include "settings/settingcodes.h"

#include <QCoreApplication>
#include <QtTest>

// Qt Test runs each slot once per row of the slot with the same name plus _data, so the two names
// of a pair must change together.
class TestTranslator : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void load_data();
    void load();
    void nativeTexts_data();
    void nativeTexts();
    void untranslatedTextsShowAsWritten_data();
    void untranslatedTextsShowAsWritten();
    void qtOwnTextsFollowTheLanguage_data();
    void qtOwnTextsFollowTheLanguage();
};

// Wraps a text in the markup the tool tip sources carry. A lookup compares the whole source text,
// so this has to match those sources to the character; the bare text is a different entry.
static QString toolTip(const QString &inner)
{
    return "<html><head/><body><p>" + inner + "</p></body></html>";
}

// Qt Test calls this after each row, also after a failed one. Removing a translator that was never
// installed does no harm, so rows that use just one of the two need no special case.
void TestTranslator::cleanup()
{
    QCoreApplication::removeTranslator(&g_translator);
    QCoreApplication::removeTranslator(&g_qtTranslator);
}

void TestTranslator::load_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("shown");

    // Each row pairs a language number with the path that loadTranslator() must return and one
    // text to look up as proof that the right file is in force.
    QTest::newRow("0 japanese") << 0 << ":/translate/tr_ja_JA" << true << "PelmoraMainWindow"
                                << toolTip("打开文件") << toolTip("ファイルを開く");
    QTest::newRow("1 english") << 1 << ":/translate/tr_en_US" << true << "PelmoraMainWindow"
                               << toolTip("打开文件") << toolTip("Open File");
    // A number outside the known languages must give the same path as 1, not an empty translator.
    QTest::newRow("7 out of range is english") << 7 << ":/translate/tr_en_US" << true
                                               << "VoTitleBar" << "还原" << "Restore";
    // These sources are written in Chinese, so the shown text equals the source; the file must
    // load all the same.
    QTest::newRow("2 chinese shows the sources") << 2 << ":/translate/tr_zh_CN" << true
                                                 << "PelmoraMainWindow" << toolTip("打开文件")
                                                 << toolTip("打开文件");
    // The TrackStatus sources are written in English, the reverse of the window texts: here
    // Chinese needs a translation and English shows the source.
    QTest::newRow("chinese track status") << 2 << ":/translate/tr_zh_CN" << true << "TrackStatus"
                                          << "No GPS fix in this recording" << "此录像中没有 GPS 定位";
    QTest::newRow("japanese track status") << 0 << ":/translate/tr_ja_JA" << true << "TrackStatus"
                                           << "Recording cut short: its index is missing"
                                           << "録画が途中で切れています：インデックスがありません";
    QTest::newRow("english track status") << 1 << ":/translate/tr_en_US" << true << "TrackStatus"
                                          << "Cannot read this recording" << "Cannot read this recording";
    QTest::newRow("japanese dialog") << 0 << ":/translate/tr_ja_JA" << true
                                     << "VoAppSettingDialog" << "抓拍路径：" << "保存先フォルダ：";
    QTest::newRow("english menu entry") << 1 << ":/translate/tr_en_US" << true
                                        << "PelmoraMainWindow" << "保持画面比例"
                                        << "Keep aspect ratio";
}

// Checks the returned path and the loaded content before the lookup, so that a failure tells a
// wrong file from a wrong text.
void TestTranslator::load()
{
    QFETCH(int, language);
    QFETCH(QString, path);
    QFETCH(bool, loaded);
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, shown);

    QCOMPARE(loadTranslator(language), path);
    QCOMPARE(g_translator.isEmpty(), !loaded);

    // translate() asks installed translators only; loading alone would leave the source text
    // showing.
    QCoreApplication::installTranslator(&g_translator);
    // translate() takes char pointers and reads them as UTF-8, hence toUtf8() for the Chinese
    // sources. The temporary arrays live until the end of the statement, long enough for the call.
    QCOMPARE(QCoreApplication::translate(context.toUtf8(), source.toUtf8()), shown);
}

// The texts as a native speaker of each language reads them.
void TestTranslator::nativeTexts_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("shown");

    QTest::newRow("en 上一秒 tool tip") << 1 << "PelmoraMainWindow" << toolTip("上一秒") << toolTip("Back 1 second");
    QTest::newRow("ja 上一秒 tool tip") << 0 << "PelmoraMainWindow" << toolTip("上一秒") << toolTip("1秒戻る");
    QTest::newRow("en 下一秒 tool tip") << 1 << "PelmoraMainWindow" << toolTip("下一秒") << toolTip("Forward 1 second");
    QTest::newRow("ja 下一秒 tool tip") << 0 << "PelmoraMainWindow" << toolTip("下一秒") << toolTip("1秒進む");
    // Japanese writes this word with the same characters as the source, so both columns agree. The
    // bare word in the menu is an entry of its own and has its own row below.
    QTest::newRow("ja 停止 tool tip") << 0 << "PelmoraMainWindow" << toolTip("停止") << toolTip("停止");
    QTest::newRow("en 全屏播放 tool tip") << 1 << "PelmoraMainWindow" << toolTip("全屏播放") << toolTip("Full screen");
    QTest::newRow("ja 全屏播放 tool tip") << 0 << "PelmoraMainWindow" << toolTip("全屏播放") << toolTip("全画面表示");
    // This source and the next one differ in Chinese but must show the same speed, so a change to
    // one text has to be made to both, in both languages.
    QTest::newRow("en 快放(较快) tool tip") << 1 << "PelmoraMainWindow" << toolTip("快放(较快)") << toolTip("2.5× speed");
    QTest::newRow("ja 快放(较快) tool tip") << 0 << "PelmoraMainWindow" << toolTip("快放(较快)") << toolTip("2.5倍速");
    QTest::newRow("en 快放(非常快) tool tip") << 1 << "PelmoraMainWindow" << toolTip("快放(非常快)") << toolTip("2.5× speed");
    QTest::newRow("ja 快放(非常快) tool tip") << 0 << "PelmoraMainWindow" << toolTip("快放(非常快)") << toolTip("2.5倍速");
    QTest::newRow("en 快放 tool tip") << 1 << "PelmoraMainWindow" << toolTip("快放") << toolTip("1.5× speed");
    QTest::newRow("ja 快放 tool tip") << 0 << "PelmoraMainWindow" << toolTip("快放") << toolTip("1.5倍速");
    // English shows slow speeds as fractions, Japanese as decimals: ¼× against 0.25倍速.
    QTest::newRow("en 慢放(较慢) tool tip") << 1 << "PelmoraMainWindow" << toolTip("慢放(较慢)") << toolTip("¼× speed");
    QTest::newRow("ja 慢放(较慢) tool tip") << 0 << "PelmoraMainWindow" << toolTip("慢放(较慢)") << toolTip("0.25倍速");
    QTest::newRow("en 慢放 tool tip") << 1 << "PelmoraMainWindow" << toolTip("慢放") << toolTip("½× speed");
    QTest::newRow("ja 慢放 tool tip") << 0 << "PelmoraMainWindow" << toolTip("慢放") << toolTip("0.5倍速");
    QTest::newRow("ja 打开文件 tool tip") << 0 << "PelmoraMainWindow" << toolTip("打开文件") << toolTip("ファイルを開く");
    QTest::newRow("ja 播放/暂停 tool tip") << 0 << "PelmoraMainWindow" << toolTip("播放/暂停") << toolTip("再生/一時停止");
    QTest::newRow("en 普通速度 tool tip") << 1 << "PelmoraMainWindow" << toolTip("普通速度") << toolTip("Normal speed");
    QTest::newRow("ja 普通速度 tool tip") << 0 << "PelmoraMainWindow" << toolTip("普通速度") << toolTip("標準速度");
    QTest::newRow("en 设置 tool tip") << 1 << "PelmoraMainWindow" << toolTip("设置") << toolTip("Settings");
    QTest::newRow("ja 设置 tool tip") << 0 << "PelmoraMainWindow" << toolTip("设置") << toolTip("設定");
    QTest::newRow("en G-sensor caption") << 1 << "PelmoraMainWindow" << "重力感应" << "G-sensor";
    QTest::newRow("ja G-sensor caption") << 0 << "PelmoraMainWindow" << "重力感应" << "Gセンサー";
    QTest::newRow("en 保持画面比例") << 1 << "PelmoraMainWindow" << "保持画面比例" << "Keep aspect ratio";
    QTest::newRow("en 铺满屏幕") << 1 << "PelmoraMainWindow" << "铺满屏幕" << "Stretch to fill";
    QTest::newRow("ja 铺满屏幕") << 0 << "PelmoraMainWindow" << "铺满屏幕" << "画面に合わせて引き伸ばす";
    QTest::newRow("ja 停止") << 0 << "PelmoraMainWindow" << "停止" << "停止";
    QTest::newRow("en 全屏") << 1 << "PelmoraMainWindow" << "全屏" << "Full screen";
    QTest::newRow("ja 全屏") << 0 << "PelmoraMainWindow" << "全屏" << "全画面表示";
    // translate() does not fill in %1, so the placeholder must come back intact for the caller's
    // arg().
    QTest::newRow("en 轨迹已导出：%1") << 1 << "PelmoraMainWindow" << "轨迹已导出：%1" << "Track exported: %1";
    QTest::newRow("en 正在导出 %1…") << 1 << "TrackExport" << "正在导出 %1…" << "Exporting %1…";
    // The placeholder may move within the sentence: in Japanese the name comes first.
    QTest::newRow("ja 正在导出 %1…") << 0 << "TrackExport" << "正在导出 %1…" << "%1 をエクスポートしています…";
    QTest::newRow("en 已取消导出轨迹") << 1 << "TrackExport" << "已取消导出轨迹" << "Track export cancelled";
    QTest::newRow("ja 已取消导出轨迹") << 0 << "TrackExport" << "已取消导出轨迹" << "軌跡のエクスポートを取り消しました";
    QTest::newRow("ja 轨迹已导出：%1") << 0 << "PelmoraMainWindow" << "轨迹已导出：%1" << "軌跡をエクスポートしました：%1";
    QTest::newRow("ja 平均速度") << 0 << "PelmoraMainWindow" << "平均速度" << "平均速度";
    QTest::newRow("ja 最高速度") << 0 << "PelmoraMainWindow" << "最高速度" << "最高速度";
    QTest::newRow("ja 拍照") << 0 << "PelmoraMainWindow" << "拍照" << "スナップショット";
    QTest::newRow("ja 播放/暂停") << 0 << "PelmoraMainWindow" << "播放/暂停" << "再生/一時停止";
    QTest::newRow("en 系统设置") << 1 << "VoAppSettingDialog" << "系统设置" << "Settings";
    QTest::newRow("ja 系统设置") << 0 << "VoAppSettingDialog" << "系统设置" << "設定";
    QTest::newRow("en 速度单位：") << 1 << "VoAppSettingDialog" << "速度单位：" << "Speed unit:";
    QTest::newRow("en 重力感应：") << 1 << "VoAppSettingDialog" << "重力感应：" << "G-sensor:";
    // With and without the full-width colon these are two separate entries. English differs by the
    // colon alone, while Japanese words the two differently.
    QTest::newRow("en 抓拍路径") << 1 << "VoAppSettingDialog" << "抓拍路径" << "Snapshot folder";
    QTest::newRow("ja 抓拍路径") << 0 << "VoAppSettingDialog" << "抓拍路径" << "スナップショットの保存先";
    QTest::newRow("en 抓拍路径：") << 1 << "VoAppSettingDialog" << "抓拍路径：" << "Snapshot folder:";
    QTest::newRow("ja 抓拍路径：") << 0 << "VoAppSettingDialog" << "抓拍路径：" << "保存先フォルダ：";
    QTest::newRow("en 百度地图") << 1 << "VoAppSettingDialog" << "百度地图" << "Baidu Map";
    QTest::newRow("ja 百度地图") << 0 << "VoAppSettingDialog" << "百度地图" << "百度地図";
    QTest::newRow("en 记录仪支持重力感应") << 1 << "VoAppSettingDialog" << "记录仪支持重力感应" << "Recorder has a G-sensor";
    QTest::newRow("en 记录仪没有重力感应") << 1 << "VoAppSettingDialog" << "记录仪没有重力感应" << "Recorder has no G-sensor";
    QTest::newRow("en 最大化") << 1 << "VoTitleBar" << "最大化" << "Maximize";
    QTest::newRow("en 设置") << 1 << "VoTitleBar" << "设置" << "Settings";
    // The space between the two characters belongs to the source text; without it the lookup finds
    // nothing.
    QTest::newRow("en 纬 度") << 1 << "PelmoraMainWindow" << "纬 度" << "Latitude";
    QTest::newRow("ja 纬 度") << 0 << "PelmoraMainWindow" << "纬 度" << "緯度";
    QTest::newRow("en 行驶距离") << 1 << "PelmoraMainWindow" << "行驶距离" << "Distance";
    QTest::newRow("ja 行驶距离") << 0 << "PelmoraMainWindow" << "行驶距离" << "走行距離";
}

// Same steps as load(), with the text as the one thing compared.
void TestTranslator::nativeTexts()
{
    QFETCH(int, language);
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, shown);

    loadTranslator(language);
    QCoreApplication::installTranslator(&g_translator);
    QCOMPARE(QCoreApplication::translate(context.toUtf8(), source.toUtf8()), shown);
}

void TestTranslator::untranslatedTextsShowAsWritten_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("source");

    // Must stay a text that neither translation file contains, or the rows no longer test the
    // fallback.
    QTest::newRow("a text the english file lacks") << 1 << "没有这段文字";
    QTest::newRow("a text the japanese file lacks") << 0 << "没有这段文字";
}

void TestTranslator::untranslatedTextsShowAsWritten()
{
    QFETCH(int, language);
    QFETCH(QString, source);

    loadTranslator(language);
    QCoreApplication::installTranslator(&g_translator);
    // When no installed translator knows a text, Qt returns the source, so a forgotten entry shows
    // in Chinese and not as a blank.
    QCOMPARE(QCoreApplication::translate("PelmoraMainWindow", source.toUtf8()), source);
}

// Qt's file dialogs and message box buttons speak the chosen language too,
// and switch with it.
void TestTranslator::qtOwnTextsFollowTheLanguage_data()
{
    // The language column is an int, and a row's values must have exactly the column's type, hence
    // the casts of the enum values below.
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("shown");

    // The contexts and sources are Qt's own, so these rows depend on Qt's translations and not on
    // the application's texts.
    QTest::newRow("japanese button") << int(Japanese) << "QPlatformTheme" << "Cancel" << "キャンセル";
    QTest::newRow("japanese file dialog") << int(Japanese) << "QFileDialog" << "Look in:" << "アドレス:";
    QTest::newRow("chinese button") << int(SimplifiedChinese) << "QPlatformTheme" << "Cancel" << "取消";
    QTest::newRow("chinese file dialog") << int(SimplifiedChinese) << "QFileDialog" << "Look in:" << "查找范围：";
    // Qt's sources are English, so the text must come back unchanged even right after another
    // language was in force.
    QTest::newRow("english as written") << int(English) << "QPlatformTheme" << "Cancel" << "Cancel";
}

void TestTranslator::qtOwnTextsFollowTheLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, shown);

    // The settings object is shared by all rows and is not set back afterwards, so a row may not
    // assume which language it starts from.
    KdDefaultSettings *settings = KdDefaultSettings::instance();
    // Comes before the changes below. Nothing here loads or installs a translator, so the texts
    // can only change through the setting.
    followLanguageSetting();
    // From Japanese through another language, so that each change itself
    // reloads the translations, whatever an earlier run stored.
    settings->setLanguage(Japanese);
    // The step in between must differ from both neighbours. The English row goes Japanese,
    // Chinese, English; the other two go through English. Passing through the target itself would
    // make the last call no change at all.
    settings->setLanguage(language == English ? SimplifiedChinese : English);
    settings->setLanguage(language);
    QCOMPARE(QCoreApplication::translate(context.toUtf8(), source.toUtf8()), shown);
}

// Translations need no windows, so a QCoreApplication is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(TestTranslator)
#include "tst_translator.moc"
