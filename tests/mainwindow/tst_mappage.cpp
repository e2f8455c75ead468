/*
 * Checks, without an application object or a window, which page name mapPageFileName answers for a
 * map type and a language handed over as plain ints.
 */
#include "mainwindow/mappage.h"
#include "settings/settingcodes.h"

#include <QTest>

class TestMapPage : public QObject
{
    Q_OBJECT

private slots:
    void pageFile_data();
    void pageFile();
};

void TestMapPage::pageFile_data()
{
    QTest::addColumn<int>("mapType");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("page");

    // Baidu has the same page for the three languages, while Google has one of its own for
    // Japanese.
    QTest::newRow("Baidu, Japanese") << int(BaiduMap) << int(Japanese) << "tolvanebd";
    QTest::newRow("Baidu, English") << int(BaiduMap) << int(English) << "tolvanebd";
    QTest::newRow("Baidu, Chinese") << int(BaiduMap) << int(SimplifiedChinese) << "tolvanebd";
    QTest::newRow("Google, Japanese") << int(GoogleMap) << int(Japanese) << "tolvanegg_ja";
    QTest::newRow("Google, English") << int(GoogleMap) << int(English) << "tolvanegg";
    QTest::newRow("Google, Chinese") << int(GoogleMap) << int(SimplifiedChinese) << "tolvanegg";
    // A number outside the map types does not switch off the language: 5 with Japanese still gives
    // tolvanegg_ja.
    QTest::newRow("unknown map type is Google") << 5 << int(Japanese) << "tolvanegg_ja";
    QTest::newRow("unknown language") << int(GoogleMap) << 9 << "tolvanegg";
}

void TestMapPage::pageFile()
{
    QFETCH(int, mapType);
    QFETCH(int, language);
    QFETCH(QString, page);
    QCOMPARE(mapPageFileName(mapType, language), page);
}

QTEST_APPLESS_MAIN(TestMapPage)
#include "tst_mappage.moc"
