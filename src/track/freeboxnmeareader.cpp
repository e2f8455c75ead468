/*
 * Finds the GPS log nested in a "free" box and turns it into record lines. detect and read share
 * findLogBoxes, so they accept the same files; read then takes the bytes of both logs and passes
 * them together to appendTimedNmeaLog. A box that runs past the end of the file is still read as
 * far as it goes, with the error set beside the lines.
 */
#include "track/freeboxnmeareader.h"

#include <algorithm>

#include "track/timednmealog.h"
#include "track/tracklog.h"

namespace {

struct LogBoxes {
    // -1 stands for a child that was not found; payload turns it into an empty log.
    int64_t gpsAt = -1, accelAt = -1;
    BoxHeader gps, accel;
    // The end of the "free" box within the file.
    int64_t end = 0;
    bool cutShort = false;
};

// The first "free" box of the file level whose first child is one of the
// family's, with its "gps " and "3gf " children.
bool findLogBoxes(const MediaFile &file, LogBoxes *logs)
{
    BoxHeader box;
    for (int64_t at = 0; at >= 0 && at < file.size() && file.readBoxHeader(at, &box);
         at = advanceOffset(at, box.size)) {
        if (!isBoxType(box.type, {"free"}))
            continue;
        const int64_t begin = at + box.headerLength;
        const int64_t end = std::min(at + box.size, file.size());
        // A "free" box is often plain padding, so the type of its first child has to vouch for the
        // content before the box is searched.
        BoxHeader first;
        if (!file.readBoxHeader(begin, &first)
            || !isBoxType(first.type, {"cprt", "sttm", "ptnm", "ptrh", "thum", "gps ", "3gf "}))
            continue;
        *logs = LogBoxes();
        logs->gpsAt = file.findBox(begin, end, "gps ", &logs->gps);
        logs->accelAt = file.findBox(begin, end, "3gf ", &logs->accel);
        logs->end = end;
        logs->cutShort = at + box.size > file.size();
        // Only the NMEA log is required. Without it the search goes on, and the next candidate
        // resets logs, so accelerometer data from this box is not paired with another's log.
        if (logs->gpsAt >= 0)
            return true;
    }
    return false;
}

// A child's bytes, never past its parent's end.
std::vector<unsigned char> payload(const MediaFile &file, int64_t at, const BoxHeader &box, int64_t end)
{
    if (at < 0)
        return std::vector<unsigned char>();
    const int64_t begin = at + box.headerLength;
    // With a parent ending at 1000, a child at 900 of size 300 with an 8-byte header gives 92
    // bytes from 908 on.
    return file.bytesAt(begin, std::min(at + box.size, end) - begin);
}

} // namespace

bool FreeBoxNmeaReader::detect(const MediaFile &file) const
{
    LogBoxes logs;
    return findLogBoxes(file, &logs);
}

void FreeBoxNmeaReader::read(const MediaFile &file, GpsReadResult *result) const
{
    result->lines.clear();
    LogBoxes logs;
    if (!findLogBoxes(file, &logs))
        return;
    const std::vector<unsigned char> gps = payload(file, logs.gpsAt, logs.gps, logs.end);
    const std::vector<unsigned char> accel = payload(file, logs.accelAt, logs.accel, logs.end);
    qCDebug(lcTrack, "free box: gps log of %zu bytes, 3gf log of %zu bytes", gps.size(), accel.size());
    appendTimedNmeaLog(reinterpret_cast<const char *>(gps.data()), gps.size(), accel.data(), accel.size(),
                       &result->lines);
    if (logs.cutShort)
        result->error = "the free box of the GPS log runs past the end of the file";
}
