/*
 * Checks the application's settings store through its getters, setters and change signals. Tests
 * either write raw values with a separate QSettings, sync it and read through
 * KdDefaultSettings::instance(), or call setters and look the keys up in QSettings again. Both
 * sides share one set of stored values, and the default locale is process-wide too, so init()
 * resets the two before each test function and each data row. The data functions hold the rules as
 * tables: what counts as absent, what is refused in favour of a default, and which values derive
 * from the language or the locale.
 */
#include "settings/kddefaultsettings.h"
#include "settings/settingcodes.h"

#include <QDir>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

// The store under test is the process-wide one; a second QSettings on the same
// location shares its data, so each row starts from exactly what it stores.
class TestKdDefaultSettings : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot by its name before every test function, and again before each row of
    // a data-driven one. The slots ending in _data fill the table for the test of the same name.
    void init();
    void getters_data();
    void getters();
    void defaultsFollowLanguageUntilSaved();
    void firstStart_data();
    void firstStart();
    void snapDirMaterialisedOnFirstRead_data();
    void snapDirMaterialisedOnFirstRead();
    void emptySnapDirStaysEmpty();
    void settersWriteThrough();
    void eventThreshold_data();
    void eventThreshold();
    void mapSources();
    void tripSettings_data();
    void tripSettings();
    void changesAnnounced_data();
    void changesAnnounced();

private:
    // Format, scope, organisation and application name together select the location, so all four
    // must match those of the store under test. With any other set, the values written here would
    // never reach the getters.
    QSettings m_raw{QSettings::NativeFormat, QSettings::UserScope, "TARX", "Pelmora Viewer"};
};

// The first start's values come from the locale: the tests fix one.
void TestKdDefaultSettings::init()
{
    // Under the C locale the derived values are English (1), kilometres per hour (0) and Google
    // (0), which the tables below take as their starting point.
    QLocale::setDefault(QLocale::c());
    // Drops what the previous row stored, including values that setters wrote, so that "nothing
    // stored" really holds at the start of a row.
    m_raw.clear();
    m_raw.sync();
}

// Each row lists only the keys it stores; the other columns are what the getters must give,
// whether read or derived. For instance, language 2 alone gives map 1, while languages 0 and 1
// give map 0.
void TestKdDefaultSettings::getters_data()
{
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("mapType");
    QTest::addColumn<int>("speedUnit");
    QTest::addColumn<bool>("keepOriginalSize");
    QTest::addColumn<QString>("videoDir");

    QTest::newRow("empty store") << QVariantMap() << 1 << 0 << 0 << true << QString();
    QTest::newRow("chinese, map and unit absent")
        << QVariantMap{{"g_settingKey_language", 2}} << 2 << 1 << 0 << true << QString();
    QTest::newRow("japanese, map and unit absent")
        << QVariantMap{{"g_settingKey_language", 0}} << 0 << 0 << 0 << true << QString();
    // The getter does not clamp the code or replace it with a default. The map derived from 7 is
    // 0, as for a language other than Chinese.
    QTest::newRow("out of range language kept as stored")
        << QVariantMap{{"g_settingKey_language", 7}} << 7 << 0 << 0 << true << QString();
    // Language 2 would derive map 1, so the stored 0 shows that a saved zero counts as a choice
    // and not as absent.
    QTest::newRow("saved choices win over the language")
        << QVariantMap{{"g_settingKey_language", 2}, {"g_settingKey_mapType", 0},
                       {"g_settingKey_speedUnit", 1}, {"g_settingKey_keepOriginalSize", 0},
                       {"g_settingKey_videoDir", "/media/card/DCIM/a.mp4"}}
        << 2 << 0 << 1 << false << QString("/media/card/DCIM/a.mp4");
    // A key that is present but unreadable is not treated as absent: language gives 0 here, not
    // the 1 of the empty store. "yes" gives false because the flag is read as an integer;
    // QVariant's own conversion of that text to bool would give true.
    QTest::newRow("wrong-typed values read as 0")
        << QVariantMap{{"g_settingKey_language", "abc"}, {"g_settingKey_mapType", "x"},
                       {"g_settingKey_speedUnit", "fast"}, {"g_settingKey_keepOriginalSize", "yes"}}
        << 0 << 0 << 0 << false << QString();
    // The plain-text settings file can hand numbers back as strings, so "1" has to read the same
    // as 1.
    QTest::newRow("numeric text converts")
        << QVariantMap{{"g_settingKey_language", "1"}, {"g_settingKey_keepOriginalSize", "1"}}
        << 1 << 0 << 0 << true << QString();
}

