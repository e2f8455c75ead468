/*
 * Turns one repair request into console text and an exit code. It settles which reference to use,
 * lets RecordingRepair do the work, then reports its result, with failures on standard error and
 * the summary on standard output.
 */
#include "repaircommand.h"

#include <cstdio>

#include "repair/recordingrepair.h"
#include "repair/referenceproposal.h"

int runRepairCommand(const QString &recording, const QString &reference, const QString &output)
{
    if (output.isEmpty()) {
        fprintf(stderr, "pelmora-track: --repair needs -o FIXED\n");
        return 2;
    }
    const QString chosen = reference.isEmpty() ? proposeReference(recording) : reference;
    if (chosen.isEmpty()) {
        fprintf(stderr, "pelmora-track: %s: no healthy recording of the same camera beside it; give one with --reference\n",
                qPrintable(recording));
        return 1;
    }
    // Printed before the repair starts, and just for a reference picked here: one given with
    // --reference is already known to the user.
    if (reference.isEmpty())
        printf("Reference: %s\n", qPrintable(chosen));
    RecordingRepair repair(recording, chosen, output);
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
