/*
 * Finds the pieces of a stretch of media data by walking it front to back, without an index. At
 * each position walk() tests for a GPS block, then a video access unit, then, directly after a
 * recognised piece, AAC or PCM sound. A match becomes an item and the walk goes on behind it;
 * otherwise it moves one byte, or stops at a piece the end has cut. The tests read through one
 * shared Window. Pictures are decoded on the way, and referenceMismatch() judges the resulting
 * counts and size.
 */
#include "repair/mdatwalker.h"

#include <QByteArray>
#include <QIODevice>

#include "repair/avdecoder.h"
#include "repair/bitreader.h"
#include "repair/repairlog.h"
#include "repair/repairreference.h"
#include "track/mdatgpsscan.h"

namespace {

// 2 MiB: the least a window loads while that much data is left, and also the distance between
// progress reports.
const qint64 windowBytes = 2 << 20;
// An AAC frame holds at most 6144 bits per channel.
const int aacBytesPerChannel = 768;

// A forward-moving window on the file.
class Window
{
public:
    Window(QIODevice *file, qint64 end) : m_file(file), m_end(end) {}

    // The bytes at pos, as many of count as lie before the end (available
    // says how many); nullptr on a read error.
    const unsigned char *at(qint64 pos, qint64 count, qint64 *available)
    {
        count = qMax<qint64>(0, qMin(count, m_end - pos));
        // A request within the loaded bytes costs no read. Any other reloads the buffer from pos,
        // beyond windowBytes if count is larger, so a pointer from an earlier call must not be
        // used after the next at().
        if (pos < m_start || pos + count > m_start + m_bytes.size()) {
            if (!m_file->seek(pos))
                return nullptr;
            // Read into the same buffer: a new one would hold a second window
            // while the old one is let go.
            m_bytes.resize(int(qMin(qMax(count, windowBytes), m_end - pos)));
            const qint64 got = m_file->read(m_bytes.data(), m_bytes.size());
            m_bytes.resize(int(qMax<qint64>(0, got)));
            m_start = pos;
            // A short read fails only when it misses bytes that were asked for, not those read
            // ahead.
            if (got < count)
                return nullptr;
        }
        *available = count;
        return reinterpret_cast<const unsigned char *>(m_bytes.constData()) + (pos - m_start);
    }

private:
    QIODevice *m_file;
    qint64 m_end;
    qint64 m_start = 0;
    QByteArray m_bytes;
};

enum class UnitStart { No, Picture, Continues };

// What readNal() learns from the header and the first slice fields. opensUnit without vcl means a
// leading part such as a parameter set; a slice has it only when it is its picture's first.
struct Nal {
    int type = -1;
    bool vcl = false;
    bool sync = false;
    // A NAL unit that may open an access unit, and a slice that starts a picture.
    bool opensUnit = false;
    bool firstSlice = false;
};

} // namespace

class MdatWalker::Private
{
public:
    explicit Private(const RepairReference &r) : ref(r)
    {
        const bool hevc = ref.video == RepairReference::Video::H265;
        videoOpen = video.open(hevc ? AvDecoder::Codec::H265 : AvDecoder::Codec::H264, ref.videoConfig);
        if (ref.audio == RepairReference::Audio::Aac)
            aacOpen = aac.open(AvDecoder::Codec::Aac, ref.audioConfig, ref.channels, ref.sampleRate);
        // Twice the camera's largest picture and a margin: larger units are
        // not this camera's.
        maxNal = qMax<qint64>(ref.largestSample * 4, 256 << 10);
    }

    bool readNal(const unsigned char *p, qint64 size, Nal *nal) const;
    // The end of the access unit that starts at pos, 0 when none starts
    // there, -1 when one starts but the end of the data cuts it.
    qint64 accessUnit(Window *window, qint64 pos, qint64 end, bool *sync);
    int aacFrame(Window *window, qint64 pos);
    // A PCM chunk in the reference's size ends where the next piece begins.
    bool pcmChunk(Window *window, qint64 pos, qint64 end);

    // Kept by reference, so the RepairReference must outlive the walker.
    const RepairReference &ref;
    AvDecoder video;
    AvDecoder aac;
    bool videoOpen = false;
    bool aacOpen = false;
    qint64 maxNal = 0;
};

