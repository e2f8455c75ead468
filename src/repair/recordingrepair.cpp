/*
 * Repairs a cut-short recording by walking its media data with a reference, building a new index
 * from what was found, and writing the first box, that index and the media data to the output.
 * Everything that can refuse the repair is checked before the output is opened. The index precedes
 * the media data, so its size has to be settled before the offsets in it can be. After the commit,
 * the fixes are counted from the finished file and the note is written from the result.
 */
#include "repair/recordingrepair.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "repair/mdatwalker.h"
#include "repair/moovbuilder.h"
#include "repair/mp4box.h"
#include "repair/repairlog.h"
#include "repair/repairreference.h"
#include "storage/safefile.h"
#include "track/cutshortdetection.h"
#include "track/gpsextraction.h"

namespace {

// Bounds the memory of the copy, and sets how often progress is reported and a cancel noticed.
const qint64 copyPieceBytes = 1 << 20;
// The walk reads the media data once and the copy once more.
const double walkShare = 0.5;

bool samePath(const QString &a, const QString &b)
{
    // Links are resolved. A file that does not exist has an empty canonical path, so an output not
    // yet created matches nothing.
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

// The walker's decoders are let go before the index is built.
bool walkMedia(const RepairReference &reference, QFile *cut, const CutShortLayout &layout,
               const std::function<bool(qint64)> &progress, MdatWalk *walk)
{
    MdatWalker walker(reference);
    return walker.walk(cut, layout.mdatPayload, layout.mdatEnd, progress, walk);
}

QString seconds(double value)
{
    return QString::number(value, 'f', 1);
}

// Fixes read back from the repaired file by the viewer's own extraction.
int fixesReadBack(const QString &path)
{
    const std::string lines = readGpsLog(QFile::encodeName(path).constData()).lines;
    int fixes = 0;
    // Counts the lines that begin with 'A': two for "A..", "V..", "A..". The break below is needed
    // after a last line without a newline, where npos + 1 would wrap to 0 and start over.
    for (size_t at = 0; at < lines.size(); at = lines.find('\n', at) + 1) {
        if (lines[at] == 'A')
            ++fixes;
        if (lines.find('\n', at) == std::string::npos)
            break;
    }
    return fixes;
}

// Reads the frames, seconds and fixes from result, so run() fills those in first.
QString noteText(const QString &recording, const RepairReference &reference, const MdatWalk &walk,
                 const RepairedIndex &index, const RepairResult &result)
{
    QStringList dropped;
    if (walk.tailBytes)
        dropped << QStringLiteral("%1 bytes at the end, where the cut split a picture, a sound frame or a GPS block")
                       .arg(walk.tailBytes);
    if (walk.skippedBytes)
        dropped << QStringLiteral("%1 bytes inside that were not recognised").arg(walk.skippedBytes);
    if (walk.videoUnits > result.videoFrames)
        dropped << QStringLiteral("%1 pictures that were found but did not decode")
                       .arg(walk.videoUnits - result.videoFrames);
    if (reference.audio != RepairReference::Audio::None && !index.hasAudio)
        dropped << QStringLiteral("the sound: no %1 frame could be delimited").arg(reference.audioText());
    if (reference.audio == RepairReference::Audio::None)
        dropped << QStringLiteral("the sound: the reference holds none this repair reads");
    if (index.droppedTracks)
        dropped << QStringLiteral("%1 other tracks of the reference, with nothing found for them").arg(index.droppedTracks);
    if (index.unlistedGpsBlocks)
        dropped << QStringLiteral("%1 GPS blocks past 4 GiB from the GPS index").arg(index.unlistedGpsBlocks);
    if (walk.gpsBlocks > walk.gpsBlocksWithFix)
        dropped << QStringLiteral("%1 GPS blocks without a fix").arg(walk.gpsBlocks - walk.gpsBlocksWithFix);
    // All nine values go into one arg() call, which replaces the markers in a single pass: a path
    // that itself contains "%2" is left as it is.
    return QStringLiteral("Rebuilt by Pelmora Viewer: this recording was cut short and its index was missing.\n"
                          "Recording: %1\n"
                          "Reference: %2 (%3, %4)\n"
                          "Recovered: %5 s of video (%6 pictures), %7 s of sound, %8 GPS fixes\n"
                          "Dropped: %9\n")
        .arg(QDir::toNativeSeparators(QFileInfo(recording).absoluteFilePath()),
             QDir::toNativeSeparators(QFileInfo(reference.path).absoluteFilePath()), reference.videoText(),
             reference.audioText(), seconds(result.videoSeconds), QString::number(result.videoFrames),
             seconds(result.audioSeconds), QString::number(result.gpsFixes),
             dropped.isEmpty() ? QStringLiteral("nothing") : dropped.join(QStringLiteral("; ")));
}

} // namespace

RecordingRepair::RecordingRepair(const QString &recording, const QString &reference, const QString &output)
    : m_recording(recording), m_reference(reference), m_output(output)
{
}

void RecordingRepair::setProgressHandler(const std::function<bool(double)> &progress)
{
    m_progress = progress;
}

QString RecordingRepair::notePathFor(const QString &output)
{
    // Only the last suffix goes: "a.b.mp4" gets "a.b.repair.txt".
    const QFileInfo info(output);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".repair.txt"));
}