void TestKdDefaultSettings::getters()
{
    QFETCH(QVariantMap, stored);
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        m_raw.setValue(it.key(), it.value());
    m_raw.sync();

    QFETCH(int, language);
    QFETCH(int, mapType);
    QFETCH(int, speedUnit);
    QFETCH(bool, keepOriginalSize);
    QFETCH(QString, videoDir);

    KdDefaultSettings *s = KdDefaultSettings::instance();
    QCOMPARE(s->language(), language);
    QCOMPARE(s->mapType(), mapType);
    QCOMPARE(s->speedUnit(), speedUnit);
    QCOMPARE(s->keepOriginalSize(), keepOriginalSize);
    QCOMPARE(s->videoDir(), videoDir);
    // No row stores this setting; the answer is the same constant whatever else is stored.
    QCOMPARE(s->gsensorSupport(), int(GsensorSupported));
}

// The map follows the language; the unit is the locale's whatever the language.
void TestKdDefaultSettings::defaultsFollowLanguageUntilSaved()
{
    // Miles come from the United Kingdom locale, so the two language changes below can show that
    // the unit does not move with the language.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    KdDefaultSettings *s = KdDefaultSettings::instance();
    s->setLanguage(SimplifiedChinese);
    QCOMPARE(s->mapType(), int(BaiduMap));
    QCOMPARE(s->speedUnit(), int(MilePerHour));
    // Reading a derived map must not store it. A stored value would count as the user's choice and
    // stop following the language.
    QVERIFY(!m_raw.contains("g_settingKey_mapType"));

    s->setLanguage(Japanese);
    QCOMPARE(s->mapType(), int(GoogleMap));
    QCOMPARE(s->speedUnit(), int(MilePerHour));

    // Google is already the derived map for Japanese, yet setting it explicitly pins it: the
    // switch to Chinese below would otherwise give Baidu.
    s->setMapType(GoogleMap);
    s->setSpeedUnit(Knot);
    s->setLanguage(SimplifiedChinese);
    QCOMPARE(s->mapType(), int(GoogleMap));
    QCOMPARE(s->speedUnit(), int(Knot));
}

// Language and unit are derived from the locale separately, and the map then from the resulting
// language. The rows vary these one at a time.
void TestKdDefaultSettings::firstStart_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("speedUnit");
    QTest::addColumn<int>("mapType");

    const QVariantMap none;
    QTest::newRow("Japan") << "ja_JP" << none << int(Japanese) << int(KmPerHour) << int(GoogleMap);
    QTest::newRow("mainland China") << "zh_CN" << none << int(SimplifiedChinese) << int(KmPerHour) << int(BaiduMap);
    // The match is on the language part of the locale, so the Taiwanese locale gets the same
    // language code, and with it the same map, as the mainland one.
    QTest::newRow("Taiwan reads Chinese") << "zh_TW" << none << int(SimplifiedChinese) << int(KmPerHour)
                                          << int(BaiduMap);
    QTest::newRow("United States") << "en_US" << none << int(English) << int(MilePerHour) << int(GoogleMap);
    QTest::newRow("United Kingdom") << "en_GB" << none << int(English) << int(MilePerHour) << int(GoogleMap);
    // Paired with the two rows above, this shows that miles depend on the country: English alone
    // does not bring them.
    QTest::newRow("Australia") << "en_AU" << none << int(English) << int(KmPerHour) << int(GoogleMap);
    QTest::newRow("Germany falls back to English") << "de_DE" << none << int(English) << int(KmPerHour)
                                                   << int(GoogleMap);
    QTest::newRow("C locale") << "C" << none << int(English) << int(KmPerHour) << int(GoogleMap);
    // Stored 0 is Japanese and stored 1 is knots, so both values the locale would supply are
    // overridden; the map then follows the stored language, not the locale.
    QTest::newRow("stored choices win") << "en_US"
                                        << QVariantMap{{"g_settingKey_language", 0}, {"g_settingKey_speedUnit", 1}}
                                        << int(Japanese) << int(Knot) << int(GoogleMap);
    QTest::newRow("a stored language keeps the locale's unit")
        << "en_US" << QVariantMap{{"g_settingKey_language", 2}} << int(SimplifiedChinese) << int(MilePerHour)
        << int(BaiduMap);
}

