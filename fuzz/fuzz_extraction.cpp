// A whole recording through the extraction, the cache reading and the
// statistics, once as MP4 and once as MOV.

#include <cstdint>
#include <cstdlib>

#include <QFile>
#include <QString>

#include "fuzzsilence.h"
#include "track/vofileinfomodel.h"

// Set once at start and shared by all inputs, which overwrite the same two files in it.
static QString g_workDir;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    silenceDiagnostics();
    // A writable array, because mkdtemp() replaces the X characters in place.
    char pattern[] = "/tmp/pelmora-fuzz-XXXXXX";
    g_workDir = QString::fromLocal8Bit(mkdtemp(pattern));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    for (const char *name : {"input.mp4", "input.mov"}) {
        const QString path = g_workDir + QLatin1Char('/') + QLatin1String(name);
        QFile file(path);
        // Going on would test an older input's bytes.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            abort();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
        // Closing writes out the buffered bytes before the model opens the path.
        file.close();
        VoFileInfoModel model(QLatin1String(name), path, g_workDir);
        // The texts are dropped; the calls only make the statistics run.
        model.averageSpeedKmhText();
        model.averageSpeedKnotText();
        model.distanceKmText();
        model.distanceMileText();
    }
    return 0;
}
