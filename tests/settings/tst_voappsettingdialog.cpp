/*
 * Builds the settings dialog against a real QSettings store and checks what its widgets show and
 * which keys a save writes. Tests put values into the store first, through m_raw or
 * KdDefaultSettings, because the dialog reads them when it opens; they then find widgets by object
 * name, operate them and read the store back. Pickers and exec() block in their own event loops,
 * so the helpers queue the answers before those loops start. Answers about offline map packs
 * arrive later through a callback, so the tests poll for them or hold the callback back. Until a
 * translator is installed, the expected texts are the untranslated source strings, many of them
 * Chinese.
 */
#include "settings/voappsettingdialog.h"

#include "app/translator.h"
#include "mainwindow/offlinepackcheck.h"
#include "mappages/mbtilesfixture.h"
#include "settingsanswer.h"
#include "settings/kddefaultsettings.h"
#include "settings/settingcodes.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Keeps the order of the items, so comparing the lists also pins the order. That matters because
// the tests use setting codes as indexes, as in setCurrentIndex(English).
QStringList itemTexts(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// Runs the dialog modally while `during` acts on it, and returns exec()'s result.
int runModal(VoAppSettingDialog *dialog, const std::function<void()> &during)
{
    // The timer has to be queued before exec(), which blocks until the dialog finishes; its event
    // loop is what fires the timer. `during` must end by closing the dialog, or exec() does not
    // return. With the dialog as context, the call is dropped if the dialog goes first.
    QTimer::singleShot(0, dialog, during);
    return dialog->exec();
}

// Answers the next directory picker: records where it starts and picks `answer`
// (an empty answer cancels it).
// The field shows dir, whole or shortened in the middle, and its tool tip
// all of it.
bool shows(QLineEdit *field, const QString &dir)
{
    const QString text = field->text();
    // U+2026 is the single ellipsis character that marks the place where the middle was taken out.
    const int cut = text.indexOf(QChar(0x2026));
    if (cut < 0)
        return text == dir && field->toolTip() == dir;
    // For "/tmp/ab…/2024" cut is 7: left(7) gives "/tmp/ab" and mid(8) gives "/2024", and the
    // directory must start and end with these. The characters left out are checked through the
    // tool tip alone, which has to hold the whole path.
    return field->toolTip() == dir && dir.startsWith(text.left(cut)) && dir.endsWith(text.mid(cut + 1));
}

// Only queues the answer and returns, so it is called before the click that opens the picker.
// `startedAt` is written later through the pointer and must still exist then.
void answerPicker(QString *startedAt, const QString &answer)
{
    // The delay lets the picker open and become the active modal widget. The lambda copies the
    // pointer and the answer, as this function has returned by the time it runs.
    QTimer::singleShot(50, [=] {
        auto *picker = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        // A failure here leaves only the lambda: it is recorded, and the calling test carries on
        // with `startedAt` unchanged.
        QVERIFY(picker);
        *startedAt = picker->directory().absolutePath();
        // Rejecting is the same as the user pressing Cancel, so the caller must keep the directory
        // it had.
        if (answer.isEmpty()) {
            picker->reject();
            return;
        }
        // The directory is set before accepting, so that it is what the picker returns.
        picker->setDirectory(answer);
        // accept() is protected in QFileDialog but public in QDialog, hence the cast. The call is
        // virtual and still runs the picker's own version.
        static_cast<QDialog *>(picker)->accept();
    });
}

} // namespace

// QtTest runs the private slots in order, with init() and cleanup() around each data row and not
// just around each function. A slot ending in _data supplies the rows of the slot it is named
// after.
class TestVoAppSettingDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void showsStoredValues_data();
    void showsStoredValues();
    void widgets_data();
    void widgets();
    void closeStoresNothing();
    void saveStoresEverything();
    void pickerStartsAtStoredDirectory();
    void saveStoresOnlyKnownCodes();
    void longSnapDirElidedInTheMiddle();
    void retranslates();
    void offlineMapMessage_data();
    void offlineMapMessage();
    void offlineMapPickedAndCleared();
    void offlineMapAnswerComesLater();

