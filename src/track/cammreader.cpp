/*
 * Turns the packets of a "camm" track into record lines. detect and read choose the track in the
 * same way, by its sample entry and the first four bytes of its first sample; read then hands the
 * samples one by one to appendCammSample. One CammClock lives through the whole read, because a
 * type-5 packet takes the last time stored, even one from an earlier sample.
 */
#include "track/cammreader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "track/gpsbytes.h"
#include "track/gpsrecord.h"
#include "track/movietracks.h"
#include "track/tracklog.h"

namespace {

const int64_t maxSample = 1 << 16;
const double kmhPerMps = 3.6;
const double kmhPerKnot = 1.852;
const double pi = 3.14159265358979323846;
// The GPS epoch, 1980-01-06, in Unix seconds; leap seconds are not added.
const double gpsEpoch = 315964800;
// The two epochs lie about ten years apart, so a time more than five years before the movie's
// creation is read as counted from 1980.
const double fiveYears = 24.0 * 3600 * 365 * 5;

// Sizes of the packet types, their header included.
size_t packetSize(int type)
{
    // Indexed by type. Zero stands for an unknown type, and the caller has to stop there, since a
    // step of zero would loop for ever.
    static const size_t sizes[] = {12, 12, 16, 16, 16, 28, 60, 16};
    return type >= 0 && type < 8 ? sizes[type] : 0;
}

double leDouble(const unsigned char *p)
{
    return realFromBits<double>(le64(p));
}

// NaN and infinity fail here, and the bound keeps the later cast to int64_t in range.
bool plausibleSeconds(double seconds)
{
    return std::isfinite(seconds) && std::fabs(seconds) < 1e11;
}

} // namespace

bool appendCammSample(const unsigned char *sample, size_t size, CammClock *clock, std::string *lines)
{
    // One to three bytes left at the end cannot hold a header; they are ignored and the sample
    // still counts as whole.
    for (size_t at = 0; at + 4 <= size;) {
        const unsigned char *p = sample + at;
        const int type = le16(p + 2);
        const size_t length = packetSize(type);
        if (!length || at + length > size)
            return false;
        if (type == 6) {
            double seconds = leDouble(p + 4);
            // The camm format counts GPS-epoch seconds; some cameras write
            // Unix ones, which lie near the movie's creation.
            if (clock->creation && clock->creation - seconds > fiveYears)
                seconds += gpsEpoch;
            GpsRecord r;
            const uint32_t fix = uint32_t(le32(p + 12));
            r.status = fix >= 2 && fix <= 3 ? 'A' : 'V';
            setPositionDegrees(&r, leDouble(p + 16), leDouble(p + 24));
            const double east = leFloat(p + 44);
            const double north = leFloat(p + 48);
            // Metres per second to knots by way of km/h: 10 m/s is 36 km/h, about 19.44 knots.
            r.speed = float(std::hypot(east, north) * kmhPerMps / kmhPerKnot);
            // East comes first, so the angle runs clockwise from north; due west gives -90, which
            // becomes 270.
            double course = std::atan2(east, north) * 180.0 / pi;
            if (course < 0)
                course += 360.0;
            r.course = float(course);
            // An implausible time drops this fix and leaves the clock as it was, so later type-5
            // packets keep the earlier time.
            if (plausibleSeconds(seconds)) {
                clock->known = true;
                clock->unixSeconds = seconds;
                setUtcTime(&r, int64_t(std::floor(seconds)));
                appendRecordLine(lines, r);
            }
        } else if (type == 5 && clock->known) {
            GpsRecord r;
            r.status = 'A';
            setPositionDegrees(&r, leDouble(p + 4), leDouble(p + 12));
            setUtcTime(&r, int64_t(std::floor(clock->unixSeconds)));
            appendRecordLine(lines, r);
        }
        at += length;
    }
    return true;
}

namespace {

// The "camm" track whose first sample opens with a packet of a known type.
const MovieTrack *cammTrack(const MediaFile &file, const std::vector<MovieTrack> &tracks)
{
    return findTrackByFirstSample(
        file, tracks, [](const MovieTrack &track) { return isBoxType(track.sampleEntry, {"camm"}); }, 4,
        [](const unsigned char *p, size_t size) { return size == 4 && le16(p) == 0 && packetSize(le16(p + 2)) != 0; });
}

} // namespace

bool CammReader::detect(const MediaFile &file) const
{
    return cammTrack(file, findMovieTracks(file)) != nullptr;
}

void CammReader::read(const MediaFile &file, GpsReadResult *result) const
{
    result->lines.clear();
    const std::vector<MovieTrack> tracks = findMovieTracks(file);
    const MovieTrack *track = cammTrack(file, tracks);
    if (!track)
        return;
    const std::vector<TrackSample> samples = trackSamples(file, *track, &result->error);
    qCDebug(lcTrack, "camm track with %d samples", int(samples.size()));
    CammClock clock;
    // Has to be set before the first sample: with 0 the epoch test is skipped and times are taken
    // as Unix seconds.
    clock.creation = movieCreationTime(file);
    forEachSample(file, samples, maxSample, [&](const unsigned char *sample, size_t size) {
        // An error left by trackSamples is kept, and so are the lines from the good packets of a
        // damaged sample.
        if (!appendCammSample(sample, size, &clock, &result->lines) && result->error.empty())
            result->error = "a camm packet is damaged";
        return true;
    });
}
