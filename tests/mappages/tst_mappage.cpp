/*
 * Checks how a map type, a language and the keys at hand lead to a map page. One test covers the
 * file name that mapPageFileName gives for a type and a language. The other covers chooseMapPage,
 * which also takes the two key flags and reports the map type really shown and whether a key was
 * missing. Both work on plain values from data tables, so no page is loaded.
 */
#include "mappages/mappage.h"
#include "settings/settingcodes.h"

#include <QTest>

class TestMapPage : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs each slot with the one named after it plus _data and runs the test once per
    // row, so the two names must change together.
    void pageFile_data();
    void pageFile();
    void pageChoice_data();
    void pageChoice();
};

void TestMapPage::pageFile_data()
{
    // Plain int rather than the enum types, so that rows can pass values outside the enums, such
    // as 5 and 9.
    QTest::addColumn<int>("mapType");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("page");

    QTest::newRow("Baidu, Japanese") << int(BaiduMap) << int(Japanese) << "tolvanebd";
    QTest::newRow("Baidu, English") << int(BaiduMap) << int(English) << "tolvanebd";
    QTest::newRow("Baidu, Chinese") << int(BaiduMap) << int(SimplifiedChinese) << "tolvanebd";
    // Japanese is the one language here with a Google page of its own.
    QTest::newRow("Google, Japanese") << int(GoogleMap) << int(Japanese) << "tolvanegg_ja";
    QTest::newRow("Google, English") << int(GoogleMap) << int(English) << "tolvanegg";
    QTest::newRow("Google, Chinese") << int(GoogleMap) << int(SimplifiedChinese) << "tolvanegg";
    QTest::newRow("OpenStreetMap, Japanese") << int(OsmMap) << int(Japanese) << "tolvaneosm";
    QTest::newRow("OpenStreetMap, Chinese") << int(OsmMap) << int(SimplifiedChinese) << "tolvaneosm";
    // The fallback to Google still heeds the language: 5 with Japanese gives tolvanegg_ja, not
    // tolvanegg.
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

void TestMapPage::pageChoice_data()
{
    QTest::addColumn<int>("mapType");
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("googleKey");
    QTest::addColumn<bool>("baiduKey");
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("shown");
    QTest::addColumn<bool>("keyMissing");

    // Each value streamed into a row must have exactly its column's type, hence the int copies.
    const int google = GoogleMap;
    const int baidu = BaiduMap;
    const int osm = OsmMap;
    QTest::newRow("Google with its key") << google << int(English) << true << false << "tolvanegg" << google << false;
    QTest::newRow("Google with its key, Japanese") << google << int(Japanese) << true << false << "tolvanegg_ja" << google
                                                   << false;
    // The other vendor's key does not help: with only the Baidu key, Google still gives way to
    // OpenStreetMap.
    QTest::newRow("Google without a key") << google << int(Japanese) << false << true << "tolvaneosm" << osm << true;
    QTest::newRow("Google without a key, Chinese") << google << int(SimplifiedChinese) << false << false << "tolvaneosm"
                                                   << osm << true;
    QTest::newRow("Baidu with its key") << baidu << int(SimplifiedChinese) << false << true << "tolvanebd" << baidu << false;
    QTest::newRow("Baidu without a key") << baidu << int(SimplifiedChinese) << true << false << "tolvaneosm" << osm << true;
    QTest::newRow("Baidu without a key, English") << baidu << int(English) << false << false << "tolvaneosm" << osm
                                                  << true;
    // keyMissing speaks of the map asked for, so it stays false here though both keys are absent.
    QTest::newRow("OpenStreetMap needs no key") << osm << int(English) << false << false << "tolvaneosm" << osm << false;
    QTest::newRow("OpenStreetMap with both keys") << osm << int(Japanese) << true << true << "tolvaneosm" << osm << false;
    QTest::newRow("unknown map type is Google") << 7 << int(English) << true << true << "tolvanegg" << google << false;
    // Two fallbacks in a row: -1 counts as Google, and Google without its key becomes
    // OpenStreetMap.
    QTest::newRow("unknown map type without a key") << -1 << int(English) << false << true << "tolvaneosm" << osm << true;
}

void TestMapPage::pageChoice()
{
    QFETCH(int, mapType);
    QFETCH(int, language);
    QFETCH(bool, googleKey);
    QFETCH(bool, baiduKey);
    QFETCH(QString, page);
    QFETCH(int, shown);
    QFETCH(bool, keyMissing);

    const MapPageChoice choice = chooseMapPage(mapType, language, googleKey, baiduKey);
    QCOMPARE(choice.fileName, page);
    QCOMPARE(choice.shownMapType, shown);
    QCOMPARE(choice.keyMissing, keyMissing);
}

QTEST_APPLESS_MAIN(TestMapPage)
#include "tst_mappage.moc"