private:
    // Must name the same store as the program's settings, or the tests would prepare and read keys
    // that the dialog does not use. init() empties this store.
    QSettings m_raw{QSettings::NativeFormat, QSettings::UserScope, "TARX", "Pelmora Viewer"};
    // Shared by all tests and rows and removed with the test object, so files made by one test are
    // still there for the next.
    QTemporaryDir m_dirs;
};

void TestVoAppSettingDialog::init()
{
    // A Japanese user's first start: Japanese, km/h.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    // The emptied store is synced at once, so that the dialog built next does not find values left
    // by the row before.
    m_raw.clear();
    m_raw.sync();
    // Qt's own picker, which a test can answer; the platform's may be native.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}

void TestVoAppSettingDialog::cleanup()
{
    // Runs after a failed test as well, so a translator left installed by retranslates() cannot
    // change the texts the next test expects. Removing one that is not installed does no harm.
    QCoreApplication::removeTranslator(&g_translator);
}

void TestVoAppSettingDialog::showsStoredValues_data()
{
    // Keys and values to write before the dialog opens. The three numbers are the combo box
    // indexes expected afterwards.
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("map");
    QTest::addColumn<int>("unit");

    // With nothing stored the Japanese default locale decides: index 0 is 日本語.
    QTest::newRow("empty store") << QVariantMap() << 0 << 0 << 0;
    // Only the language is stored. Code 2 selects 简体中文, the map without a stored value then comes
    // out as 1, 百度地图, and the unit stays at 0.
    QTest::newRow("chinese follows into map and unit") << QVariantMap{{"g_settingKey_language", 2}} << 2 << 1 << 0;
    // The video solution is stored as 1 on purpose: the test still expects index 0 for it.
    QTest::newRow("saved choices")
        << QVariantMap{{"g_settingKey_language", 1}, {"g_settingKey_mapType", 1}, {"g_settingKey_speedUnit", 0},
                       {"g_settingKey_videoSolution", 1}}
        << 1 << 1 << 0;
    // Codes no item stands for show what the program does with them.
    QTest::newRow("language out of range shows English") << QVariantMap{{"g_settingKey_language", 7}} << 1 << 0 << 0;
    QTest::newRow("negative language shows English") << QVariantMap{{"g_settingKey_language", -1}} << 1 << 0 << 0;
    QTest::newRow("unknown map and unit show the first item")
        << QVariantMap{{"g_settingKey_language", 1}, {"g_settingKey_mapType", 9}, {"g_settingKey_speedUnit", -3}}
        << 1 << 0 << 0;
}

void TestVoAppSettingDialog::showsStoredValues()
{
    QFETCH(QVariantMap, stored);
    QFETCH(int, language);
    QFETCH(int, map);
    QFETCH(int, unit);
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        m_raw.setValue(it.key(), it.value());
    // Written out before the dialog is built, since the dialog takes its values from the store as
    // it opens.
    m_raw.sync();

    auto *dialog = new VoAppSettingDialog(nullptr, offlinePackCheck());
    QCOMPARE(dialog->findChild<QComboBox *>("comboBox_language")->currentIndex(), language);
    QCOMPARE(dialog->findChild<QComboBox *>("comboBox_map")->currentIndex(), map);
    QCOMPARE(dialog->findChild<QComboBox *>("comboBox_unit")->currentIndex(), unit);
    // The G-sensor choice is never offered: it always shows support.
    QCOMPARE(dialog->findChild<QComboBox *>("comboBox_video_solution")->currentIndex(), 0);

    const QString defaultDir = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) + "/Pelmora Viewer";
    auto *snapDir = dialog->findChild<QLineEdit *>("lineEdit_snapDir");
    // The field is only 161 pixels wide, so the default directory may appear shortened; shows()
    // accepts both forms.
    QVERIFY(shows(snapDir, defaultDir));
    // Opening the dialog stored the default directory.
    QCOMPARE(m_raw.value("g_settingKey_snapDir").toString(), defaultDir);
    // This dialog was neither saved nor closed, so the test deletes it itself.
    delete dialog;
}

