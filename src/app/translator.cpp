#include "app/translator.h"

#include "app/applog.h"
#include "settings/settingcodes.h"

Q_LOGGING_CATEGORY(lcApp, "pelmora.app")

QTranslator g_translator;

QString loadTranslator(int language)
{
    QString path = QStringLiteral(":/translate/");
    switch (language) {
    case Japanese:
        path += QStringLiteral("tr_ja_JA");
        break;
    case SimplifiedChinese:
        // The sources are written in Simplified Chinese: there is no file,
        // the load fails and the texts show as written.
        path += QStringLiteral("tr_zh_CN");
        break;
    default:
        path += QStringLiteral("tr_en_US");
        break;
    }
    const bool loaded = g_translator.load(path);
    qCWarning(lcApp) << "load translate" << loaded;
    return path;
}
