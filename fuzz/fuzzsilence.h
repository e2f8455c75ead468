#ifndef FUZZSILENCE_H
#define FUZZSILENCE_H

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

#include <QtGlobal>

// The code under test prints a line or two per record; printing still runs,
// but into /dev/null, so the fuzzer's own output stays readable.
inline void silenceDiagnostics()
{
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, fileno(stdout));
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
}

#endif