void TestVoAppSettingDialog::widgets_data()
{
    // Geometry is relative to the widget's parent. The rows of the form lie 47 pixels apart within
    // three groups: 60, 107, 154, 201, then 203, 250, 297, then 370, 417. Moving one row means
    // changing its label, field and buttons together. `items` is compared for combo boxes only.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QStringList>("items");

    QTest::newRow("band") << "widget" << QRect(0, 0, 459, 30) << true << QStringList();
    QTest::newRow("language label") << "label_9" << QRect(30, 60, 131, 30) << true << QStringList();
    QTest::newRow("language") << "comboBox_language" << QRect(170, 60, 161, 30) << true
                              << QStringList{"日本語", "English", "简体中文"};
    QTest::newRow("map label") << "label_10" << QRect(30, 107, 131, 30) << true << QStringList();
    QTest::newRow("map") << "comboBox_map" << QRect(170, 107, 161, 30) << true
                         << QStringList{"谷歌地图", "百度地图", "OpenStreetMap"};
    QTest::newRow("unit label") << "label_11" << QRect(30, 154, 131, 30) << true << QStringList();
    QTest::newRow("unit") << "comboBox_unit" << QRect(170, 154, 161, 30) << true << QStringList{"Km/h", "Knot", "英里/小时"};
    // The G-sensor row exists but stays hidden. It sits at y 201, where the snapshot folder row at
    // y 203 would overlap it if it were shown.
    QTest::newRow("g-sensor label") << "label_gsensor" << QRect(30, 201, 131, 30) << false << QStringList();
    QTest::newRow("g-sensor") << "comboBox_video_solution" << QRect(170, 201, 161, 30) << false
                              << QStringList{"记录仪支持重力感应", "记录仪没有重力感应"};
    QTest::newRow("snap dir label") << "label_6" << QRect(31, 203, 131, 28) << true << QStringList();
    QTest::newRow("snap dir") << "lineEdit_snapDir" << QRect(170, 203, 161, 28) << true << QStringList();
    QTest::newRow("picker button") << "pushBtn_selectSnapDir" << QRect(340, 203, 28, 28) << true << QStringList();
    QTest::newRow("event threshold label") << "label_eventThreshold" << QRect(31, 250, 131, 28) << true
                                           << QStringList();
    QTest::newRow("event threshold") << "doubleSpinBox_eventThreshold" << QRect(170, 250, 161, 28) << true
                                     << QStringList();
    QTest::newRow("offline map label") << "label_offlineMap" << QRect(31, 297, 131, 28) << true << QStringList();
    QTest::newRow("offline map") << "lineEdit_offlineMap" << QRect(170, 297, 161, 28) << true << QStringList();
    QTest::newRow("offline map picker") << "pushBtn_selectOfflineMap" << QRect(340, 297, 28, 28) << true
                                        << QStringList();
    QTest::newRow("offline map clear") << "pushBtn_clearOfflineMap" << QRect(374, 297, 28, 28) << true
                                       << QStringList();
    QTest::newRow("trip gap label") << "label_tripGap" << QRect(31, 370, 131, 28) << true << QStringList();
    QTest::newRow("trip gap") << "spinBox_tripGap" << QRect(170, 370, 161, 28) << true << QStringList();
    QTest::newRow("time zone label") << "label_timeZone" << QRect(31, 417, 131, 28) << true << QStringList();
    QTest::newRow("save") << "pushBtn_ok" << QRect(130, 467, 191, 30) << true << QStringList();
}

void TestVoAppSettingDialog::widgets()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(bool, shown);
    QFETCH(QStringList, items);

    auto *dialog = new VoAppSettingDialog(nullptr, offlinePackCheck());
    dialog->show();
    // isVisible() is true only once the dialog itself is shown, so the widget is examined after
    // the window is up.
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QCOMPARE(dialog->size(), QSize(460, 538));
    QCOMPARE(dialog->windowTitle(), QString("Dialog"));
    QVERIFY(dialog->windowFlags() & Qt::FramelessWindowHint);

    auto *widget = dialog->findChild<QWidget *>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
    QCOMPARE(widget->isVisible(), shown);
    if (auto *box = qobject_cast<QComboBox *>(widget))
        QCOMPARE(itemTexts(box), items);
    if (auto *label = qobject_cast<QLabel *>(widget))
        QCOMPARE(label->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    // Both path fields are disabled, so a path cannot be typed in: it changes through the buttons
    // beside the field.
    QVERIFY(!dialog->findChild<QLineEdit *>("lineEdit_snapDir")->isEnabled());
    QVERIFY(!dialog->findChild<QLineEdit *>("lineEdit_offlineMap")->isEnabled());
    delete dialog;
}