// Nothing stored: the user's locale chooses; what is stored always wins.
void TestKdDefaultSettings::firstStart()
{
    QFETCH(QString, locale);
    QFETCH(QVariantMap, stored);
    QFETCH(int, language);
    QFETCH(int, speedUnit);
    QFETCH(int, mapType);
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        m_raw.setValue(it.key(), it.value());
    m_raw.sync();
    // The store may already have been used by earlier rows, so the getters must consult the
    // default locale when called and not keep an answer from the first use.
    QLocale::setDefault(QLocale(locale));

    KdDefaultSettings *s = KdDefaultSettings::instance();
    QCOMPARE(s->language(), language);
    QCOMPARE(s->speedUnit(), speedUnit);
    QCOMPARE(s->mapType(), mapType);
}

// Rows give the stored folder and whether reading it must replace it with the default. Only the
// former default itself moves, in either spelling; a folder below it is the user's own and stays.
void TestKdDefaultSettings::snapDirMaterialisedOnFirstRead_data()
{
    QTest::addColumn<QVariant>("stored"); // "%1": the cache folder; invalid: none stored
    QTest::addColumn<bool>("movesToDefault");
    QTest::newRow("none stored") << QVariant() << true;
    QTest::newRow("the former default in the cache folder") << QVariant("%1/Pictures") << true;
    QTest::newRow("the former default, spelled with a trailing slash") << QVariant("%1/Pictures/") << true;
    QTest::newRow("a folder of the user's own") << QVariant("/tmp/snaps") << false;
    QTest::newRow("a folder inside the former default") << QVariant("%1/Pictures/mine") << false;
}

// The default is the user's pictures folder, never the cache that cleaners
// empty; what earlier versions stored as their default moves with it.
void TestKdDefaultSettings::snapDirMaterialisedOnFirstRead()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, movesToDefault);
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // A path without "%1", such as /tmp/snaps, passes through arg() unchanged apart from a warning
    // on the console.
    const QString expected = movesToDefault
        ? QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) + "/Pelmora Viewer"
        : stored.toString().arg(cache);
    // Removes the folder and its contents, so that its existence after the read proves that
    // snapDir() created it. For the default rows this is a real folder under the pictures
    // location.
    QDir(expected).removeRecursively();
    if (stored.isValid())
        m_raw.setValue("g_settingKey_snapDir", stored.toString().arg(cache));
    else
        m_raw.remove("g_settingKey_snapDir");
    m_raw.sync();

    const QString dir = KdDefaultSettings::instance()->snapDir();
    QCOMPARE(dir, expected);
    // Creation is expected only for the default; for a folder of the user's own, just the path is
    // checked.
    if (movesToDefault) {
        QVERIFY(QDir(dir).exists());
        // Spells the default out from HOME, so the expectation does not rest solely on the same
        // QStandardPaths lookup used above.
        QCOMPARE(dir, qEnvironmentVariable("HOME") + "/Pictures/Pelmora Viewer");
    }

    // The read has a side effect: the resolved folder is stored under the key, so a later read
    // finds it as a stored value. For the user's own folders the key must be unchanged.
    QSettings fresh(QSettings::NativeFormat, QSettings::UserScope, "TARX", "Pelmora Viewer");
    QCOMPARE(fresh.value("g_settingKey_snapDir").toString(), expected);
}

// The key exists with an empty value, so the default is neither returned nor put in its place.
// Only a missing key or the former default leads to that.
void TestKdDefaultSettings::emptySnapDirStaysEmpty()
{
    m_raw.setValue("g_settingKey_snapDir", QString());
    m_raw.sync();
    QCOMPARE(KdDefaultSettings::instance()->snapDir(), QString());
}

