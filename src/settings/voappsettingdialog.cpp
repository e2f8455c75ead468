#include "settings/voappsettingdialog.h"

#include "ui_voappsettingdialog.h"

#include "chrome/votitlebar.h"
#include "settings/kddefaultsettings.h"
#include "settings/settingcodes.h"
#include "settings/settingslog.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileDialog>
#include <QTimeZone>
#include <QLineEdit>
#include <QListView>

#include <algorithm>

namespace {

struct Choice
{
    const char *text;
    bool translated;
};

// Item texts per combo box, in code order: an item's index is its code.
// Each language by its own name, as a reader of it looks for it.
const Choice kLanguages[] = {{"日本語", false}, {"English", false}, {"简体中文", false}};
const Choice kMaps[] = {{QT_TRANSLATE_NOOP("VoAppSettingDialog", "谷歌地图"), true},
                        {QT_TRANSLATE_NOOP("VoAppSettingDialog", "百度地图"), true},
                        {"OpenStreetMap", false}};
const Choice kUnits[] = {{"Km/h", false}, {"Knot", false}, {QT_TRANSLATE_NOOP("VoAppSettingDialog", "英里/小时"), true}};
const Choice kGsensor[] = {{QT_TRANSLATE_NOOP("VoAppSettingDialog", "记录仪支持重力感应"), true},
                           {QT_TRANSLATE_NOOP("VoAppSettingDialog", "记录仪没有重力感应"), true}};

template<std::size_t N>
QStringList choiceTexts(const Choice (&choices)[N])
{
    QStringList texts;
    for (const Choice &choice : choices)
        texts << (choice.translated ? QCoreApplication::translate("VoAppSettingDialog", choice.text)
                                    : QString::fromUtf8(choice.text));
    return texts;
}

// A stored code outside the box's items selects fallback, which Save then
// stores, so no code outside the items is ever written.
void setChoices(QComboBox *box, const QStringList &texts, int current, int fallback)
{
    // A list view of its own, so that the sheet's item rule applies.
    box->setView(new QListView(box));
    box->clear();
    box->addItems(texts);
    box->setCurrentIndex(current >= 0 && current < texts.size() ? current : fallback);
}

// Why a pack cannot be used; empty when it can (or none is chosen).
QString offlineMapProblem(OfflineMapState state)
{
    switch (state) {
    case OfflineMapState::Missing:
        return VoAppSettingDialog::tr("找不到该文件，将使用在线地图。");
    case OfflineMapState::Unreadable:
        return VoAppSettingDialog::tr("无法读取该文件，将使用在线地图。");
    case OfflineMapState::NotMbTiles:
        return VoAppSettingDialog::tr("不是 MBTiles 栅格地图文件，将使用在线地图。");
    case OfflineMapState::NoTiles:
        return VoAppSettingDialog::tr("该文件中没有地图瓦片，将使用在线地图。");
    case OfflineMapState::TooSlow:
        return VoAppSettingDialog::tr("读取该文件耗时过长，将使用在线地图。");
    case OfflineMapState::NoPack:
    case OfflineMapState::Usable:
        break;
    }
    return {};
}

// The fields are narrow: the start and the end of a path show, the middle
// gives way; the tool tip has all of it.
void showPath(QLineEdit *field, const QString &path)
{
    field->ensurePolished();
    const QMargins margins = field->textMargins() + QMargins(4, 0, 4, 0);
    const int room = field->contentsRect().width() - margins.left() - margins.right();
    field->setText(field->fontMetrics().elidedText(path, Qt::ElideMiddle, room));
    field->setCursorPosition(0);
    field->setToolTip(path);
}

void renameChoices(QComboBox *box, const QStringList &texts)
{
    for (int i = 0; i < texts.size() && i < box->count(); ++i)
        box->setItemText(i, texts.at(i));
}

} // namespace

VoAppSettingDialog::VoAppSettingDialog(QWidget *parent, OfflineMapCheck checkOfflineMap)
    : VoBasicDialog(parent)
    , m_ui(new Ui::VoAppSettingDialog)
    , m_checkOfflineMap(std::move(checkOfflineMap))
{
    m_ui->setupUi(this);
    initTitleBar();
    m_titleBar->setTitleContent(tr("系统设置"), 9);
    fillChoices();
    m_ui->label_gsensor->hide();
    m_ui->comboBox_video_solution->hide();
}

VoAppSettingDialog::~VoAppSettingDialog()
{
    delete m_ui;
}

