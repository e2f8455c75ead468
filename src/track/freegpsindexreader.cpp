/*
 * Walks the boxes of a file to its "gps " index, reads the head of the blocks listed there and
 * turns them into text lines. detect() and read() share one walk, findIndexBox(), so they agree on
 * which files qualify. Within read() a block is first offered to the dialect parser, and only what
 * that refuses is decoded as a common record, in the old or the new form. The record decoder and
 * appendGpsBlockRecord() keep no state between calls.
 */
#include "track/freegpsindexreader.h"

#include <cstring>

#include "track/freegpsdialect.h"
#include "track/gpsbytes.h"
#include "track/tracklog.h"

namespace {

// Both sizes are counted from byte 16 of the block, not from the record: an old record starts at
// 48, so its 64 bytes end at 16 + 96 = 112; a new one starts at 16 and ends at 80.
const int oldRecordSize = 96;
const int newRecordSize = 64;

} // namespace

GpsRecord decodeFreeGpsRecord(const unsigned char *p)
{
    // The caller must supply 64 readable bytes: the last read covers 60 to 63 and no length is
    // checked here.
    GpsRecord r;
    r.hour = le32(p);
    r.minute = le32(p + 4);
    r.second = le32(p + 8);
    r.year = le32(p + 12);
    r.month = le32(p + 16);
    r.day = le32(p + 20);
    r.status = char(p[24]);
    r.northSouth = char(p[25]);
    r.eastWest = char(p[26]);
    r.lat = leFloat(p + 28);
    r.lng = leFloat(p + 32);
    r.speed = leFloat(p + 36);
    r.course = leFloat(p + 40);
    r.gx = le32(p + 52);
    r.gy = le32(p + 56);
    r.gz = le32(p + 60);
    return r;
}

int64_t FreeGpsIndexReader::findIndexBox(const MediaFile &file, BoxHeader *box, bool trace)
{
    int64_t offset = 0;
    while (offset >= 0 && uint64_t(offset) < uint64_t(file.size()) && file.readBoxHeader(offset, box)) {
        if (trace)
            qCDebug(lcTrack, "atom '%s'", box->type);
        int64_t step = 0;
        if (isBoxType(box->type, {"ftyp", "frea", "mdat", "mvhd", "trak", "udta", "skip"})) {
            step = box->size;
        } else if (isBoxType(box->type, {"moov"})) {
            if (trace)
                qCDebug(lcTrack, "=======did find 'moov', offset 8 byte to find 'mvhd'=======");
            // Stepping over the header alone makes the children of "moov" the next boxes of this
            // same loop, so no nesting is tracked.
            step = box->headerLength;
        } else if (isBoxType(box->type, {"gps "})) {
            // The reader takes the box from its start with the short header's layout.
            return box->headerLength == 8 && box->size <= MediaFile::maxPosition ? offset : -1;
        } else {
            return -1;
        }
        offset = advanceOffset(offset, step);
        if (trace)
            qCDebug(lcTrack, "%s size is %d total %d", box->type, int(box->size), int(offset));
    }
    return -1;
}

bool FreeGpsIndexReader::detect(const MediaFile &file) const
{
    BoxHeader box;
    return findIndexBox(file, &box, true) >= 0;
}

void FreeGpsIndexReader::read(const MediaFile &file, GpsReadResult *result) const
{
    result->lines.clear();
    BoxHeader header;
    const int64_t at = findIndexBox(file, &header, false);
    if (at < 0)
        return;
    qCDebug(lcTrack, "gps buffer size is %d", int(header.size));
    const std::vector<unsigned char> box = file.bytesAt(at, header.size);
    const int version = box.size() >= 12 ? int(be32(&box[8])) : 0;
    const int count = box.size() >= 16 ? int(be32(&box[12])) : 0;
    qCDebug(lcTrack, "version is %d(%x), gps count is %d", version, unsigned(version), count);

    // Only entries that lie wholly inside the bytes of the box are used.
    const int64_t entriesInBox = box.size() >= 16 ? int64_t(box.size() - 16) / 8 : 0;
    // A 40-byte box has room for (40 - 16) / 8 = 3 entries; a count of 5 sets the error, yet those
    // 3 are still read.
    if (count > entriesInBox)
        result->error = "the GPS index lists more blocks than it holds";
    // Kept in index order: heads[i] belongs to the entry at 16 + 8 * i, and the callback relies on
    // that to find the block's size at 20 + 8 * i.
    std::vector<FileSpan> heads;
    for (int64_t i = 0; i < count && i < entriesInBox; ++i)
        heads.push_back(FileSpan{int64_t(be32(&box[size_t(16 + 8 * i)])), int64_t(freeGpsHeadBytes)});
    // One line a block, rarely longer than this: an hour's text is never
    // moved as it grows.
    result->lines.reserve(heads.size() * 72);
    // Outlives the single block: once one is taken as new form, the status byte at 72 is not
    // consulted for those that follow.
    bool newForm = false;
    bool ciphered = false;
    file.readSpans(heads, [&](size_t i, const unsigned char *bytes, size_t got) {
        const int64_t blockPos = heads[i].offset;
        // What the file does not hold reads as zeros.
        unsigned char head[freeGpsHeadBytes] = {};
        if (got)
            memcpy(head, bytes, got);
        ciphered = ciphered || isCipheredFreeGpsBlock(head, got);
        if (appendFreeGpsDialectAt(file, blockPos, be32(&box[20 + 8 * i]), head, got, &result->lines))
            return true;
        if (!newForm) {
            if (head[72] == 'V' || head[72] == 'A') {
                // A record cut short by the end of the file is not trusted.
                if (got >= 16 + oldRecordSize) {
                    GpsRecord record = decodeFreeGpsRecord(head + 48);
                    refineWithDoubles(head, got, &record);
                    appendRecordLine(&result->lines, record);
                }
                return true;
            }
            newForm = true;
        }
        if (got < 16 + newRecordSize)
            return true;
        const GpsRecord decoded = decodeFreeGpsRecord(head + 16);
        if (decoded.status == 'V' || decoded.status == 'A')
            appendRecordLine(&result->lines, decoded);
        return true;
    });
    qCDebug(lcTrack, "is %s gps info", newForm ? "new" : "old");
    // Ciphered blocks count only when no line came out; one readable record leaves the status
    // alone.
    if (result->lines.empty() && ciphered)
        result->status = TrackStatus::UnknownFormat;
}

bool appendGpsBlockRecord(const unsigned char *block, size_t size, std::string *lines)
{
    // The form is chosen afresh for each block here, the old one first. Size is tested before the
    // status byte is touched, which keeps short blocks from being read past their end.
    if (size >= 16 + oldRecordSize && (block[72] == 'V' || block[72] == 'A')) {
        GpsRecord record = decodeFreeGpsRecord(block + 48);
        refineWithDoubles(block, size, &record);
        appendRecordLine(lines, record);
        return true;
    }
    if (size >= 16 + newRecordSize && (block[40] == 'V' || block[40] == 'A')) {
        appendRecordLine(lines, decodeFreeGpsRecord(block + 16));
        return true;
    }
    return false;
}
