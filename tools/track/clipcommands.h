#ifndef CLIPCOMMANDS_H
#define CLIPCOMMANDS_H

#include <QString>
#include <QStringList>

// pelmora-track --clip START-END -o OUT RECORDING...: the untouched copy of
// the range with its GPX, CSV and manifest. Returns the exit status.
int runClipCommand(const QString &range, const QString &clipPath, const QStringList &recordings);

// pelmora-track --verify MANIFEST: one line per file it vouches for, "OK",
// "CHANGED" or "NOT FOUND"; exit status 0 when every file found is
// unchanged (a card may hold only some of the recordings), 1 when one has
// changed or none is found.
int runVerifyCommand(const QString &manifestPath);

#endif
