/*
 * Turns the fixed-size records of a file-level GPS box into track cache lines. The box is read in
 * large runs, and each record's time is an offset added to the movie's creation time. A zero
 * record ends the log; a box cut off by the end of the file still gives its whole records, with an
 * error.
 */
#include "track/gpsboxreader.h"

#include <algorithm>

#include "track/gpsbytes.h"
#include "track/gpsrecord.h"
#include "track/movietracks.h"
#include "track/tracklog.h"

namespace {

const int64_t recordSize = 36;
// Records are read in runs of this many.
const int64_t recordsPerRead = 4096;
// Metres per hour divided by this are knots: 92600 gives 50.
const double metresPerNauticalMile = 1852.0;

bool isZero(const unsigned char *p, int64_t count)
{
    return std::all_of(p, p + count, [](unsigned char c) { return c == 0; });
}

} // namespace

bool GpsBoxReader::detect(const MediaFile &file) const
{
    BoxHeader box;
    return file.findBox(0, file.size(), "GPS ", &box) >= 0;
}

void GpsBoxReader::read(const MediaFile &file, GpsReadResult *result) const
{
    result->lines.clear();
    BoxHeader box;
    const int64_t at = file.findBox(0, file.size(), "GPS ", &box);
    if (at < 0)
        return;
    const int64_t start = movieCreationTime(file);
    const int64_t end = std::min(at + box.size, file.size());
    qCDebug(lcTrack, "GPS box of %lld bytes, created at %lld", static_cast<long long>(box.size),
            static_cast<long long>(start));
    for (int64_t pos = at + box.headerLength; pos + recordSize <= end;) {
        const std::vector<unsigned char> run = file.bytesAt(pos, std::min(recordsPerRead * recordSize, end - pos));
        if (run.size() < size_t(recordSize))
            break;
        for (size_t offset = 0; offset + recordSize <= run.size(); offset += recordSize) {
            const unsigned char *p = &run[offset];
            // Leaves the function, so a log that reached its end record reports no overrun.
            if (isZero(p, recordSize))
                return;
            GpsRecord r;
            setUtcTime(&r, start + uint32_t(le32(p + 8)));
            r.status = 'A';
            r.speed = float(uint32_t(le32(p + 12)) / metresPerNauticalMile);
            r.northSouth = char(p[16]);
            // 4807038 becomes 4807.038, which is 48 degrees and 7.038 minutes.
            r.lat = uint32_t(le32(p + 17)) / 1000.0;
            r.eastWest = char(p[21]);
            r.lng = uint32_t(le32(p + 22)) / 1000.0;
            appendRecordLine(&result->lines, r);
        }
        // Advances by whole records only, so a short read of 100 bytes moves on by 72.
        pos += int64_t(run.size()) / recordSize * recordSize;
    }
    if (at + box.size > file.size())
        result->error = "the GPS box runs past the end of the file";
}
