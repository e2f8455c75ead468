#include "settings/voappsettingdialog.h"

#include "ui_voappsettingdialog.h"

#include "chrome/votitlebar.h"
#include "settings/kddefaultsettings.h"
#include "settings/settingcodes.h"
#include "settings/settingslog.h"

#include <QEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>

namespace {

struct Choice
{
    const char *text;
    bool translated;
};

// Item texts per combo box, in code order: an item's index is its code.
const Choice kLanguages[] = {{QT_TRANSLATE_NOOP("VoAppSettingDialog", "Japanese"), true},
                             {QT_TRANSLATE_NOOP("VoAppSettingDialog", "English"), true},
                             {QT_TRANSLATE_NOOP("VoAppSettingDialog", "简体中文"), true}};
const Choice kMaps[] = {{QT_TRANSLATE_NOOP("VoAppSettingDialog", "谷歌地图"), true},
                        {QT_TRANSLATE_NOOP("VoAppSettingDialog", "百度地图"), true}};
const Choice kUnits[] = {{"Km/h", false}, {"Knot", false}, {QT_TRANSLATE_NOOP("VoAppSettingDialog", "英里/小时"), true}};
const Choice kGsensor[] = {{QT_TRANSLATE_NOOP("VoAppSettingDialog", "记录仪支持重力感应"), true},
                           {QT_TRANSLATE_NOOP("VoAppSettingDialog", "记录仪没有重力感应"), true}};

template<std::size_t N>
QStringList choiceTexts(const Choice (&choices)[N])
{
    QStringList texts;
    for (const Choice &choice : choices)
        texts << (choice.translated ? QCoreApplication::translate("VoAppSettingDialog", choice.text)
                                    : QString::fromLatin1(choice.text));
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

void renameChoices(QComboBox *box, const QStringList &texts)
{
    for (int i = 0; i < texts.size() && i < box->count(); ++i)
        box->setItemText(i, texts.at(i));
}

} // namespace

VoAppSettingDialog::VoAppSettingDialog(QWidget *parent)
    : VoBasicDialog(parent)
    , m_ui(new Ui::VoAppSettingDialog)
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
}

void VoAppSettingDialog::showSnapDir(const QString &dir)
{
    m_snapDir = dir;
    QLineEdit *field = m_ui->lineEdit_snapDir;
    // The field is narrow: the start and the end of the path show, the
    // middle gives way; the tool tip has all of it.
    field->ensurePolished();
    const QMargins margins = field->textMargins() + QMargins(4, 0, 4, 0);
    const int room = field->contentsRect().width() - margins.left() - margins.right();
    field->setText(field->fontMetrics().elidedText(dir, Qt::ElideMiddle, room));
    field->setCursorPosition(0);
    field->setToolTip(dir);
}

void VoAppSettingDialog::retranslateChoices()
{
    renameChoices(m_ui->comboBox_language, choiceTexts(kLanguages));
    renameChoices(m_ui->comboBox_map, choiceTexts(kMaps));
    renameChoices(m_ui->comboBox_unit, choiceTexts(kUnits));
    renameChoices(m_ui->comboBox_video_solution, choiceTexts(kGsensor));
}

void VoAppSettingDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        m_titleBar->setTitleContent(tr("系统设置"), 9);
        retranslateChoices();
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
    accept();
}
