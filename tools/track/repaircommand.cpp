#include "repaircommand.h"

#include <cstdio>

#include "repair/recordingrepair.h"

int runRepairCommand(const QString &recording, const QString &reference, const QString &output)
{
    if (reference.isEmpty() || output.isEmpty()) {
        fprintf(stderr, "pelmora-track: --repair needs --reference GOOD and -o FIXED\n");
        return 2;
    }
    RecordingRepair repair(recording, reference, output);
    const RepairResult result = repair.run();
    if (!result.repaired) {
        fprintf(stderr, "pelmora-track: %s: not repaired: %s\n", qPrintable(recording), qPrintable(result.error));
        return 1;
    }
    printf("Recovered %.1f s of video, %.1f s of audio, %d GPS fixes\n", result.videoSeconds, result.audioSeconds,
           result.gpsFixes);
    printf("Note: %s\n", qPrintable(result.notePath));
    return 0;
}