// Returning false means that the bytes do not look like a NAL unit of the reference's video.
// Arbitrary data is tested here too, so each field with a limited range helps to turn away chance
// matches.
bool MdatWalker::Private::readNal(const unsigned char *p, qint64 size, Nal *nal) const
{
    // The top bit is zero in every valid NAL header of both codecs.
    if (size < 2 || (p[0] & 0x80))
        return false;
    BitReader bits(p + (ref.video == RepairReference::Video::H265 ? 2 : 1), int(qMin<qint64>(size, 16) - 1));
    if (ref.video == RepairReference::Video::H264) {
        const int ref_idc = (p[0] >> 5) & 3;
        nal->type = p[0] & 0x1f;
        switch (nal->type) {
        case 1:
        case 5: {
            if (nal->type == 5 && ref_idc == 0)
                return false;
            nal->vcl = true;
            nal->sync = nal->type == 5;
            // The three fields follow each other in this order, so each must be read even if
            // unused. For the bytes 65 88 84 (hex) the type is 5; the bits after the header, 1
            // 0001000 1, give first macroblock 0, slice type 7 and parameter set 0.
            const int firstMb = bits.expGolomb();
            const int sliceType = bits.expGolomb();
            const int pps = bits.expGolomb();
            if (firstMb < 0 || sliceType < 0 || sliceType > 9 || pps < 0)
                return false;
            // Known picture parameter sets narrow the test to their ids; with none known, the
            // whole range H.264 permits passes.
            if (ref.pictureParameterSets.isEmpty() ? pps > 255 : !ref.pictureParameterSets.contains(pps))
                return false;
            nal->firstSlice = firstMb == 0;
            nal->opensUnit = nal->firstSlice;
            return true;
        }
        // Parameter sets must carry a nonzero reference value, while the SEI messages and
        // delimiters below must carry zero.
        case 7:
        case 8:
            nal->opensUnit = true;
            return ref_idc != 0;
        case 6:
        case 9:
            nal->opensUnit = true;
            return ref_idc == 0;
        // End markers and filler belong to the unit before them, so opensUnit stays false.
        case 10:
        case 11:
        case 12:
            return ref_idc == 0;
        default:
            return false;
        }
    }
    // The H.265 header takes two bytes. For 26 01 (hex) the type is 19, a sync picture, the layer
    // is 0 and the low three bits are 1; zero is forbidden there.
    nal->type = (p[0] >> 1) & 0x3f;
    const int layer = (p[0] & 1) << 5 | p[1] >> 3;
    if (layer != 0 || (p[1] & 7) == 0)
        return false;
    if (nal->type <= 9 || (nal->type >= 16 && nal->type <= 21)) {
        nal->vcl = true;
        nal->sync = nal->type >= 16;
        nal->firstSlice = bits.bit() == 1;
        // Sync pictures carry one more flag before the parameter set id; left unread, it would
        // shift the id by a bit.
        if (nal->sync)
            bits.bit();
        const int pps = bits.expGolomb();
        if (pps < 0 || pps > 63)
            return false;
        nal->opensUnit = nal->firstSlice;
        return true;
    }
    if (nal->type >= 32 && nal->type <= 40) {
        // Parameter sets, the delimiter and prefix SEI may lead a unit. End markers, filler and
        // suffix SEI only follow a picture.
        nal->opensUnit = nal->type <= 35 || nal->type == 39;
        return true;
    }
    return false;
}

qint64 MdatWalker::Private::accessUnit(Window *window, qint64 pos, qint64 end, bool *sync)
{
    const int lengthSize = ref.nalLengthSize;
    qint64 p = pos;
    bool sawPicture = false;
    bool first = true;
    *sync = false;
    while (p + lengthSize + 2 <= end) {
        qint64 available = 0;
        const unsigned char *bytes = window->at(p, lengthSize + 16, &available);
        if (!bytes)
            return -1;
        qint64 length = 0;
        for (int i = 0; i < lengthSize; ++i)
            length = length << 8 | bytes[i];
        Nal nal;
        // Not an error: NAL units carry no mark for the end of an access unit, so bytes that stop
        // making sense, such as sound, end it here.
        if (length < 2 || length > maxNal || !readNal(bytes + lengthSize, qMin<qint64>(length, available - lengthSize), &nal))
            break;
        // A later slice or filler found first means that pos lies inside a unit, not at its start.
        if (first && !nal.opensUnit)
            return 0;
        // The next picture, or what may only open a unit, begins the next unit.
        if (sawPicture && (nal.firstSlice || (!nal.vcl && nal.opensUnit)))
            break;
        // Slices of one picture agree on sync, so a change belongs to another picture even if its
        // first slice is absent.
        if (sawPicture && nal.vcl && nal.sync != *sync)
            break;
        // Tested only after the header was accepted, so -1 stands for a plausible unit that is
        // cut, not for random bytes with a large length.
        if (p + lengthSize + length > end)
            return -1;
        if (nal.vcl) {
            sawPicture = true;
            *sync = nal.sync;
        }
        first = false;
        // With 4-byte lengths, a parameter set of 30 bytes, one of 8 and a slice of 5000 move p by
        // 34, 12 and 5004; a delimiter after them ends the unit at pos + 5050.
        p += lengthSize + length;
    }
    if (first)
        return 0;
    // Parameter sets or SEI without a picture are no unit of their own.
    return sawPicture ? p : 0;
}

