/*
 * Recognises variants of the freeGPS block by fixed bytes and turns their fixes into record lines.
 * appendFreeGpsDialect looks for the ciphers, then the 14-digit clock, then "$S", and returns
 * false only when none of them fits, so true may come without a line. appendFreeGpsDialectAt works
 * from the bytes already read and goes back to the file only for an NMEA block whose sentence is
 * not complete in them. refineWithDoubles stands apart and sharpens a record decoded elsewhere.
 */
#include "track/freegpsdialect.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "track/gpsbytes.h"
#include "track/nmeasentence.h"

namespace {

const double kmhPerMps = 3.6;
const double kmhPerKnot = 1.852;
const size_t sRecordSize = 32;
const size_t sRecordsStart = 0x30;

bool isDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

bool isSRecord(const unsigned char *p)
{
    return p[0] == '$' && p[1] == 'S';
}

// One "$S" record; false when its date and time are out of range, which
// ends the records of the block.
bool decodeSRecord(const unsigned char *p, GpsRecord *r)
{
    const int year = be16(p + 6);
    const int month = p[8];
    const int day = p[9];
    const int hour = p[10];
    const int minute = p[11];
    const int tenths = be16(p + 12);
    // Checked before anything is stored, so a refused record leaves r untouched. The limit of 600
    // tenths lets a second of 60 through.
    if (year < 2000 || year > 2200 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59
        || tenths > 600)
        return false;
    r->year = year;
    r->month = month;
    r->day = day;
    r->hour = hour;
    r->minute = minute;
    // The tenths are dropped: 375 gives second 37.
    r->second = tenths / 10;
    r->status = 'A';
    // The signed casts keep south and west negative: -337000000 becomes -33.7 degrees.
    setPositionDegrees(r, int32_t(be32(p + 15)) / 1e7, int32_t(be32(p + 19)) / 1e7);
    r->speed = float(be16(p + 2) / 100.0 * kmhPerMps / kmhPerKnot);
    // -9000 is -90 degrees, stored as 270.
    double heading = int16_t(be16(p + 4)) / 100.0;
    if (heading < 0)
        heading += 360.0;
    r->course = float(heading);
    return true;
}

const int64_t maxNmeaBlock = 64 * 1024;

bool isNmeaBlock(const unsigned char *block, size_t size)
{
    // 52 bytes and the 14 digits after them.
    if (size < 66)
        return false;
    for (size_t i = 52; i < 66; ++i) {
        if (!isDigit(block[i]))
            return false;
    }
    return true;
}

} // namespace

bool isCipheredFreeGpsBlock(const unsigned char *block, size_t size)
{
    static const unsigned char xorText[8] = {0xaa, 0xaa, 0xf2, 0xe1, 0xf0, 0xee, 0x54, 0x54};
    static const char shiftedText[] = "4W`b]S<";
    // sizeof shiftedText - 1 leaves out the terminating zero, so seven bytes are compared and 67
    // are enough.
    return (size >= 26 && memcmp(block + 18, xorText, sizeof xorText) == 0)
        || (size >= 67 && memcmp(block + 60, shiftedText, sizeof shiftedText - 1) == 0);
}

bool appendFreeGpsDialect(const unsigned char *block, size_t size, std::string *lines)
{
    // Answered before the other tests, so ciphered bytes are not read as one of the plain forms.
    if (isCipheredFreeGpsBlock(block, size))
        return true;
    if (isNmeaBlock(block, size)) {
        const char *text = reinterpret_cast<const char *>(block);
        const char *end = text + size;
        const char *rmc = findRmcSentence(text + 66, end);
        GpsRecord r;
        if (rmc && readRmcSentence(rmc, end, &r)) {
            // The third count ends at byte 80; a shorter block keeps its fix without G values.
            if (size >= 80) {
                r.gx = le32(block + 68);
                r.gy = le32(block + 72);
                r.gz = le32(block + 76);
            }
            appendRecordLine(lines, r);
        }
        return true;
    }
    if (size >= sRecordsStart + sRecordSize && isSRecord(block + sRecordsStart)) {
        GpsRecord r;
        // Stops at the first slot without "$S", at a partial record or at a refused one; the lines
        // before it stay.
        for (size_t at = sRecordsStart; at + sRecordSize <= size && isSRecord(block + at); at += sRecordSize) {
            if (!decodeSRecord(block + at, &r))
                break;
            appendRecordLine(lines, r);
        }
        return true;
    }
    return false;
}

bool appendFreeGpsDialectAt(const MediaFile &file, int64_t blockPos, int64_t blockSize, const unsigned char *head,
                            size_t got, std::string *lines)
{
    const char *text = reinterpret_cast<const char *>(head);
    const char *rmc = isNmeaBlock(head, got) ? findRmcSentence(text + 66, text + got) : nullptr;
    // A sentence that runs to the end of the head may go on past it.
    const bool whole = rmc && memchr(rmc, '\n', size_t(text + got - rmc));
    // Reads again when the sentence is missing from the head or has no newline there, unless the
    // head already covers the block. With 256 bytes in head and a blockSize of 4096, 4096 bytes
    // are asked for.
    if (isNmeaBlock(head, got) && !whole && blockSize > int64_t(got)) {
        const std::vector<unsigned char> block = file.bytesAt(blockPos, std::min(blockSize, maxNmeaBlock));
        return appendFreeGpsDialect(block.data(), block.size(), lines);
    }
    return appendFreeGpsDialect(head, got, lines);
}

void refineWithDoubles(const unsigned char *block, size_t size, GpsRecord *record)
{
    // The second double starts at 0x80 and ends at 0x88.
    if (size < 0x88)
        return;
    const double lat = realFromBits<double>(le64(block + 0x70));
    const double lng = realFromBits<double>(le64(block + 0x80));
    // Both have to match or neither is taken, so the pair is not mixed; NaN fails the comparison
    // too. The record must still hold its position as ddmm.mmmm here.
    if (std::fabs(lat - record->lat) < 0.001 && std::fabs(lng - record->lng) < 0.001) {
        record->lat = lat;
        record->lng = lng;
    }
}
