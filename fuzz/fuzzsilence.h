#ifndef FUZZSILENCE_H
#define FUZZSILENCE_H

#include <QtGlobal>

// Most inputs hold no GPS log, and the model warns once for each; the
// warning is still formatted, but dropped, so the fuzzer's own output stays
// readable.
inline void silenceDiagnostics()
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
}

#endif
