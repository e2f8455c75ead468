#ifndef TRANSLATOR_H
#define TRANSLATOR_H

#include <QString>
#include <QTranslator>

// The only translator the application installs; a language change reloads it.
extern QTranslator g_translator;

// Loads the translation of a language code into g_translator and returns the
// resource path it tried. Installing it is the caller's business.
QString loadTranslator(int language);

// Installs g_translator for the stored language, and loads and installs it
// again whenever the language setting changes, before any later listener of
// that change runs.
void followLanguageSetting();

#endif
