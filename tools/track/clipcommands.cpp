/*
 * Carries out the tool's two clip commands and turns their results into exit statuses. Saving
 * checks its arguments, fills a ClipRequest and hands it to saveClip(); verifying lets
 * verifyManifest() judge the files and prints one line for each. Errors go to stderr, while the
 * verification lines go to stdout.
 */
#include "clipcommands.h"

#include <cstdio>

#include <QRegularExpression>

#include "clip/clipsaver.h"

int runClipCommand(const QString &range, const QString &clipPath, const QStringList &recordings)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d+(?:\\.\\d*)?)-(\\d+(?:\\.\\d*)?)$"));
    const QRegularExpressionMatch match = pattern.match(range);
    if (!match.hasMatch()) {
        fprintf(stderr, "pelmora-track: --clip wants START-END in seconds, such as 12-42.5, not \"%s\"\n",
                qPrintable(range));
        return 2;
    }
    if (clipPath.isEmpty()) {
        fprintf(stderr, "pelmora-track: --clip needs -o OUT.mp4\n");
        return 2;
    }
    ClipRequest request;
    request.recordings = recordings;
    request.start = match.captured(1).toDouble();
    request.end = match.captured(2).toDouble();
    request.clipPath = clipPath;
    ClipManifest manifest;
    QString error;
    if (saveClip(request, [](double) { return true; }, &manifest, &error) != ClipOutcome::Saved) {
        fprintf(stderr, "pelmora-track: %s\n", qPrintable(error));
        return 1;
    }
    // The range saved may differ from the one asked for, so both are printed.
    fprintf(stderr, "pelmora-track: saved %.3f-%.3f s (asked %.3f-%.3f s)\n", manifest.savedStart,
            manifest.savedEnd, manifest.askedStart, manifest.askedEnd);
    return 0;
}

int runVerifyCommand(const QString &manifestPath)
{
    QList<VerifiedFile> files;
    QString error;
    if (!verifyManifest(manifestPath, &files, &error)) {
        fprintf(stderr, "pelmora-track: %s\n", qPrintable(error));
        // Status 2 keeps a failed check apart from a check that found changes.
        return 2;
    }
    int changed = 0;
    int found = 0;
    for (const VerifiedFile &file : qAsConst(files)) {
        const char *state = file.state == VerifiedState::Ok ? "OK"
            : file.state == VerifiedState::Changed          ? "CHANGED"
                                                            : "NOT FOUND";
        printf("%s: %s\n", qPrintable(file.path), state);
        changed += file.state == VerifiedState::Changed;
        // A changed file counts as found too.
        found += file.state != VerifiedState::Missing;
    }
    // One file OK and two missing gives 0; all missing gives 1.
    return changed || !found ? 1 : 0;
}
