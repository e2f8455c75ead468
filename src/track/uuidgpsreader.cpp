/*
 * Finds the GPS "uuid" box inside "moov" and turns its fixed-size binary records into the text
 * lines that the readers share. detect() and read() use the same search, so they agree on which
 * box counts. Records are read in runs to keep both memory use and the number of file reads low.
 */
#include "track/uuidgpsreader.h"

#include <algorithm>
#include <cstring>

#include "track/gpsbytes.h"
#include "track/gpsrecord.h"
#include "track/tracklog.h"

namespace {

const unsigned char identifier[16] = {0x9b, 0x63, 0x0f, 0x8d, 0x63, 0x74, 0x40, 0xec,
                                      0x82, 0x04, 0xbc, 0x5f, 0xf5, 0x09, 0x17, 0x28};
const int64_t firstRecord = 33;
const int64_t recordSize = 20;
const int64_t recordsPerRead = 4096;
const int64_t secondsFrom1904To1970 = 2082844800;
const double degreesPerUnit = 180.0 / 2147483648.0;
// Metres in a statute mile over metres in a nautical mile: 60 mph becomes about 52.1 knots.
const double knotsPerMph = 1609.344 / 1852.0;

// The box's offset in "moov", or -1.
int64_t findGpsUuid(const MediaFile &file, BoxHeader *box)
{
    BoxHeader moov;
    const int64_t moovAt = file.findBox(0, file.size(), "moov", &moov);
    if (moovAt < 0)
        return -1;
    // A "moov" size that reaches past the file is cut to what is there.
    const int64_t end = std::min(moovAt + moov.size, file.size());
    // The walk ends at the first header that cannot be read or when the next offset is negative.
    for (int64_t at = moovAt + moov.headerLength; at >= 0 && at < end && file.readBoxHeader(at, box);
         at = advanceOffset(at, box->size)) {
        unsigned char id[16];
        if (isBoxType(box->type, {"uuid"}) && file.readAt(at + box->headerLength, id, sizeof id) == sizeof id
            && memcmp(id, identifier, sizeof id) == 0)
            return at;
    }
    return -1;
}

} // namespace

bool UuidGpsReader::detect(const MediaFile &file) const
{
    BoxHeader box;
    return findGpsUuid(file, &box) >= 0;
}

void UuidGpsReader::read(const MediaFile &file, GpsReadResult *result) const
{
    result->lines.clear();
    BoxHeader box;
    const int64_t at = findGpsUuid(file, &box);
    if (at < 0)
        return;
    // A box that is cut off is reported, but its complete records are still read.
    const int64_t end = std::min(at + box.size, file.size());
    if (at + box.size > file.size())
        result->error = "the GPS uuid box runs past the end of the file";
    qCDebug(lcTrack, "GPS uuid box of %lld bytes", static_cast<long long>(box.size));
    for (int64_t pos = at + box.headerLength + firstRecord; pos + recordSize <= end;) {
        const std::vector<unsigned char> run = file.bytesAt(pos, std::min(recordsPerRead * recordSize, end - pos));
        if (run.size() < size_t(recordSize))
            break;
        for (size_t offset = 0; offset + recordSize <= run.size(); offset += recordSize) {
            const unsigned char *p = &run[offset];
            GpsRecord r;
            setUtcTime(&r, int64_t(be32(p)) - secondsFrom1904To1970);
            // The records carry no fix flag, so each one is taken as valid.
            r.status = 'A';
            r.speed = float(be16(p + 4) * knotsPerMph);
            // The cast to int32_t brings back the sign for south and west; 2^30 units are 90
            // degrees.
            setPositionDegrees(&r, int32_t(be32(p + 12)) * degreesPerUnit, int32_t(be32(p + 16)) * degreesPerUnit);
            appendRecordLine(&result->lines, r);
        }
        // Moves on by whole records only: after a read of 50 bytes by 40, so the partial record is
        // read again from its start. At least one record was read, so the loop always advances.
        pos += int64_t(run.size()) / recordSize * recordSize;
    }
}
