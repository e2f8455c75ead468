/*
 * Loads the texts for a language code into two global translators and keeps them in step with the
 * language setting. followLanguageSetting installs them once and connects installFor to the
 * setting, so a later change takes the same path: remove both, reload both, install both.
 */
#include "app/translator.h"

#include "app/applog.h"
#include "settings/kddefaultsettings.h"
#include "settings/settingcodes.h"

#include <QCoreApplication>
#include <QLibraryInfo>

Q_LOGGING_CATEGORY(lcApp, "pelmora.app", QtInfoMsg)

QTranslator g_translator;
QTranslator g_qtTranslator;

QString loadTranslator(int language)
{
    QString path = QStringLiteral(":/translate/");
    switch (language) {
    case Japanese:
        path += QStringLiteral("tr_ja_JA");
        break;
    case SimplifiedChinese:
        // The sources are written in Simplified Chinese and show as written;
        // the file holds only the texts whose source is English.
        path += QStringLiteral("tr_zh_CN");
        break;
    // Every other code, known or not, gets English.
    default:
        path += QStringLiteral("tr_en_US");
        break;
    }
    const bool loaded = g_translator.load(path);
    qCDebug(lcApp) << "load translate" << loaded;
    return path;
}

bool loadQtTranslator(int language)
{
    // English is what Qt's own texts are written in.
    QString name;
    if (language == Japanese)
        name = QStringLiteral("qtbase_ja");
    else if (language == SimplifiedChinese)
        name = QStringLiteral("qtbase_zh_CN");
    if (name.isEmpty()) {
        // load() discards the former contents first, so Japanese texts do not linger after a
        // switch to English.
        g_qtTranslator.load(QString());
        return false;
    }
    const bool loaded = g_qtTranslator.load(name, QLibraryInfo::location(QLibraryInfo::TranslationsPath));
    if (!loaded)
        qCWarning(lcApp) << "Qt's own translation is missing:" << name;
    return loaded;
}

namespace {

void installFor(int language)
{
    QCoreApplication::removeTranslator(&g_translator);
    QCoreApplication::removeTranslator(&g_qtTranslator);
    loadTranslator(language);
    loadQtTranslator(language);
    // Qt asks the translator installed last before the others, so g_translator goes in second and
    // its texts win over Qt's.
    QCoreApplication::installTranslator(&g_qtTranslator);
    QCoreApplication::installTranslator(&g_translator);
}

} // namespace

void followLanguageSetting()
{
    KdDefaultSettings *settings = KdDefaultSettings::instance();
    installFor(settings->language());
    // A second call installs again but must not connect twice, or each change would reload
    // everything twice.
    static QMetaObject::Connection following;
    if (!following)
        following = QObject::connect(settings, &KdDefaultSettings::languageChanged, settings, installFor);
}
