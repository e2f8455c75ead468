// A recording cut short through the repair, against a healthy reference
// of each layout; and the input as the reference of a recording cut short.
// The references and the cut recording come from the seeds that
// scripts/fuzz makes (PELMORA_FUZZ_REPAIR_DIR).

#include <cstdint>
#include <cstdlib>

#include <QFile>
#include <QString>

#include "fuzzsilence.h"
#include "repair/recordingrepair.h"

static QString g_workDir;
static QString g_seedDir;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    silenceDiagnostics();
    char pattern[] = "/tmp/pelmora-fuzz-repair-XXXXXX";
    g_workDir = QString::fromLocal8Bit(mkdtemp(pattern));
    g_seedDir = QString::fromLocal8Bit(qgetenv("PELMORA_FUZZ_REPAIR_DIR"));
    if (g_seedDir.isEmpty())
        abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = g_workDir + QStringLiteral("/input.mp4");
    QFile file(input);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        abort();
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();
    const QString output = g_workDir + QStringLiteral("/output.mp4");
    const QString runs[][2] = {{input, g_seedDir + QStringLiteral("/reference.mp4")},
                               {input, g_seedDir + QStringLiteral("/reference.mov")},
                               {g_seedDir + QStringLiteral("/cut.mp4"), input}};
    for (const auto &run : runs) {
        const RepairResult result = RecordingRepair(run[0], run[1], output).run();
        if (result.repaired != QFile::exists(output))
            abort();
        QFile::remove(output);
        QFile::remove(RecordingRepair::notePathFor(output));
    }
    return 0;
}
