#pragma once

#include "dashcamfixture.h"
#include "track/vofileinfomodel.h"

#include <QDir>
#include <QList>
#include <QString>
#include <QVector>

#include <cmath>
#include <memory>

// The per-file model of a dash-cam recording whose G-sensor log holds the
// given values (in g, in whole 1/256 steps), one GPS record per value. The
// recording and its track cache are written to dir.
inline std::unique_ptr<VoFileInfoModel> makeGsensorTrack(const QString &dir, const QString &stem,
                                                         const QList<float> &x, const QList<float> &y,
                                                         const QList<float> &z)
{
    QVector<FixtureRecord> records;
    records.reserve(x.size());
    for (int i = 0; i < x.size(); ++i) {
        FixtureRecord r;
        r.year = 23;
        r.month = 1;
        r.day = 15;
        r.hour = 8;
        r.minute = i / 60 % 60;
        r.second = i % 60;
        r.lat = 3530.0f;
        r.lng = 13945.0f;
        r.speedKnot = 20.0f;
        r.course = 90.0f;
        r.gx = int(std::lround(x.at(i) * 256));
        r.gy = int(std::lround(y.at(i) * 256));
        r.gz = int(std::lround(z.at(i) * 256));
        records << r;
    }
    const QString name = stem + QStringLiteral(".MP4");
    const QString path = QDir(dir).filePath(name);
    QString error;
    if (!writeDashcamRecording(QStringLiteral(PELMORA_FIXTURE_DIR "/base.mp4"), path, records, FixtureOptions(),
                               &error)) {
        qWarning("fixture: %s", qPrintable(error));
        return nullptr;
    }
    return std::make_unique<VoFileInfoModel>(name, path, dir);
}