void TestKdDefaultSettings::settersWriteThrough()
{
    KdDefaultSettings *s = KdDefaultSettings::instance();
    s->setKeepOriginalSize(false);
    s->setSnapDir("/tmp/snaps");
    s->setVideoDir("/tmp/videos/b.mov");
    // The value is stored, as the videoSolution key below shows, but the getter goes on answering
    // GsensorSupported. Setter and getter are deliberately checked against different values.
    s->setGsensorSupport(GsensorNotSupported);

    QCOMPARE(s->keepOriginalSize(), false);
    QCOMPARE(s->snapDir(), QString("/tmp/snaps"));
    QCOMPARE(s->videoDir(), QString("/tmp/videos/b.mov"));
    QCOMPARE(s->gsensorSupport(), int(GsensorSupported));

    // Written through to the platform store, with flags as integers.
    QSettings onDisk(QSettings::NativeFormat, QSettings::UserScope, "TARX", "Pelmora Viewer");
    QCOMPARE(onDisk.value("g_settingKey_keepOriginalSize").toInt(), 0);
    QCOMPARE(onDisk.value("g_settingKey_videoSolution").toInt(), int(GsensorNotSupported));
    QCOMPARE(onDisk.value("g_settingKey_snapDir").toString(), QString("/tmp/snaps"));
}

// A usable threshold is a number above zero; the other rows fall back to 0.5. The text "high"
// converts to 0, so it ends up where the stored zero does.
void TestKdDefaultSettings::eventThreshold_data()
{
    QTest::addColumn<QVariant>("stored"); // invalid: nothing stored
    QTest::addColumn<double>("threshold");
    QTest::newRow("default") << QVariant() << 0.5;
    QTest::newRow("saved") << QVariant(0.8) << 0.8;
    QTest::newRow("as text in the file") << QVariant("0.25") << 0.25;
    QTest::newRow("not a number") << QVariant("high") << 0.5;
    QTest::newRow("zero would flag every sample") << QVariant(0.0) << 0.5;
    QTest::newRow("negative") << QVariant(-1.0) << 0.5;
}

void TestKdDefaultSettings::eventThreshold()
{
    QFETCH(QVariant, stored);
    QFETCH(double, threshold);
    // An invalid variant stands for "write no key"; storing it would create one and test something
    // other than the default.
    if (stored.isValid())
        m_raw.setValue("g_settingKey_gsensorEventThreshold", stored);
    m_raw.sync();
    KdDefaultSettings *s = KdDefaultSettings::instance();
    QCOMPARE(s->gsensorEventThreshold(), threshold);
    s->setGsensorEventThreshold(1.25);
    QSettings onDisk(QSettings::NativeFormat, QSettings::UserScope, "TARX", "Pelmora Viewer");
    QCOMPARE(onDisk.value("g_settingKey_gsensorEventThreshold").toDouble(), 1.25);
}

void TestKdDefaultSettings::mapSources()
{
    KdDefaultSettings *s = KdDefaultSettings::instance();
    // The defaults are checked before the setters run, because afterwards the keys are present and
    // the defaults no longer apply.
    QCOMPARE(s->tileUrl(), QString("https://tile.openstreetmap.org/{z}/{x}/{y}.png"));
    QCOMPARE(s->offlineMap(), QString());

    // The braces, "?", "=" and "&" must come back unchanged: the placeholders are part of the
    // stored text, and the query must survive the settings format.
    s->setTileUrl("http://tiles.example.org/{z}/{x}/{y}.png?k=a&b");
    s->setOfflineMap("/media/maps/kansai.mbtiles");
    QSettings fresh(QSettings::NativeFormat, QSettings::UserScope, "TARX", "Pelmora Viewer");
    QCOMPARE(fresh.value("g_settingKey_tileUrl").toString(), QString("http://tiles.example.org/{z}/{x}/{y}.png?k=a&b"));
    QCOMPARE(fresh.value("g_settingKey_offlineMap").toString(), QString("/media/maps/kansai.mbtiles"));
    QCOMPARE(s->tileUrl(), QString("http://tiles.example.org/{z}/{x}/{y}.png?k=a&b"));
    QCOMPARE(s->offlineMap(), QString("/media/maps/kansai.mbtiles"));
}

// Unlike the event threshold, 0 is a valid gap here and must be kept. Text such as "soon" also
// converts to 0, so the getter has to tell a failed conversion from a stored zero to arrive at 60.
void TestKdDefaultSettings::tripSettings_data()
{
    QTest::addColumn<QVariant>("gap"); // invalid: nothing stored
    QTest::addColumn<int>("seconds");
    QTest::newRow("default") << QVariant() << 60;
    QTest::newRow("saved") << QVariant(300) << 300;
    QTest::newRow("none at all") << QVariant(0) << 0;
    QTest::newRow("as text in the file") << QVariant("90") << 90;
    QTest::newRow("not a number") << QVariant("soon") << 60;
    QTest::newRow("negative") << QVariant(-5) << 60;
    // A day has 86400 seconds, so 90000 is over the limit and the default of 60 applies.
    QTest::newRow("more than a day") << QVariant(90000) << 60;
}

