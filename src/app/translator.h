#ifndef TRANSLATOR_H
#define TRANSLATOR_H

#include <QString>
#include <QTranslator>

// The application's own translator; a language change reloads it.
extern QTranslator g_translator;
// Qt's own texts (file dialogs, message box buttons) in the same language.
extern QTranslator g_qtTranslator;

// Loads the translation of a language code into g_translator and returns the
// resource path it tried. Installing it is the caller's business.
QString loadTranslator(int language);

// Loads Qt's own translation of a language code into g_qtTranslator (empty
// for English); false when there is none.
bool loadQtTranslator(int language);

// Installs g_translator and g_qtTranslator for the stored language, and
// loads and installs them again whenever the language setting changes,
// before any later listener of that change runs.
void followLanguageSetting();

#endif