int MdatWalker::Private::aacFrame(Window *window, qint64 pos)
{
    if (!aacOpen)
        return 0;
    qint64 available = 0;
    // For two channels this is 768 * 2 + 64 = 1600 bytes. One trial on all of them rejects most
    // non-sound before the search below starts.
    const int longest = aacBytesPerChannel * qMax(1, ref.channels) + 64;
    const unsigned char *bytes = window->at(pos, longest, &available);
    const char *data = reinterpret_cast<const char *>(bytes);
    if (!bytes || available < 2 || !aac.firstFrameDecodes(data, int(available)))
        return 0;
    // A shorter packet fails while it cuts the frame, so the shortest that
    // decodes is the frame.
    int low = 1;
    int high = int(available);
    // Halves the range until one size is left. For a 500-byte frame in 1600 bytes, 800 decodes and
    // becomes high, 400 fails and makes low 401, and the search closes on 500. The window is not
    // asked for more meanwhile, so data stays valid.
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (aac.firstFrameDecodes(data, middle))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

bool MdatWalker::Private::pcmChunk(Window *window, qint64 pos, qint64 end)
{
    const qint64 next = pos + ref.pcmChunkBytes;
    if (ref.audio != RepairReference::Audio::Pcm || next > end)
        return false;
    if (next == end)
        return true;
    qint64 available = 0;
    const unsigned char *head = window->at(next, 16, &available);
    bool sync = false;
    // PCM has no header to recognise, so the chunk is accepted by what follows it. A picture that
    // starts there but is cut (-1) is proof enough, hence the test against 0.
    return head && (gpsBlockSizeAt(reinterpret_cast<const char *>(head), available) || accessUnit(window, next, end, &sync) != 0);
}

// Gives an empty string when the reference fits. The order matters: the size is compared only once
// at least half of the pictures decoded. Of 100 units, 50 decoded ones pass and 49 do not.
QString referenceMismatch(const RepairReference &reference, const MdatWalk &walk)
{
    if (walk.videoUnits == 0)
        return QStringLiteral("no picture of the reference's video (%1) is in this recording: "
                              "the reference comes from another camera or setting")
            .arg(reference.videoText());
    if (walk.videoDecoded * 2 < walk.videoUnits)
        return QStringLiteral("the reference's video (%1) does not decode this recording's pictures: "
                              "the reference comes from another camera or setting")
            .arg(reference.videoText());
    if (walk.decodedWidth != reference.width || walk.decodedHeight != reference.height)
        return QStringLiteral("this recording's pictures are %1×%2, the reference's %3")
            .arg(walk.decodedWidth)
            .arg(walk.decodedHeight)
            .arg(reference.videoText());
    return QString();
}

MdatWalker::MdatWalker(const RepairReference &reference) : d(new Private(reference)) {}

MdatWalker::~MdatWalker()
{
    delete d;
}

bool MdatWalker::walk(QIODevice *file, qint64 begin, qint64 end, const std::function<bool(qint64)> &progress,
                      MdatWalk *result)
{
    *result = MdatWalk();
    Window window(file, end);
    qint64 pos = begin;
    result->recognisedEnd = begin;
    // Sound is tried only right after a recognised piece: the decoder trials
    // are too dear for every byte of a damaged stretch.
    bool atBoundary = true;
    // Bytes passed over since the last piece. They join skippedBytes only when another piece
    // follows; otherwise they are part of the tail.
    qint64 skipped = 0;
    qint64 nextReport = begin;
    std::string lines;
    while (pos < end) {
        if (pos >= nextReport) {
            // The callback cancels the walk by returning false; the result then holds only what
            // was found so far.
            if (progress && !progress(pos))
                return false;
            nextReport = pos + windowBytes;
        }
        qint64 available = 0;
        const unsigned char *head = window.at(pos, 112, &available);
        if (!head)
            return false;
        MdatItem item;
        item.offset = pos;
        bool sync = false;
        const qint64 gpsSize = gpsBlockSizeAt(reinterpret_cast<const char *>(head), available);
        const qint64 unitEnd = gpsSize ? 0 : d->accessUnit(&window, pos, end, &sync);
        int aacBytes = 0;
        if (gpsSize) {
            // A block the cut splits still counts while its record is whole.
            const unsigned char *block = window.at(pos, qMin(gpsSize, gpsBlockRecordBytes), &available);
            if (!block)
                return false;
            lines.clear();
            // A block without a readable record is still listed if it is complete; if the end also
            // cuts it, the walk stops before it.
            const bool record = appendGpsBlockLines(block, size_t(available), &lines);
            if (!record && pos + gpsSize > end)
                break;
            item.kind = MdatItem::Gps;
            item.size = quint32(qMin(gpsSize, end - pos));
            ++result->gpsBlocks;
            // The first line has no newline before it, so it needs a test of its own.
            if (record && (lines[0] == 'A' || lines.find("\nA") != std::string::npos))
                ++result->gpsBlocksWithFix;
        } else if (unitEnd > 0) {
            item.kind = MdatItem::Video;
            item.size = quint32(unitEnd - pos);
            item.sync = sync;
            // The number goes in as pts and returns in presentationOrder, which thus lists video
            // units by their place among the pictures. Units stored as 0, 1, 2 but shown as 0, 2,
            // 1 come back in that second order.
            const int unitNumber = result->videoUnits++;
            const unsigned char *unit = window.at(pos, item.size, &available);
            if (!unit)
                return false;
            const int frames = d->videoOpen ? d->video.decode(reinterpret_cast<const char *>(unit), int(item.size), unitNumber)
                                          : 0;
            // A refused packet gives -1 and a delayed picture 0. The unit is listed in both cases.
            if (frames > 0) {
                result->videoDecoded += frames;
                result->decodedWidth = d->video.width();
                result->decodedHeight = d->video.height();
            }
        } else if (unitEnd < 0 && atBoundary) {
            // A picture that the cut splits: nothing after it was written whole.
            break;
        } else if (atBoundary && (aacBytes = d->aacFrame(&window, pos)) > 0) {
            item.kind = MdatItem::Audio;
            item.size = quint32(aacBytes);
            ++result->audioFrames;
        } else if (atBoundary && d->pcmChunk(&window, pos, end)) {
            item.kind = MdatItem::Audio;
            item.size = quint32(d->ref.pcmChunkBytes);
            // PCM counts sample frames here, whereas AAC above counts one for each packet.
            result->audioFrames += d->ref.pcmChunkBytes / d->ref.pcmFrameBytes;
        } else {
            // A cut unit reported away from a boundary also ends up here: among damaged bytes it
            // may be chance, so the search goes on instead of stopping.
            ++pos;
            ++skipped;
            atBoundary = false;
            continue;
        }
        atBoundary = true;
        result->skippedBytes += skipped;
        skipped = 0;
        result->items.append(item);
        pos += item.size;
        result->recognisedEnd = pos;
    }
    // Pictures held back for reordering come out only now, so the order is read after the flush.
    // The decoder is drained from here on; another walk needs a new walker.
    if (d->videoOpen) {
        result->videoDecoded += d->video.flush();
        result->presentationOrder = d->video.outputOrder();
    }
    // If a 1000-byte unit, 50 unknown bytes, a 500-byte unit and 30 unknown bytes fill the range,
    // skippedBytes is 50, recognisedEnd lies 1550 after begin and the tail is 30.
    result->tailBytes = end - result->recognisedEnd;
    qCDebug(lcRepair, "walk: %d pictures (%d decoded), %lld sound frames, %d GPS blocks, %lld bytes skipped",
            result->videoUnits, result->videoDecoded, result->audioFrames, result->gpsBlocks, result->skippedBytes);
    // The last report can still cancel, even though the result is complete by then.
    return !progress || progress(end);
}
