// The untouched copy of a range against cp of the bytes it wrote, and the
// whole save (copy, tracks, checksums of the recordings and of what was
// written) beside them: best of five runs each, the files in the page cache
// after the first. Then the overlay copy against ffmpeg encoding the same
// range with x264's same preset and copying the sound: one run each.
//
//   bench_clipcopy START END OUT_DIR RECORDING...

#include <algorithm>
#include <cstdio>

#include <QGuiApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "clip/clipsaver.h"
#include "track/vogpsmodel.h"

namespace {

// Times each run separately and keeps the shortest, in milliseconds: runs of 12, 9 and 10 ms give
// 9. The action returns whether it succeeded. The first failure ends the loop and yields -1,
// discarding earlier times, so a negative result means failure and not a duration.
template <typename Action>
double bestMs(Action action, int runs = 5)
{
    double best = 1e99;
    for (int run = 0; run < runs; ++run) {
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
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // Two times, a directory and at least one recording; everything from the fourth argument on is
    // taken as a recording.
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
    // Has to come before the cp timing, which reads the copy.mp4 left here by the last run. Every
    // run writes to the same path.
    const double remuxMs = bestMs([&] {
        return remuxClip(recordings, start, end, copyPath, QStringLiteral("mp4"), noCancel, &cut, &error)
            == ClipOutcome::Saved;
    });
    if (remuxMs < 0) {
        fprintf(stderr, "bench_clipcopy: %s\n", qPrintable(error));
        return 1;
    }
    // The time includes starting the cp process and waiting for it to exit, which weighs more on
    // short ranges.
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
    // Whole files are summed, not just the part inside the range.
    qint64 sourceBytes = 0;
    for (const QString &recording : recordings)
        sourceBytes += QFileInfo(recording).size();
    const double mb = QFileInfo(copyPath).size() / 1e6;
    // Printed before the overlay run, which is handed the same cut to fill.
    printf("range %.1f-%.1f s, cut %.3f-%.3f s, %.1f MB written, %.1f MB of recordings\n", start, end, cut.start(),
           cut.end(), mb, sourceBytes / 1e6);
    printf("untouched copy %.1f ms, cp of its bytes %.1f ms: %.2fx\n", remuxMs, cpMs, remuxMs / cpMs);
    printf("whole save with tracks and checksums %.1f ms: %.2fx cp\n", saveMs, saveMs / cpMs);

    OverlayOptions overlay;
    // The conversion to int drops the fraction, so 59.9 shows as 59 Km/h.
    overlay.speedText = [](const VoGPSModel &s) { return QStringLiteral("%1 Km/h").arg(int(s.speedKmh())); };
    const double overlayMs = bestMs(
        [&] {
            return overlayClip(overlay, recordings, start, end, out.filePath("overlay.mp4"), QStringLiteral("mp4"),
                               noCancel, &cut, &error)
                == ClipOutcome::Saved;
        },
        1);
    if (overlayMs < 0) {
        fprintf(stderr, "bench_clipcopy: %s\n", qPrintable(error));
        return 1;
    }
    // Input for ffmpeg's concat demuxer, one file line per recording. Paths are absolute because
    // the demuxer resolves relative ones against the list's own directory.
    QFile list(out.filePath("recordings.txt"));
    if (!list.open(QIODevice::WriteOnly))
        return 1;
    for (const QString &recording : recordings)
        list.write("file '" + QFileInfo(recording).absoluteFilePath().toUtf8() + "'\n");
    // Flushes the buffered lines to disk before ffmpeg opens the list.
    list.close();
    // The -t option takes a length, so a range of 10 to 25 s passes 15. With -ss after the input,
    // ffmpeg decodes from the beginning and discards what precedes the start. The absolute paths
    // need -safe 0, and -y overwrites without asking.
    const QStringList ffmpeg{"-v", "error", "-y", "-f", "concat", "-safe", "0", "-i", list.fileName(),
                             "-ss", QString::number(start), "-t", QString::number(end - start),
                             "-c:v", "libx264", "-preset", overlay.preset, "-c:a", "copy", out.filePath("ffmpeg.mp4")};
    const double ffmpegMs
        = bestMs([&] { return QProcess::execute(QStringLiteral("ffmpeg"), ffmpeg) == 0; }, 1);
    // A ratio below 1 means the overlay copy was faster than ffmpeg.
    printf("overlay copy (x264 %s) %.0f ms, ffmpeg -c:v libx264 -preset %s %.0f ms: %.2fx\n",
           qPrintable(overlay.preset), overlayMs, qPrintable(overlay.preset), ffmpegMs, overlayMs / ffmpegMs);
    return 0;
}