void TestKdDefaultSettings::tripSettings()
{
    QFETCH(QVariant, gap);
    QFETCH(int, seconds);
    if (gap.isValid())
        m_raw.setValue("g_settingKey_tripGapSeconds", gap);
    m_raw.sync();
    KdDefaultSettings *s = KdDefaultSettings::instance();
    QCOMPARE(s->tripGapSeconds(), seconds);
    // No row stores a time zone, so the empty string is the default whatever the gap is.
    QCOMPARE(s->tripTimeZone(), QString());
    s->setTripGapSeconds(120);
    s->setTripTimeZone("Asia/Tokyo");
    QSettings onDisk(QSettings::NativeFormat, QSettings::UserScope, "TARX", "Pelmora Viewer");
    QCOMPARE(onDisk.value("g_settingKey_tripGapSeconds").toInt(), 120);
    QCOMPARE(onDisk.value("g_settingKey_tripTimeZone").toString(), QString("Asia/Tokyo"));
}

// "setter" is a tag that the test maps to a call, and "announced" holds one "tag value" text per
// expected signal. An empty list means the write must stay silent.
void TestKdDefaultSettings::changesAnnounced_data()
{
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<QString>("setter");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QStringList>("announced"); // in order

    const QVariantMap none;
    const QVariantMap chosen{{"g_settingKey_mapType", 0}, {"g_settingKey_speedUnit", 1}};
    // From the C locale's English, language goes from 1 to 2 and the derived map from 0 to 1. The
    // language is announced first, then the map; the unit stays 0 and is not announced.
    QTest::newRow("chinese: the map follows")
        << none << "language" << QVariant(2) << QStringList{"language 2", "mapType 1"};
    // The same change with map 0 stored: the map no longer follows, so only the language is heard.
    QTest::newRow("chinese: stored map and unit stay") << chosen << "language" << QVariant(2) << QStringList{"language 2"};
    QTest::newRow("japanese: derived map and unit as before") << none << "language" << QVariant(0) << QStringList{"language 0"};
    // The key goes from absent to 1, but the getter already gave 1, so the write is not a change
    // to a listener.
    QTest::newRow("the locale's language stored") << none << "language" << QVariant(1) << QStringList();
    QTest::newRow("language again") << QVariantMap{{"g_settingKey_language", 2}} << "language" << QVariant(2)
                                    << QStringList();
    QTest::newRow("map type as derived") << none << "mapType" << QVariant(0) << QStringList();
    QTest::newRow("map type") << none << "mapType" << QVariant(2) << QStringList{"mapType 2"};
    QTest::newRow("unit") << none << "speedUnit" << QVariant(2) << QStringList{"speedUnit 2"};
    QTest::newRow("the locale's unit stored") << none << "speedUnit" << QVariant(0) << QStringList();
    QTest::newRow("threshold") << none << "threshold" << QVariant(0.8) << QStringList{"threshold 0.8"};
    // The getter gives 0.5 before, and 0.5 again once -1.0 is refused, so there is nothing to
    // announce.
    QTest::newRow("threshold refused as before") << none << "threshold" << QVariant(-1.0) << QStringList();
    QTest::newRow("keep size as before") << none << "keep" << QVariant(true) << QStringList();
    QTest::newRow("keep size") << none << "keep" << QVariant(false) << QStringList{"keep false"};
    QTest::newRow("offline map") << none << "offlineMap" << QVariant("/m/a.mbtiles")
                                 << QStringList{"offlineMap /m/a.mbtiles"};
    QTest::newRow("offline map again") << QVariantMap{{"g_settingKey_offlineMap", "/m/a.mbtiles"}} << "offlineMap"
                                       << QVariant("/m/a.mbtiles") << QStringList();
    QTest::newRow("tile URL") << none << "tileUrl" << QVariant("http://t/{z}/{x}/{y}.png")
                              << QStringList{"tileUrl http://t/{z}/{x}/{y}.png"};
    // Starts from a stored folder, because with none stored a read would resolve and create the
    // default one.
    QTest::newRow("snapshot folder") << QVariantMap{{"g_settingKey_snapDir", "/s"}} << "snapDir" << QVariant("/t")
                                     << QStringList{"snapDir /t"};
    QTest::newRow("video folder") << none << "videoDir" << QVariant("/v/a.mp4") << QStringList{"videoDir /v/a.mp4"};
    QTest::newRow("trip gap") << none << "tripGap" << QVariant(120) << QStringList{"tripGap 120"};
    QTest::newRow("trip gap as before") << none << "tripGap" << QVariant(60) << QStringList();
    // A gap of -1 is refused and read as 60, which is also the value before the call.
    QTest::newRow("trip gap refused as before") << none << "tripGap" << QVariant(-1) << QStringList();
    QTest::newRow("time zone") << none << "timeZone" << QVariant("Asia/Tokyo") << QStringList{"timeZone Asia/Tokyo"};
}