void VoAppSettingDialog::fillChoices()
{
    KdDefaultSettings *settings = KdDefaultSettings::instance();
    // Reading the snapshot directory stores the default one if none was stored.
    showSnapDir(settings->snapDir());

    // Unknown codes read as the interface and the read-outs read them:
    // English, and the first item of the others.
    setChoices(m_ui->comboBox_language, choiceTexts(kLanguages), settings->language(), English);
    setChoices(m_ui->comboBox_map, choiceTexts(kMaps), settings->mapType(), 0);
    setChoices(m_ui->comboBox_unit, choiceTexts(kUnits), settings->speedUnit(), 0);
    setChoices(m_ui->comboBox_video_solution, choiceTexts(kGsensor), settings->gsensorSupport(), 0);
    m_ui->doubleSpinBox_eventThreshold->setValue(settings->gsensorEventThreshold());
    showOfflineMap(settings->offlineMap());
    m_ui->spinBox_tripGap->setValue(settings->tripGapSeconds());
    fillTimeZones(settings->tripTimeZone());
}

// The system's zone first, then every zone this system knows; a stored
// zone it does not know is kept as stored.
void VoAppSettingDialog::fillTimeZones(const QString &stored)
{
    QComboBox *box = m_ui->comboBox_timeZone;
    box->addItem(tr("系统时区"), QString());
    for (const QByteArray &id : QTimeZone::availableTimeZoneIds())
        box->addItem(QString::fromLatin1(id), QString::fromLatin1(id));
    if (!stored.isEmpty() && box->findData(stored) < 0)
        box->addItem(stored, stored);
    box->setCurrentIndex(std::max(0, box->findData(stored)));
}

void VoAppSettingDialog::showSnapDir(const QString &dir)
{
    m_snapDir = dir;
    showPath(m_ui->lineEdit_snapDir, dir);
}

void VoAppSettingDialog::showOfflineMap(const QString &path)
{
    m_offlineMap = path;
    showPath(m_ui->lineEdit_offlineMap, path);
    // Until the answer comes the pack is not blamed for anything.
    m_offlineMapState = OfflineMapState::NoPack;
    showOfflineMapState();
    if (path.isEmpty() || !m_checkOfflineMap)
        return;
    m_checkOfflineMap(path, this, [this, path](OfflineMapState state) {
        // An answer about a path picked before is no longer of interest.
        if (path != m_offlineMap)
            return;
        m_offlineMapState = state;
        showOfflineMapState();
    });
}

void VoAppSettingDialog::showOfflineMapState()
{
    m_ui->label_offlineMapStatus->setText(offlineMapProblem(m_offlineMapState));
}

void VoAppSettingDialog::retranslateChoices()
{
    renameChoices(m_ui->comboBox_language, choiceTexts(kLanguages));
    renameChoices(m_ui->comboBox_map, choiceTexts(kMaps));
    renameChoices(m_ui->comboBox_unit, choiceTexts(kUnits));
    renameChoices(m_ui->comboBox_video_solution, choiceTexts(kGsensor));
    m_ui->comboBox_timeZone->setItemText(0, tr("系统时区"));
}

void VoAppSettingDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        m_titleBar->setTitleContent(tr("系统设置"), 9);
        retranslateChoices();
        showOfflineMapState();
    }
    VoBasicDialog::changeEvent(event);
}

void VoAppSettingDialog::on_pushBtn_selectSnapDir_clicked()
{
    // The picker starts at the stored directory, not at one picked but not saved.
    const QString start = KdDefaultSettings::instance()->snapDir();
    qCDebug(lcSettings) << "dirName" << start;
    const QString dir = QFileDialog::getExistingDirectory(
        this, tr("抓拍路径"), start, QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (dir.isEmpty())
        return;
    showSnapDir(dir);
}

void VoAppSettingDialog::on_pushBtn_ok_clicked()
{
    KdDefaultSettings *settings = KdDefaultSettings::instance();
    settings->setLanguage(m_ui->comboBox_language->currentIndex());
    settings->setMapType(m_ui->comboBox_map->currentIndex());
    settings->setSpeedUnit(m_ui->comboBox_unit->currentIndex());
    settings->setGsensorSupport(m_ui->comboBox_video_solution->currentIndex());
    settings->setSnapDir(m_snapDir);
    settings->setGsensorEventThreshold(m_ui->doubleSpinBox_eventThreshold->value());
    // Stored even when it cannot be used now: the map falls back to online
    // tiles, and a pack on a drive plugged in later is used then.
    settings->setOfflineMap(m_offlineMap);
    settings->setTripGapSeconds(m_ui->spinBox_tripGap->value());
    settings->setTripTimeZone(m_ui->comboBox_timeZone->currentData().toString());
    accept();
}

void VoAppSettingDialog::on_pushBtn_selectOfflineMap_clicked()
{
    const QString start = m_offlineMap.isEmpty() ? QDir::homePath() : QFileInfo(m_offlineMap).absolutePath();
    const QString path = QFileDialog::getOpenFileName(this, tr("离线地图"), start,
                                                      tr("MBTiles 离线地图 (*.mbtiles)"));
    if (!path.isEmpty())
        showOfflineMap(path);
}

void VoAppSettingDialog::on_pushBtn_clearOfflineMap_clicked()
{
    showOfflineMap(QString());
}
