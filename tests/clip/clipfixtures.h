#ifndef CLIPFIXTURES_H
#define CLIPFIXTURES_H

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "dashcamfixture.h"

// Recordings for the clip tests: four seconds at 15 pictures a second, a key
// frame every second, sound, and a GPS log of eight fixes (two a second).
namespace ClipFixtures {

constexpr int kFramesPerSecond = 15;
constexpr double kRecordingSeconds = 4.0;
constexpr int kSamplesPerRecording = 8;

// The recordings of a trip, named as the recorder names them, one minute
// apart in their log times.
inline QStringList makeTrip(const QString &dir, int count, FixtureLayout layout = FixtureLayout::Mp4)
{
    QStringList paths;
    FixtureOptions options;
    options.layout = layout;
    const QString base = QStringLiteral(PELMORA_FIXTURE_DIR)
        + (layout == FixtureLayout::Mov ? QStringLiteral("/clipbase.mov") : QStringLiteral("/clipbase.mp4"));
    for (int n = 0; n < count; ++n) {
        QVector<FixtureRecord> records;
        for (int i = 0; i < kSamplesPerRecording; ++i) {
            FixtureRecord r;
            r.hour = 8;
            r.minute = 30 + n;
            r.second = i;
            r.year = 23;
            r.month = 1;
            r.day = 15;
            r.lat = 3541.0f + float(i) / 10.0f;
            r.lng = 13945.0f + float(n);
            r.speedKnot = 20.0f;
            r.course = 90.0f;
            r.gz = 256;
            records.append(r);
        }
        const QString path = QDir(dir).filePath(QStringLiteral("2023_0115_08%1_%2.%3")
                                                    .arg(3000 + 100 * n)
                                                    .arg(n + 1, 3, 10, QLatin1Char('0'))
                                                    .arg(layout == FixtureLayout::Mov ? "MOV" : "MP4"));
        QString error;
        if (!writeDashcamRecording(base, path, records, options, &error))
            qWarning("fixture: %s", qPrintable(error));
        paths << path;
    }
    return paths;
}

inline QByteArray run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return process.readAllStandardOutput();
}

// The checksums of the decoded pictures, in the order they are shown.
inline QList<QByteArray> frameHashes(const QString &path)
{
    const QByteArray out = run(QStringLiteral("ffmpeg"), {"-v", "error", "-i", path, "-map", "0:v:0", "-vsync",
                                                          "passthrough", "-f", "framemd5", "-"});
    QList<QByteArray> hashes;
    for (const QByteArray &line : out.split('\n')) {
        if (!line.isEmpty() && !line.startsWith('#'))
            hashes << line.split(',').last().trimmed();
    }
    return hashes;
}

// "video 3.000" per stream, as ffprobe reads the file.
inline QStringList probedStreams(const QString &path)
{
    const QByteArray out = run(QStringLiteral("ffprobe"), {"-v", "error", "-show_entries",
                                                           "stream=codec_type,duration", "-of", "csv=p=0", path});
    QStringList streams;
    for (const QByteArray &line : out.trimmed().split('\n')) {
        const QList<QByteArray> fields = line.split(',');
        streams << QStringLiteral("%1 %2").arg(QString::fromLatin1(fields.value(0)))
                       .arg(fields.value(1).toDouble(), 0, 'f', 1);
    }
    return streams;
}

// Picture n of a recording as ffmpeg decodes it, in RGB.
inline QImage decodedPicture(const QString &path, int n, const QSize &size)
{
    const QByteArray rgb = run(QStringLiteral("ffmpeg"),
                               {"-v", "error", "-i", path, "-map", "0:v:0", "-vf", QStringLiteral("select=eq(n\\,%1)").arg(n),
                                "-vsync", "passthrough", "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
    if (rgb.size() != size.width() * size.height() * 3)
        return QImage();
    return QImage(reinterpret_cast<const uchar *>(rgb.constData()), size.width(), size.height(), size.width() * 3,
                  QImage::Format_RGB888)
        .copy();
}

inline QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace ClipFixtures

#endif
