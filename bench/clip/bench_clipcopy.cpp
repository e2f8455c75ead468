// The untouched copy of a range against cp of the bytes it wrote, and the
// whole save (copy, tracks, checksums of the recordings and of what was
// written) beside them. Best of five runs each, the files in the page cache
// after the first.
//
//   bench_clipcopy START END OUT_DIR RECORDING...

#include <algorithm>
#include <cstdio>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include "clip/clipsaver.h"

namespace {

template <typename Action>
double bestMs(Action action)
{
    double best = 1e99;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        if (!action())
            return -1.0;
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 4) {
        fprintf(stderr, "usage: bench_clipcopy START END OUT_DIR RECORDING...\n");
        return 2;
    }
    const double start = args.at(0).toDouble();
    const double end = args.at(1).toDouble();
    const QDir out(args.at(2));
    const QStringList recordings = args.mid(3);
    const QString copyPath = out.filePath("copy.mp4");
    QString error;
    const auto noCancel = [](double) { return true; };

    ClipCut cut;
    const double remuxMs = bestMs([&] {
        return remuxClip(recordings, start, end, copyPath, QStringLiteral("mp4"), noCancel, &cut, &error)
            == ClipOutcome::Saved;
    });
    if (remuxMs < 0) {
        fprintf(stderr, "bench_clipcopy: %s\n", qPrintable(error));
        return 1;
    }
    const double cpMs = bestMs([&] {
        return QProcess::execute(QStringLiteral("cp"), {copyPath, out.filePath("cp.mp4")}) == 0;
    });
    ClipManifest manifest;
    const ClipRequest request{recordings, start, end, out.filePath("saved.mp4")};
    const double saveMs
        = bestMs([&] { return saveClip(request, noCancel, &manifest, &error) == ClipOutcome::Saved; });
    if (saveMs < 0) {
        fprintf(stderr, "bench_clipcopy: %s\n", qPrintable(error));
        return 1;
    }
    qint64 sourceBytes = 0;
    for (const QString &recording : recordings)
        sourceBytes += QFileInfo(recording).size();
    const double mb = QFileInfo(copyPath).size() / 1e6;
    printf("range %.1f-%.1f s, cut %.3f-%.3f s, %.1f MB written, %.1f MB of recordings\n", start, end, cut.start(),
           cut.end(), mb, sourceBytes / 1e6);
    printf("untouched copy %.1f ms, cp of its bytes %.1f ms: %.2fx\n", remuxMs, cpMs, remuxMs / cpMs);
    printf("whole save with tracks and checksums %.1f ms: %.2fx cp\n", saveMs, saveMs / cpMs);
    return 0;
}
