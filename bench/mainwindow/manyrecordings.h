#pragma once

// Recordings for the benchmarks of many recordings: loop drives of the
// fixture tool, three minutes apart as a card's clips are, so that the list
// keeps them in the order written.

#include "dashcamfixture.h"
#include "loopdrive.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <cstdio>

// files recordings of records fixes each in dir, named by pattern (its %1
// the number, six digits), appended to paths; false, said on out, when one
// cannot be written.
inline bool writeManyRecordings(const QString &dir, const QString &pattern, int files, int records, QStringList *paths,
                                FILE *out)
{
    for (int i = 0; i < files; ++i) {
        const QString path = QDir(dir).filePath(pattern.arg(i, 6, 10, QLatin1Char('0')));
        QString error;
        if (!writeDashcamRecording(QStringLiteral(PELMORA_FIXTURE_DIR "/base.mp4"), path, loopDrive(records, 10.0, i),
                                   FixtureOptions(), &error)) {
            fprintf(out, "cannot make %s: %s\n", qPrintable(path), qPrintable(error));
            return false;
        }
        QFile file(path);
        file.open(QIODevice::ReadWrite);
        file.setFileTime(QDateTime(QDate(2024, 4, 12), QTime(8, 0)).addSecs(180 * i),
                         QFileDevice::FileModificationTime);
        *paths << path;
    }
    return true;
}
