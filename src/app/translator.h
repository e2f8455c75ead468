#ifndef TRANSLATOR_H
#define TRANSLATOR_H

#include <QString>
#include <QTranslator>

// The only translator the application installs; a language change reloads it.
extern QTranslator g_translator;

// Loads the translation of a language code into g_translator and returns the
// resource path it tried. Installing it is the caller's business.
QString loadTranslator(int language);

#endif
