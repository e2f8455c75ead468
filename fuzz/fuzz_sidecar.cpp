// A log beside a recording that has none of its own, through the sidecar
// lookup, every sidecar reader and the model. The first byte picks the
// file the rest becomes; a ".gps" takes the input's second half as its
// ".3gf".

#include <cstdint>
#include <cstdlib>

#include <QDir>
#include <QFile>
#include <QString>

#include "fuzzsilence.h"
#include "track/vofileinfomodel.h"

static QString g_workDir;

namespace {

const char *const sidecarNames[] = {"card/DCIM/input.nmea", "card/DCIM/input.gpx", "card/DCIM/input.srt",
                                    "card/DCIM/input.gps", "card/GPSData000001.txt"};
const size_t sidecarCount = sizeof sidecarNames / sizeof *sidecarNames;

void write(const QString &path, const char *data, size_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        abort();
    file.write(data, qint64(size));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    silenceDiagnostics();
    char pattern[] = "/tmp/pelmora-fuzz-XXXXXX";
    g_workDir = QString::fromLocal8Bit(mkdtemp(pattern));
    QDir().mkpath(g_workDir + "/card/DCIM");
    // A recording of boxes no reader knows.
    static const char ftyp[] = "\0\0\0\x10" "ftypisom\0\0\0\0";
    write(g_workDir + "/card/DCIM/input.mp4", ftyp, sizeof ftyp - 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    for (const char *name : sidecarNames)
        QFile::remove(g_workDir + '/' + QLatin1String(name));
    QFile::remove(g_workDir + "/card/DCIM/input.3gf");
    const size_t pick = data[0] % sidecarCount;
    const char *body = reinterpret_cast<const char *>(data + 1);
    size_t bodySize = size - 1;
    if (pick == 3) {
        write(g_workDir + "/card/DCIM/input.3gf", body + bodySize / 2, bodySize - bodySize / 2);
        bodySize /= 2;
    }
    write(g_workDir + '/' + QLatin1String(sidecarNames[pick]), body, bodySize);
    const QString clip = g_workDir + "/card/DCIM/input.mp4";
    VoFileInfoModel model(QStringLiteral("input.mp4"), clip, g_workDir);
    model.averageSpeedKmhText();
    model.distanceKmText();
    return 0;
}