QString RecordingRepair::repairedPathFor(const QString &recording)
{
    const QFileInfo info(recording);
    const QString dot = info.suffix().isEmpty() ? QString() : QStringLiteral(".") + info.suffix();
    QString path = info.dir().filePath(info.completeBaseName() + QStringLiteral("_repaired") + dot);
    // A name counts as taken when either the file or its note exists, so an earlier note is not
    // overwritten: with only clip_repaired.repair.txt there, clip.mp4 gets clip_repaired_2.mp4.
    for (int n = 2; QFileInfo::exists(path) || QFileInfo::exists(notePathFor(path)); ++n)
        path = info.dir().filePath(info.completeBaseName() + QStringLiteral("_repaired_%1").arg(n) + dot);
    return path;
}

RepairResult RecordingRepair::run()
{
    RepairResult result;
    // Returns a copy of result as it stands, so cancelled has to be set before the call.
    auto fail = [&result](const QString &error) {
        result.error = error;
        return result;
    };
    if (samePath(m_output, m_recording) || samePath(m_output, m_reference))
        return fail(QStringLiteral("the repaired file must not replace the recording or the reference"));
    if (samePath(m_recording, m_reference))
        return fail(QStringLiteral("the reference must be another, healthy recording"));
    QFile cut(m_recording);
    if (!cut.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1").arg(m_recording));
    CutShortLayout layout;
    if (!detectCutShort(&cut, &layout))
        return fail(QStringLiteral("%1 was not cut short: its index is there, it needs no repair").arg(m_recording));
    RepairReference reference;
    QString error;
    if (!reference.load(m_reference, &error))
        return fail(error);

    // At least 1, as the progress below divides by it.
    const qint64 span = qMax<qint64>(1, layout.mdatEnd - layout.mdatPayload);
    MdatWalk walk;
    const bool walked = walkMedia(reference, &cut, layout, [&](qint64 position) {
        return !m_progress || m_progress(walkShare * double(position - layout.mdatPayload) / double(span));
    }, &walk);
    if (!walked) {
        // The walk returns false both when stopped and on a read error; only the file's error
        // state tells them apart.
        result.cancelled = cut.error() == QFileDevice::NoError;
        return fail(result.cancelled ? QStringLiteral("cancelled") : QStringLiteral("cannot read %1").arg(m_recording));
    }
    const QString mismatch = referenceMismatch(reference, walk);
    if (!mismatch.isEmpty())
        return fail(mismatch);

    if (!cut.seek(0))
        return fail(QStringLiteral("cannot read %1").arg(m_recording));
    // Takes the whole first box, header included; peek() reads its size without moving the
    // position.
    const QByteArray ftyp = cut.read(be32At(cut.peek(4), 0));
    // Ends at the last recognised item, which leaves the tail out of the new file.
    const qint64 payload = walk.recognisedEnd - layout.mdatPayload;
    const bool largeMdat = payload + 8 > qint64(UINT32_MAX);
    const qint64 mdatHeader = largeMdat ? 16 : 8;
    // The index goes first, so the offsets it holds depend on its own size.
    // Only the width of the chunk offsets and the blocks the GPS index lists
    // change that size: both are fixed first, the latter by the largest
    // index there could be (every block listed), which puts every block
    // further back than it will be.
    const bool largeOffsets = ftyp.size() + mdatHeader + payload + (64 << 20) > qint64(UINT32_MAX);
    // How far the media data moves, not counting the index; it may be negative. With a first box
    // of 32 bytes, a header of 8 and the old payload at 48 it is -8; an index of 5000 bytes makes
    // the shift 4992, and byte 48 lands at 5040 = 32 + 5000 + 8.
    const qint64 before = ftyp.size() + mdatHeader - layout.mdatPayload;
    const qint64 largest = buildRepairedIndex(reference, walk, 0, largeOffsets, -1).moov.serializedSize();
    // Kept from going negative, which would mean listing every block.
    const qint64 gpsShift = qMax<qint64>(0, before + largest);
    // Built with shift 0 just to measure it. The final build must get the same largeOffsets and
    // gpsShift, or its size would differ and every offset in it would be wrong.
    const qint64 moovBytes = buildRepairedIndex(reference, walk, 0, largeOffsets, gpsShift).moov.serializedSize();
    const RepairedIndex index = buildRepairedIndex(reference, walk, before + moovBytes, largeOffsets, gpsShift);

    SafeFile out(m_output, SafeFile::ChosenFile);
    if (!out.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("cannot write %1: %2").arg(m_output, out.errorString()));
    // The size counts the header itself, and the header's length must equal mdatHeader, which the
    // offsets were computed with. A 32-bit size of 1 announces the 64-bit one after the type.
    QByteArray header = largeMdat ? be32Bytes(1) + "mdat" + be64Bytes(quint64(payload + 16))
                                  : be32Bytes(quint32(payload + 8)) + "mdat";
    bool written = out.write(ftyp) == ftyp.size() && index.moov.writeTo(&out)
        && out.write(header) == header.size();
    // Advances by what was actually read, so a short read is no error but an empty one is. With no
    // payload the loop is skipped, and with it the division by payload. Progress runs over the
    // second half: 0.75 when half is copied.
    for (qint64 done = 0; written && done < payload;) {
        if (!cut.seek(layout.mdatPayload + done))
            return fail(QStringLiteral("cannot read %1").arg(m_recording));
        const QByteArray piece = cut.read(qMin(copyPieceBytes, payload - done));
        if (piece.isEmpty())
            return fail(QStringLiteral("cannot read %1").arg(m_recording));
        written = out.write(piece) == piece.size();
        done += piece.size();
        if (m_progress && !m_progress(walkShare + (1.0 - walkShare) * double(done) / double(payload))) {
            result.cancelled = true;
            return fail(QStringLiteral("cancelled"));
        }
    }
    // A failed write skips commit(), so an incomplete file does not take the output's name.
    if (!written || !out.commit())
        return fail(QStringLiteral("cannot write %1: %2").arg(m_output, out.errorString()));

    result.repaired = true;
    result.videoFrames = walk.videoDecoded;
    // Counts the decoded pictures, not all that were found: 300 of them at a duration of 1001 and
    // a time scale of 30000 give 10.01 s.
    result.videoSeconds = double(walk.videoDecoded) * reference.frameDuration / reference.videoTimescale;
    // PCM is counted in sample frames, so the sample rate alone gives seconds; AAC frames each
    // last audioFrameDuration: 100 of 1024 at 48000 give about 2.13 s.
    if (index.hasAudio)
        result.audioSeconds = reference.audio == RepairReference::Audio::Pcm
            ? double(walk.audioFrames) / reference.sampleRate
            : double(walk.audioFrames) * reference.audioFrameDuration / reference.audioTimescale;
    result.gpsBlocks = walk.gpsBlocks;
    // Opens the output by its name, so this must come after commit().
    result.gpsFixes = fixesReadBack(m_output);
    result.note = noteText(m_recording, reference, walk, index, result);
    result.notePath = notePathFor(m_output);
    // The repaired file is already in place, so a note that cannot be written is only logged and
    // the result still counts as repaired.
    if (!SafeFile::save(result.notePath, SafeFile::ChosenFile, result.note.toUtf8(), &error))
        qCWarning(lcRepair).noquote() << QStringLiteral("cannot write the repair note %1: %2").arg(result.notePath, error);
    return result;
}
