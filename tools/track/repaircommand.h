#ifndef REPAIRCOMMAND_H
#define REPAIRCOMMAND_H

#include <QString>

// pelmora-track --repair CUT [--reference GOOD] -o FIXED: rebuilds a
// recording cut short and prints what was recovered; without a reference,
// the nearest healthy recording of the same camera in its folder is taken.
// 0 when repaired, 1 when refused or failed (the reason on standard error),
// 2 on a usage error.
int runRepairCommand(const QString &recording, const QString &reference, const QString &output);

#endif