void TestVoAppSettingDialog::closeStoresNothing()
{
    // The QPointer turns null when the dialog is destroyed, which is how the test sees the dialog
    // dispose of itself.
    QPointer<VoAppSettingDialog> dialog = new VoAppSettingDialog(nullptr, offlinePackCheck());
    const int result = runModal(dialog, [&] {
        // A choice is changed before closing, so that a close which stored it would add a language
        // key to the list compared below.
        dialog->findChild<QComboBox *>("comboBox_language")->setCurrentIndex(English);
        dialog->findChild<QPushButton *>("ButtonClose")->click();
    });
    QCOMPARE(result, int(QDialog::Rejected));
    // Polls while events are processed, because the deletion may still be waiting in the event
    // loop.
    QTRY_VERIFY(dialog.isNull());
    // Only the default snapshot directory, stored by opening the dialog.
    QCOMPARE(m_raw.allKeys(), QStringList{"g_settingKey_snapDir"});
}

void TestVoAppSettingDialog::saveStoresEverything()
{
    // Stored before opening, so the test covers reading the threshold (1.25) as well as writing a
    // new one (0.8).
    m_raw.setValue("g_settingKey_gsensorEventThreshold", 1.25);
    m_raw.sync();
    QPointer<VoAppSettingDialog> dialog = new VoAppSettingDialog(nullptr, offlinePackCheck());
    auto *threshold = dialog->findChild<QDoubleSpinBox *>("doubleSpinBox_eventThreshold");
    QCOMPARE(threshold->value(), 1.25);
    const int result = runModal(dialog, [&] {
        dialog->findChild<QComboBox *>("comboBox_unit")->setCurrentIndex(MilePerHour);
        threshold->setValue(0.8);
        dialog->findChild<QSpinBox *>("spinBox_tripGap")->setValue(300);
        QComboBox *zones = dialog->findChild<QComboBox *>("comboBox_timeZone");
        // findText() returns -1 for a zone that is not in the list, which would clear the
        // selection and fail the time zone check below.
        zones->setCurrentIndex(zones->findText("Asia/Tokyo"));
        dialog->findChild<QPushButton *>("pushBtn_ok")->click();
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QTRY_VERIFY(dialog.isNull());

    // Language and map were not touched in the dialog. Save writes the choices shown, not just the
    // changed ones.
    QCOMPARE(m_raw.value("g_settingKey_language").toInt(), int(Japanese));
    QCOMPARE(m_raw.value("g_settingKey_mapType").toInt(), int(GoogleMap));
    QCOMPARE(m_raw.value("g_settingKey_speedUnit").toInt(), int(MilePerHour));
    QCOMPARE(m_raw.value("g_settingKey_videoSolution").toInt(), int(GsensorSupported));
    QVERIFY(m_raw.value("g_settingKey_snapDir").toString().endsWith("/Pelmora Viewer"));
    QCOMPARE(m_raw.value("g_settingKey_gsensorEventThreshold").toDouble(), 0.8);
    // The number in the spin box goes into the key unchanged: 300 entered, 300 seconds stored.
    QCOMPARE(m_raw.value("g_settingKey_tripGapSeconds").toInt(), 300);
    QCOMPARE(m_raw.value("g_settingKey_tripTimeZone").toString(), QString("Asia/Tokyo"));

    // Saved, the map type no longer follows the language.
    KdDefaultSettings::instance()->setLanguage(SimplifiedChinese);
    // With no map stored, this language would give map 1, as the row "chinese follows into map and
    // unit" shows. Getting GoogleMap proves that Save wrote the map key.
    QCOMPARE(KdDefaultSettings::instance()->mapType(), int(GoogleMap));
}

void TestVoAppSettingDialog::pickerStartsAtStoredDirectory()
{
    const QString stored = m_dirs.path() + "/stored";
    const QString picked = m_dirs.path() + "/picked";
    // Both directories must really exist, as the picker is opened in one and sent to the other.
    QVERIFY(QDir().mkpath(stored) && QDir().mkpath(picked));
    KdDefaultSettings::instance()->setSnapDir(stored);

    auto *dialog = new VoAppSettingDialog(nullptr, offlinePackCheck());
    auto *snapDir = dialog->findChild<QLineEdit *>("lineEdit_snapDir");
    auto *pick = dialog->findChild<QPushButton *>("pushBtn_selectSnapDir");
    dialog->show();

    QString startedAt;
    // Queued before the click, since click() returns only after the picker has been answered.
    answerPicker(&startedAt, picked);
    pick->click();
    QCOMPARE(startedAt, stored);
    QVERIFY(shows(snapDir, picked));
    // Picking changes the field alone; the store keeps the old directory until Save.
    QCOMPARE(KdDefaultSettings::instance()->snapDir(), stored);

    // Picked but not saved: the picker starts at the stored directory again,
    // and cancelling it keeps the picked one shown.
    answerPicker(&startedAt, QString());
    pick->click();
    QCOMPARE(startedAt, stored);
    QVERIFY(shows(snapDir, picked));

    // Save closes the dialog and disposes of it, as offlineMapPickedAndCleared() checks, so no
    // delete follows here.
    dialog->findChild<QPushButton *>("pushBtn_ok")->click();
    QCOMPARE(KdDefaultSettings::instance()->snapDir(), picked);
}

void TestVoAppSettingDialog::saveStoresOnlyKnownCodes()
{
    // Neither 7 nor -1 stands for an item. The dialog shows English and the first map instead, and
    // Save writes those codes over the stored ones.
    m_raw.setValue("g_settingKey_language", 7);
    m_raw.setValue("g_settingKey_mapType", -1);
    m_raw.sync();
    auto *dialog = new VoAppSettingDialog(nullptr, offlinePackCheck());
    dialog->findChild<QPushButton *>("pushBtn_ok")->click();
    m_raw.sync();
    QCOMPARE(m_raw.value("g_settingKey_language").toInt(), int(English));
    QCOMPARE(m_raw.value("g_settingKey_mapType").toInt(), int(GoogleMap));
}

// A path longer than the field shows its start and its end; Save stores all
// of it, not what the field shows.
void TestVoAppSettingDialog::longSnapDirElidedInTheMiddle()
{
    // Far wider than the 161 pixel field whatever the temporary folder is called, so the text has
    // to be shortened.
    const QString deep = m_dirs.path() + "/a rather long folder name/for the snapshots/of the dash camera/2024";
    QVERIFY(QDir().mkpath(deep));
    KdDefaultSettings::instance()->setSnapDir(deep);
    auto *dialog = new VoAppSettingDialog(nullptr, offlinePackCheck());
    dialog->show();
    // How much of the path fits depends on the width and font of the field, so the text is read
    // after the window is up.
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    auto *snapDir = dialog->findChild<QLineEdit *>("lineEdit_snapDir");
    QVERIFY(shows(snapDir, deep));
    QVERIFY(snapDir->text().contains(QChar(0x2026)));
    QVERIFY(snapDir->text().startsWith(deep.left(4)));
    QVERIFY(snapDir->text().endsWith(QStringLiteral("2024")));
    // The shortened text must also fit the field, or the end it keeps would be cut off on screen.
    QVERIFY(snapDir->fontMetrics().horizontalAdvance(snapDir->text()) < snapDir->width());
    dialog->findChild<QPushButton *>("pushBtn_ok")->click();
    // The field holds a text with an ellipsis, so this fails if Save takes the directory from
    // there.
    QCOMPARE(KdDefaultSettings::instance()->snapDir(), deep);
}

void TestVoAppSettingDialog::retranslates()
{
    auto *dialog = new VoAppSettingDialog(nullptr, offlinePackCheck());
    // loadTranslator() fills g_translator, and installing it is what sends the language change, so
    // loading comes first.
    loadTranslator(English);
    QCoreApplication::installTranslator(&g_translator);

    // The language change reaches the dialog as a posted event.
    QTRY_COMPARE(dialog->findChild<QLabel *>("label_9")->text(), QString("Language:"));
    // Once the first label has changed the others are compared without waiting: one language
    // change event must update all texts.
    QCOMPARE(dialog->findChild<QLabel *>("label_6")->text(), QString("Snapshot folder:"));
    QCOMPARE(dialog->findChild<QPushButton *>("pushBtn_ok")->text(), QString("Save"));
    QCOMPARE(dialog->findChild<QLabel *>("label_eventThreshold")->text(), QString("Event threshold:"));
    QCOMPARE(dialog->findChild<QLabel *>("TitleContent")->text(), QString("Settings"));
    // Language names are written in their own language and stay the same under any translator, so
    // users can find theirs.
    QCOMPARE(itemTexts(dialog->findChild<QComboBox *>("comboBox_language")),
             (QStringList{"日本語", "English", "简体中文"}));
    QCOMPARE(itemTexts(dialog->findChild<QComboBox *>("comboBox_map")),
             (QStringList{"Google Map", "Baidu Map", "OpenStreetMap"}));
    QCOMPARE(dialog->findChild<QLabel *>("label_offlineMap")->text(), QString("Offline map:"));
    QCOMPARE(itemTexts(dialog->findChild<QComboBox *>("comboBox_unit")), (QStringList{"Km/h", "Knot", "mph"}));

    // Removed, reloaded and installed again, so that the dialog gets a second language change and
    // must be able to switch more than once.
    QCoreApplication::removeTranslator(&g_translator);
    loadTranslator(Japanese);
    QCoreApplication::installTranslator(&g_translator);
    QTRY_COMPARE(dialog->findChild<QLabel *>("label_9")->text(), QString("言語選択："));
    QCOMPARE(itemTexts(dialog->findChild<QComboBox *>("comboBox_language")),
             (QStringList{"日本語", "English", "简体中文"}));
    QCOMPARE(itemTexts(dialog->findChild<QComboBox *>("comboBox_unit")), (QStringList{"Km/h", "Knot", "マイル/時"}));
    delete dialog;
}

void TestVoAppSettingDialog::offlineMapMessage_data()
{
    QTest::addColumn<QString>("file"); // in the test folder; "" for none
    QTest::addColumn<QString>("message");

    // The messages are the untranslated source strings, as no translator is installed here. An
    // empty message means the pack is usable or none is chosen.
    const QString missing = "找不到该文件，将使用在线地图。";
    const QString unreadable = "无法读取该文件，将使用在线地图。";
    const QString notPack = "不是 MBTiles 栅格地图文件，将使用在线地图。";
    QTest::newRow("none") << "" << "";
    QTest::newRow("raster pack") << "raster.mbtiles" << "";
    QTest::newRow("JPEG pack") << "jpeg.mbtiles" << "";
    // makeOfflineMaps() must not create a file of this name.
    QTest::newRow("missing") << "gone.mbtiles" << missing;
    QTest::newRow("a folder") << "folder.mbtiles" << unreadable;
    QTest::newRow("not a database") << "text.mbtiles" << notPack;
    QTest::newRow("another database") << "other.mbtiles" << notPack;
    // This pack does hold a tile, but in the "pbf" format, which is not a raster image, so it gets
    // the same message as a file that is no pack.
    QTest::newRow("vector tiles") << "vector.mbtiles" << notPack;
    QTest::newRow("no tiles") << "empty.mbtiles" << "该文件中没有地图瓦片，将使用在线地图。";
    // Its metadata is a view whose rows never come: the dialog opens at
    // once and says why the pack is refused a moment later.
    QTest::newRow("a view without end") << "endless.mbtiles" << "读取该文件耗时过长，将使用在线地图。";
}

namespace {

// Packs of each kind, made once for the rows above.
void makeOfflineMaps(const QString &dir)
{
    // Lasts for the whole run, so later calls return at once whatever folder they pass. All
    // callers must therefore use m_dirs.
    static bool made = false;
    if (made)
        return;
    made = true;
    QVERIFY(writeMbTiles(dir + "/raster.mbtiles", {{0, 0, 0, Qt::red}}));
    QVERIFY(writeMbTiles(dir + "/jpeg.mbtiles", {{0, 0, 0, Qt::red}}, "jpg"));
    QVERIFY(writeMbTiles(dir + "/vector.mbtiles", {{0, 0, 0, Qt::red}}, "pbf"));
    QVERIFY(writeMbTiles(dir + "/empty.mbtiles", {}));
    QVERIFY(writeEndlessMbTiles(dir + "/endless.mbtiles"));
    // A directory with a pack's name: the path exists but cannot be read as a file.
    QVERIFY(QDir().mkpath(dir + "/folder.mbtiles"));
    QFile text(dir + "/text.mbtiles");
    QVERIFY(text.open(QIODevice::WriteOnly));
    // 4096 bytes without an SQLite header: the file name alone must not make it a pack.
    text.write(QByteArray(4096, 'x'));
    text.close();
    {
        // The inner block destroys `db` before removeDatabase(), which requires that no object
        // still uses the connection. The result is a valid SQLite database that has none of the
        // tables of a map pack.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "other");
        db.setDatabaseName(dir + "/other.mbtiles");
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec("CREATE TABLE notes (text TEXT)"));
        db.close();
    }
    QSqlDatabase::removeDatabase("other");
}

} // namespace

void TestVoAppSettingDialog::offlineMapMessage()
{
    QFETCH(QString, file);
    QFETCH(QString, message);
    makeOfflineMaps(m_dirs.path());
    const QString path = file.isEmpty() ? QString() : m_dirs.path() + "/" + file;
    // Set before the dialog is built, because the dialog has the stored path checked as it opens.
    KdDefaultSettings::instance()->setOfflineMap(path);

    auto *dialog = new VoAppSettingDialog(nullptr, offlinePackCheck());
    dialog->show();
    // The tool tip is compared because the field itself may show a shortened path.
    QCOMPARE(dialog->findChild<QLineEdit *>("lineEdit_offlineMap")->toolTip(), path);
    auto *status = dialog->findChild<QLabel *>("label_offlineMapStatus");
    // A generous fault limit: the pack's time budget is 2 s.
    QTRY_COMPARE_WITH_TIMEOUT(status->text(), message, 5000);
    // Nothing is created where the path pointed.
    QCOMPARE(QFileInfo::exists(m_dirs.path() + "/gone.mbtiles"), false);
    delete dialog;
}

void TestVoAppSettingDialog::offlineMapPickedAndCleared()
{
    makeOfflineMaps(m_dirs.path());
    QPointer<VoAppSettingDialog> dialog = new VoAppSettingDialog(nullptr, offlinePackCheck());
    auto *path = dialog->findChild<QLineEdit *>("lineEdit_offlineMap");
    auto *status = dialog->findChild<QLabel *>("label_offlineMapStatus");
    dialog->show();

    // The picker offers MBTiles files; a broken one is shown with the reason.
    QStringList filters;
    pickFile(dialog, "pushBtn_selectOfflineMap", m_dirs.path() + "/text.mbtiles", &filters);
    QCOMPARE(filters, QStringList{"MBTiles 离线地图 (*.mbtiles)"});
    QCOMPARE(path->toolTip(), m_dirs.path() + "/text.mbtiles");
    QTRY_COMPARE(status->text(), QString("不是 MBTiles 栅格地图文件，将使用在线地图。"));
    // Picking stores nothing yet, the same as for the snapshot folder.
    QCOMPARE(KdDefaultSettings::instance()->offlineMap(), QString());

    // Stored as chosen: the map uses online tiles until the file is a pack.
    QTest::mouseClick(dialog->findChild<QPushButton *>("pushBtn_ok"), Qt::LeftButton);
    QCOMPARE(KdDefaultSettings::instance()->offlineMap(), m_dirs.path() + "/text.mbtiles");
    // The dialog disposes of itself after Save also when it was opened with show() and not with
    // exec().
    QTRY_VERIFY(dialog.isNull());

    dialog = new VoAppSettingDialog(nullptr, offlinePackCheck());
    dialog->show();
    QTest::mouseClick(dialog->findChild<QPushButton *>("pushBtn_clearOfflineMap"), Qt::LeftButton);
    // The widgets are looked up again, since `path` and `status` belonged to the first dialog.
    // Clearing empties the field and the message at once, without a check to wait for.
    QCOMPARE(dialog->findChild<QLineEdit *>("lineEdit_offlineMap")->text(), QString());
    QCOMPARE(dialog->findChild<QLabel *>("label_offlineMapStatus")->text(), QString());
    QTest::mouseClick(dialog->findChild<QPushButton *>("pushBtn_ok"), Qt::LeftButton);
    QCOMPARE(KdDefaultSettings::instance()->offlineMap(), QString());
}

// The check answers when it is done; an answer about a path no longer shown
// changes nothing, and one after the dialog is gone reaches nobody.
void TestVoAppSettingDialog::offlineMapAnswerComesLater()
{
    makeOfflineMaps(m_dirs.path());
    KdDefaultSettings::instance()->setOfflineMap(m_dirs.path() + "/gone.mbtiles");
    // Holds each question with its callback, so the test decides when and in which order the
    // answers arrive. It is declared before the dialog because the check writes to it by
    // reference.
    QList<QPair<QString, std::function<void(OfflineMapState)>>> asked;
    auto check = [&asked](const QString &path, QObject *, std::function<void(OfflineMapState)> done) {
        asked << qMakePair(path, done);
    };
    auto *dialog = new VoAppSettingDialog(nullptr, check);
    dialog->show();
    auto *status = dialog->findChild<QLabel *>("label_offlineMapStatus");
    // Opening the dialog asks exactly once, about the stored path, and shows no message while the
    // answer is open.
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.at(0).first, m_dirs.path() + "/gone.mbtiles");
    QCOMPARE(status->text(), QString());

    pickFile(dialog, "pushBtn_selectOfflineMap", m_dirs.path() + "/text.mbtiles");
    QCOMPARE(asked.size(), 2);
    // The answer about gone.mbtiles comes after text.mbtiles was picked. Showing it would put the
    // wrong reason beside the new path.
    asked.at(0).second(OfflineMapState::Missing);
    QCOMPARE(status->text(), QString());
    asked.at(1).second(OfflineMapState::NotMbTiles);
    QCOMPARE(status->text(), QString("不是 MBTiles 栅格地图文件，将使用在线地图。"));
    delete dialog;

    // The hub's check answers on the window's thread, and not to a dialog
    // that has gone.
    bool answered = false;
    {
        // Destroyed at the end of the block, before the test runs its event loop, so the answer
        // has no receiver left.
        QObject context;
        offlinePackCheck()(m_dirs.path() + "/raster.mbtiles", &context, [&](OfflineMapState) { answered = true; });
    }
    // First the worker must finish, then qWait() runs the event loop so that a queued answer would
    // be delivered. Without both steps the check below could pass merely because it came too
    // early.
    QThreadPool::globalInstance()->waitForDone();
    QTest::qWait(50);
    QVERIFY(!answered);
    QObject context;
    // Starts at a value other than the expected Usable, so the poll below can succeed only through
    // the callback.
    OfflineMapState state = OfflineMapState::NoPack;
    offlinePackCheck()(m_dirs.path() + "/raster.mbtiles", &context, [&](OfflineMapState s) {
        QCOMPARE(QThread::currentThread(), context.thread());
        state = s;
    });
    QTRY_COMPARE(int(state), int(OfflineMapState::Usable));
}

// Creates a full QApplication, which the widgets need.
QTEST_MAIN(TestVoAppSettingDialog)
#include "tst_voappsettingdialog.moc"
