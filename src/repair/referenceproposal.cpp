/*
 * Finds a healthy recording to serve as reference for a cut one. Files of the same folder and
 * suffix are tried in order of distance in modification time, and the first whose index loads and
 * whose format fits the start of the cut file's media data wins.
 */
#include "repair/referenceproposal.h"

#include <algorithm>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "repair/mdatwalker.h"
#include "repair/repairreference.h"
#include "track/cutshortdetection.h"

namespace {

// The first pictures tell the format; a few MiB hold several.
const qint64 probeBytes = 4 << 20;
// Enough candidates for a folder of one drive's clips.
const int maxCandidates = 16;

} // namespace

QString proposeReference(const QString &recording)
{
    const QFileInfo info(recording);
    QFile cut(recording);
    CutShortLayout layout;
    if (!cut.open(QIODevice::ReadOnly) || !detectCutShort(&cut, &layout))
        return QString();
    // The list also holds the cut recording itself, which the loop passes over before counting.
    QFileInfoList candidates = info.dir().entryInfoList({QStringLiteral("*.") + info.suffix()}, QDir::Files);
    const qint64 time = info.lastModified().toMSecsSinceEpoch();
    std::sort(candidates.begin(), candidates.end(), [time](const QFileInfo &a, const QFileInfo &b) {
        return qAbs(a.lastModified().toMSecsSinceEpoch() - time) < qAbs(b.lastModified().toMSecsSinceEpoch() - time);
    });
    int tried = 0;
    for (const QFileInfo &candidate : qAsConst(candidates)) {
        if (candidate.absoluteFilePath() == info.absoluteFilePath())
            continue;
        // Candidates that fail to load count too, so at most 16 files are opened.
        if (++tried > maxCandidates)
            break;
        // A fresh object each time: load() does not reset the track indexes of an earlier file.
        RepairReference reference;
        QString error;
        if (!reference.load(candidate.absoluteFilePath(), &error))
            continue;
        MdatWalker walker(reference);
        MdatWalk walk;
        if (walker.walk(&cut, layout.mdatPayload, qMin(layout.mdatEnd, layout.mdatPayload + probeBytes), nullptr, &walk)
            && referenceMismatch(reference, walk).isEmpty())
            return candidate.absoluteFilePath();
    }
    return QString();
}