// A listener hears of a change once, and only of a change in what the
// getters give: a write of the same value, or of one the getter refuses,
// is no change, and a new language may change the values that follow it.
void TestKdDefaultSettings::changesAnnounced()
{
    QFETCH(QVariantMap, stored);
    QFETCH(QString, setter);
    QFETCH(QVariant, value);
    QFETCH(QStringList, announced);
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        m_raw.setValue(it.key(), it.value());
    m_raw.sync();

    KdDefaultSettings *s = KdDefaultSettings::instance();
    QStringList heard;
    // The store outlives this row. As the connections' context object, the listener ends them when
    // it is destroyed, and being declared after the list it goes first, so no later signal can
    // reach a dead list.
    QObject listener;
    // Builds one slot per signal. The returned lambda takes a QVariant, so the int, double, bool
    // and string arguments all convert to it and become text such as "mapType 1".
    auto hear = [&heard](const char *name) {
        return [&heard, name](const QVariant &v) { heard << QString("%1 %2").arg(name, v.toString()); };
    };
    // Signals other than the one for the setter under test are connected too, so that an
    // unexpected announcement lands in the list and fails the comparison.
    connect(s, &KdDefaultSettings::languageChanged, &listener, hear("language"));
    connect(s, &KdDefaultSettings::mapTypeChanged, &listener, hear("mapType"));
    connect(s, &KdDefaultSettings::speedUnitChanged, &listener, hear("speedUnit"));
    connect(s, &KdDefaultSettings::gsensorEventThresholdChanged, &listener, hear("threshold"));
    connect(s, &KdDefaultSettings::keepOriginalSizeChanged, &listener, hear("keep"));
    connect(s, &KdDefaultSettings::offlineMapChanged, &listener, hear("offlineMap"));
    connect(s, &KdDefaultSettings::tileUrlChanged, &listener, hear("tileUrl"));
    connect(s, &KdDefaultSettings::snapDirChanged, &listener, hear("snapDir"));
    connect(s, &KdDefaultSettings::videoDirChanged, &listener, hear("videoDir"));
    connect(s, &KdDefaultSettings::tripGapSecondsChanged, &listener, hear("tripGap"));
    connect(s, &KdDefaultSettings::tripTimeZoneChanged, &listener, hear("timeZone"));

    // The tags must match the setter column exactly; one that matches no branch makes no call. The
    // variant is converted to the type each setter takes.
    if (setter == "language")
        s->setLanguage(value.toInt());
    else if (setter == "mapType")
        s->setMapType(value.toInt());
    else if (setter == "speedUnit")
        s->setSpeedUnit(value.toInt());
    else if (setter == "threshold")
        s->setGsensorEventThreshold(value.toDouble());
    else if (setter == "keep")
        s->setKeepOriginalSize(value.toBool());
    else if (setter == "offlineMap")
        s->setOfflineMap(value.toString());
    else if (setter == "tileUrl")
        s->setTileUrl(value.toString());
    else if (setter == "snapDir")
        s->setSnapDir(value.toString());
    else if (setter == "videoDir")
        s->setVideoDir(value.toString());
    else if (setter == "tripGap")
        s->setTripGapSeconds(value.toInt());
    else if (setter == "timeZone")
        s->setTripTimeZone(value.toString());
    // Sender and listener share a thread, so the slots have run by the time the setter returns and
    // no event loop is needed. Comparing lists checks order and number as well as content.
    QCOMPARE(heard, announced);
}

// Runs with a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestKdDefaultSettings)
#include "tst_kddefaultsettings.moc"
