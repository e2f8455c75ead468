#ifndef TRACKFIXTURES_H
#define TRACKFIXTURES_H

#include <cstdio>
#include <functional>

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QString>
#include <QTemporaryFile>
#include <QTest>
#include <QtEndian>

#include <unistd.h>

#include "dashcamfixture.h"

// Shared helpers of the track tests: dash-cam fixtures made from the base
// recordings of the build folder, and hand-made boxes for damaged files.
namespace TrackFixtures {

inline QString baseRecording(FixtureLayout layout)
{
    return QStringLiteral(PELMORA_FIXTURE_DIR)
        + (layout == FixtureLayout::Mov                 ? "/base.mov"
               : layout == FixtureLayout::TransportStream ? "/base.ts"
                                                          : "/base.mp4");
}

inline FixtureRecord record(char status, float lat, float lng, float knots = 0.0f, int year = 23,
                            int month = 1)
{
    FixtureRecord r;
    r.hour = 8;
    r.minute = 30;
    r.second = 45;
    r.year = year;
    r.month = month;
    r.day = 15;
    r.status = status;
    r.lat = lat;
    r.lng = lng;
    r.speedKnot = knots;
    r.course = 90.0f;
    r.gx = 12;
    r.gy = -34;
    r.gz = 256;
    return r;
}

inline QString makeRecording(const QString &path, const QVector<FixtureRecord> &records,
                             const FixtureOptions &options = FixtureOptions())
{
    QString error;
    if (!writeDashcamRecording(baseRecording(options.layout), path, records, options, &error))
        qWarning("fixture: %s", qPrintable(error));
    return path;
}

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

inline QByteArray be32(quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    return QByteArray(bytes, 4);
}

inline QByteArray box(const QByteArray &type, const QByteArray &payload)
{
    return be32(quint32(payload.size() + 8)) + type + payload;
}

// Records of a drive that moves a little with every one, so that a list of
// them shows which were lost and in what order they came back.
inline QVector<FixtureRecord> movingRecords(int count)
{
    QVector<FixtureRecord> records;
    for (int i = 0; i < count; ++i) {
        FixtureRecord r = record('A', 3541.25f + 0.01f * i, 13945.5f - 0.02f * i, 10.0f + i);
        r.second = i % 60;
        r.minute = 30 + i / 60;
        records.append(r);
    }
    return records;
}

// The first `length` bytes of the recording at source, as a power loss
// leaves a recording whose index was still to be written.
inline QString cutRecording(const QString &source, const QString &path, qint64 length)
{
    QFile in(source);
    QFile out(path);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qWarning("cannot cut %s", qPrintable(source));
    out.write(in.read(length));
    return path;
}

// Where the record of the GPS block at `block` of a fixture's bytes ends,
// counted from the block's start: a cut before it leaves no line of it.
inline int recordEnd(const QByteArray &bytes, int block, const FixtureOptions &options)
{
    if (options.layout == FixtureLayout::Mov)
        return 112;
    switch (options.form) {
    case RecordForm::Old:
        return 112;
    case RecordForm::OldWithDoubles:
        return 0x88;
    case RecordForm::NmeaText: {
        // The RMC sentence up to its date, the last field read.
        int at = bytes.indexOf("$GPRMC", block);
        for (int field = 0; field < 10 && at >= 0; ++field)
            at = bytes.indexOf(',', at + 1);
        return at - block;
    }
    case RecordForm::New:
    case RecordForm::SRecords:
        break;
    }
    return 80;
}

// What the track layer logs while `action` runs, one line per message: with
// its tracing switched on as QT_LOGGING_RULES would, or as it is by default.
inline QByteArray captureTrace(const std::function<void()> &action, bool tracing = true)
{
    static QByteArray *trace = nullptr;
    QByteArray captured;
    trace = &captured;
    QLoggingCategory::setFilterRules(tracing ? QStringLiteral("pelmora.track.debug=true") : QString());
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &context, const QString &message) {
            if (qstrcmp(context.category, "pelmora.track") == 0)
                *trace += message.toUtf8() + '\n';
        });
    action();
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    trace = nullptr;
    return captured;
}

// What the code run by `action` prints to standard output.
inline QByteArray captureStdout(const std::function<void()> &action)
{
    QTemporaryFile capture;
    if (!capture.open())
        return QByteArray();
    fflush(stdout);
    const int saved = dup(fileno(stdout));
    dup2(capture.handle(), fileno(stdout));
    action();
    fflush(stdout);
    dup2(saved, fileno(stdout));
    close(saved);
    capture.seek(0);
    return capture.readAll();
}

#ifdef PELMORA_TRACK_TOOL
// One run of the track tool: its exit code (-1 when it crashed or hung for
// a minute) and what it wrote.
struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

inline Run runTool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(PELMORA_TRACK_TOOL), arguments);
    Run run;
    if (!process.waitForFinished(60000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}
#endif

} // namespace TrackFixtures

#endif
