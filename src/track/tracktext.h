#ifndef TRACKTEXT_H
#define TRACKTEXT_H

#include <QByteArray>
#include <QString>

// The pieces of the track files, appended as bytes and written exactly as
// the files have always had them (QString::number and QXmlStreamWriter's
// forms), without their cost per value.

// As QString::number(value, 'f', decimals): ties rounded away from zero,
// no sign on a zero.
void appendFixed(QByteArray *out, double value, int decimals);
// The same written at first; the end, or nullptr when it does not fit
// before last.
char *writeFixed(char *first, char *last, double value, int decimals);
// As QString::number(value, 'g', digits).
void appendSignificant(QByteArray *out, double value, int digits);
void appendInteger(QByteArray *out, int value);
// Character data in UTF-8 as QXmlStreamWriter escapes it: &, <, > and "
// as entities; control characters other than tab, line feed and carriage
// return, which XML cannot hold, left out.
void appendXmlText(QByteArray *out, const QString &text);

#endif
