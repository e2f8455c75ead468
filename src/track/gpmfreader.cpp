/*
 * Decodes GPMF telemetry samples into track cache lines. Each sample is walked recursively as
 * nested keys: every STRM fills a Stream of its own with scale, time, fix state and raw rows, and
 * the fixes are written only once the whole sample has been walked. That delay lets a GPS stream
 * take its G from an accelerometer stream that comes later in the sample. Within a stream order
 * still matters, since the scale is applied as soon as a data key is met.
 */
#include "track/gpmfreader.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "track/gpsbytes.h"
#include "track/gpsrecord.h"
#include "track/movietracks.h"
#include "track/tracklog.h"

namespace {

// Telemetry samples are a few KiB a second.
const int64_t maxSample = 1 << 20;
const double standardGravity = 9.80665;
const double kmhPerMps = 3.6;
const double kmhPerKnot = 1.852;
const int64_t secondsFrom1970To2000 = 946684800;

// A key header with a pointer into the sample buffer, so it is valid only as long as that buffer.
// The payload is length() bytes, without the padding that follows it.
struct Key {
    char fourcc[4];
    char type;
    size_t size;
    size_t repeat;
    const unsigned char *data;
    size_t length() const { return size * repeat; }
};

// One number of a numeric type at p.
bool numberAt(char type, const unsigned char *p, double *value)
{
    // The types here and in typeSize() must stay the same: numbers() ignores this result because a
    // non-zero width already means the type is known.
    switch (type) {
    case 'b': *value = int8_t(p[0]); return true;
    case 'B': *value = p[0]; return true;
    case 's': *value = int16_t(be16(p)); return true;
    case 'S': *value = be16(p); return true;
    case 'l': *value = int32_t(be32(p)); return true;
    case 'L': *value = be32(p); return true;
    case 'f': *value = realFromBits<float>(be32(p)); return true;
    case 'd': *value = realFromBits<double>(be64(p)); return true;
    case 'j': *value = double(int64_t(be64(p))); return true;
    case 'J': *value = double(be64(p)); return true;
    default: return false;
    }
}

size_t typeSize(char type)
{
    switch (type) {
    case 'b': case 'B': return 1;
    case 's': case 'S': return 2;
    case 'l': case 'L': case 'f': return 4;
    case 'd': case 'j': case 'J': return 8;
    // Width 0 marks a type that holds no plain numbers; callers return nothing for it, which also
    // keeps them from dividing by zero.
    default: return 0;
    }
}

// The numbers of a key, repeat × (size / type size) of them.
std::vector<double> numbers(const Key &key)
{
    std::vector<double> values;
    const size_t width = typeSize(key.type);
    if (!width)
        return values;
    values.reserve(key.length() / width);
    // Bytes left over after the last whole number are dropped.
    for (size_t at = 0; at + width <= key.length(); at += width) {
        double v = 0;
        numberAt(key.type, key.data + at, &v);
        values.push_back(v);
    }
    return values;
}

// What one stream holds; scales apply per element of a structure.
struct Stream {
    std::vector<double> scale;
    bool hasTime = false;
    int64_t unixSeconds = 0;
    // Stays -1 when the stream has no GPSF, which appendStream() takes as a fix.
    int fix = -1;
    std::vector<std::vector<double>> gps5, gps9, accl;
};

// The elements of a key's structures, each divided by its scale.
std::vector<std::vector<double>> scaled(const Key &key, const std::vector<double> &scale)
{
    std::vector<std::vector<double>> rows;
    const size_t width = typeSize(key.type);
    if (!width || key.size < width)
        return rows;
    // A GPS5 key of type 'l' and size 20 has 20 / 4 = 5 numbers a row, so a repeat of 18 gives 18
    // rows.
    const size_t perRow = key.size / width;
    const std::vector<double> all = numbers(key);
    for (size_t row = 0; (row + 1) * perRow <= all.size(); ++row) {
        std::vector<double> values(all.begin() + long(row * perRow), all.begin() + long((row + 1) * perRow));
        for (size_t i = 0; i < values.size(); ++i) {
            // The last scale serves all further elements, so a single SCAL value covers a whole
            // row. With none the values stay raw, and a scale of 0 is skipped so that no division
            // gives inf.
            const double s = scale.empty() ? 1.0 : scale[std::min(i, scale.size() - 1)];
            if (s != 0)
                values[i] /= s;
        }
        rows.push_back(values);
    }
    return rows;
}

// "yymmddhhmmss.sss" as seconds since 1970.
bool readGpsu(const Key &key, Stream *stream)
{
    const size_t length = key.length();
    if (length < 12)
        return false;
    const char *t = reinterpret_cast<const char *>(key.data);
    // Only the twelve digits up to the seconds are checked and read; a fraction after them is
    // ignored.
    for (int i = 0; i < 12; ++i) {
        if (t[i] < '0' || t[i] > '9')
            return false;
    }
    const auto two = [t](int at) { return (t[at] - '0') * 10 + (t[at + 1] - '0'); };
    const int month = two(2), day = two(4);
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    // "230615120000" gives 2023, 6 and 15 for the date and 12 * 3600 for the time, all added up in
    // UTC seconds.
    stream->unixSeconds = daysFromCivil(2000 + two(0), month, day) * 86400 + two(6) * 3600 + two(8) * 60 + two(10);
    stream->hasTime = true;
    return true;
}

// Spreads the accelerometer rows evenly over the fixes of the sample: with 200 rows and 18 fixes,
// fix 9 takes row 9 * 200 / 18 = 100. Without rows, or with fewer than three axes, the record's G
// is left as it was.
void gRecord(const std::vector<std::vector<double>> &accl, size_t index, size_t count, GpsRecord *r)
{
    if (accl.empty() || count == 0)
        return;
    const std::vector<double> &a = accl[std::min(accl.size() - 1, index * accl.size() / count)];
    if (a.size() < 3)
        return;
    const auto counts = [](double mps2) {
        // 256 counts are 1 g, so 9.80665 m/s² gives 256. Values too large for an int, or not
        // finite, read 0, as converting them would be undefined.
        const double c = std::round(mps2 / standardGravity * 256.0);
        return std::isfinite(c) && std::fabs(c) < 1e9 ? int(c) : 0;
    };
    r->gx = counts(a[0]);
    r->gy = counts(a[1]);
    r->gz = counts(a[2]);
}

// The record wants knots: 10 m/s is 36 km/h, or about 19.44 knots. These streams carry no course,
// so it is 0.
void fixRecord(double lat, double lng, double speedMps, bool fix, GpsRecord *r)
{
    r->status = fix ? 'A' : 'V';
    setPositionDegrees(r, lat, lng);
    r->speed = float(speedMps * kmhPerMps / kmhPerKnot);
    r->course = 0.0f;
}

// The fixes of a stream, with the G of the sample's accelerometer stream.
void appendStream(const Stream &s, const std::vector<std::vector<double>> &accl, std::string *lines)
{
    // Without a valid GPSU there is no time to give these fixes, so the whole GPS5 block is left
    // out.
    for (size_t i = 0; i < s.gps5.size() && s.hasTime; ++i) {
        const std::vector<double> &g = s.gps5[i];
        if (g.size() < 4)
            continue;
        GpsRecord r;
        // The cache's times are whole seconds: every fix of a sample takes its GPSU time.
        setUtcTime(&r, s.unixSeconds);
        // Element 3 is the 2D speed. Only GPSF 0 and 1 void the fix.
        fixRecord(g[0], g[1], g[3], s.fix != 0 && s.fix != 1, &r);
        gRecord(accl, i, s.gps5.size(), &r);
        appendRecordLine(lines, r);
    }
    for (size_t i = 0; i < s.gps9.size(); ++i) {
        const std::vector<double> &g = s.gps9[i];
        // Days and seconds are bounded before they are cast to int64_t, since casting NaN or a
        // huge double is undefined.
        if (g.size() < 9 || !std::isfinite(g[5]) || !std::isfinite(g[6]) || std::fabs(g[5]) > 1e6
            || std::fabs(g[6]) > 1e6)
            continue;
        GpsRecord r;
        // Day 8566 with 0 seconds gives 946684800 + 740102400 = 1686787200, midnight of
        // 2023-06-15.
        setUtcTime(&r, secondsFrom1970To2000 + int64_t(g[5]) * 86400 + int64_t(std::floor(g[6])));
        fixRecord(g[0], g[1], g[3], g[8] >= 2, &r);
        gRecord(accl, i, s.gps9.size(), &r);
        appendRecordLine(lines, r);
    }
}

// Walks the keys of [p, end) into stream, and the streams nested in it
// into streams. False at a key that overruns its container.
bool walk(const unsigned char *p, const unsigned char *end, Stream *stream, std::vector<Stream> *streams, int depth)
{
    // A rest too short for an 8-byte header ends the container without an error.
    while (end - p >= 8) {
        Key key;
        memcpy(key.fourcc, p, 4);
        key.type = char(p[4]);
        key.size = p[5];
        key.repeat = be16(p + 6);
        key.data = p + 8;
        // A zero FourCC is taken as filler after the last key.
        if (memcmp(key.fourcc, "\0\0\0\0", 4) == 0)
            return true;
        // Rounds up to the next multiple of 4: a payload of 5 bytes takes 8, one of 8 stays 8.
        const size_t padded = (key.length() + 3) & ~size_t(3);
        if (size_t(end - key.data) < key.length())
            return false;
        if (key.type == 0) {
            // Bounds the recursion, so that nested headers in a damaged sample cannot exhaust the
            // stack.
            if (depth > 4)
                return false;
            if (memcmp(key.fourcc, "STRM", 4) == 0) {
                Stream inner;
                const bool ok = walk(key.data, key.data + key.length(), &inner, streams, depth + 1);
                // Pushed before the result is checked, so the fixes read ahead of the damage are
                // kept.
                streams->push_back(inner);
                if (!ok)
                    return false;
            } else if (!walk(key.data, key.data + key.length(), stream, streams, depth + 1)) {
                // Any other container, such as DEVC, opens no stream: its keys go into the one
                // around it.
                return false;
            }
        } else if (memcmp(key.fourcc, "SCAL", 4) == 0) {
            // Replaces the scale for the data keys that follow; rows already read keep the scale
            // they were divided by.
            stream->scale = numbers(key);
        } else if (memcmp(key.fourcc, "GPSU", 4) == 0) {
            readGpsu(key, stream);
        } else if (memcmp(key.fourcc, "GPSF", 4) == 0) {
            const std::vector<double> fix = numbers(key);
            if (!fix.empty())
                stream->fix = int(fix[0]);
        } else if (memcmp(key.fourcc, "GPS5", 4) == 0) {
            stream->gps5 = scaled(key, stream->scale);
        } else if (memcmp(key.fourcc, "GPS9", 4) == 0) {
            // A structure of the published type lllllllSS (32 bytes).
            std::vector<std::vector<double>> rows;
            // Rows are key.size apart, so a longer structure still gives its first 32 bytes. The
            // mixed types are why scaled() cannot be used here.
            for (size_t row = 0; row < key.repeat && key.size >= 32; ++row) {
                const unsigned char *q = key.data + row * key.size;
                std::vector<double> v;
                for (int i = 0; i < 7; ++i)
                    v.push_back(int32_t(be32(q + 4 * i)));
                v.push_back(be16(q + 28));
                v.push_back(be16(q + 30));
                for (size_t i = 0; i < v.size(); ++i) {
                    const double s = stream->scale.empty() ? 1.0 : stream->scale[std::min(i, stream->scale.size() - 1)];
                    if (s != 0)
                        v[i] /= s;
                }
                rows.push_back(v);
            }
            stream->gps9 = rows;
        } else if (memcmp(key.fourcc, "ACCL", 4) == 0) {
            stream->accl = scaled(key, stream->scale);
        }
        // The last key may lack its padding; its payload was whole, so this is no damage.
        if (size_t(end - key.data) < padded)
            return true;
        p = key.data + padded;
    }
    return true;
}

bool startsGpmf(const unsigned char *sample, size_t size)
{
    return size >= 8 && memcmp(sample, "DEVC", 4) == 0 && sample[4] == 0;
}

} // namespace

// The test's answer is compared with the flag, so one search serves both kinds of gpmd track.
const MovieTrack *gpmdTrack(const MediaFile &file, const std::vector<MovieTrack> &tracks, bool gpmf)
{
    return findTrackByFirstSample(
        file, tracks, [](const MovieTrack &track) { return isBoxType(track.sampleEntry, {"gpmd"}); }, 8,
        [gpmf](const unsigned char *sample, size_t size) { return startsGpmf(sample, size) == gpmf; });
}

bool appendGpmfSample(const unsigned char *sample, size_t size, std::string *lines)
{
    std::vector<Stream> streams;
    Stream outer;
    const bool ok = walk(sample, sample + size, &outer, &streams, 0);
    // Keys outside any STRM count as one more stream. It has to be added before the pointer below
    // is taken, as push_back may move the elements.
    streams.push_back(outer);
    const std::vector<std::vector<double>> *accl = nullptr;
    for (const Stream &s : streams) {
        if (!accl && !s.accl.empty())
            accl = &s.accl;
    }
    // A stream's own accelerometer rows come first, then the first ones found in the sample. This
    // runs after a failed walk too.
    for (const Stream &s : streams)
        appendStream(s, s.accl.empty() && accl ? *accl : s.accl, lines);
    return ok;
}

bool GpmfReader::detect(const MediaFile &file) const
{
    return gpmdTrack(file, findMovieTracks(file), true) != nullptr;
}

void GpmfReader::read(const MediaFile &file, GpsReadResult *result) const
{
    result->lines.clear();
    const std::vector<MovieTrack> tracks = findMovieTracks(file);
    const MovieTrack *track = gpmdTrack(file, tracks, true);
    if (!track)
        return;
    const std::vector<TrackSample> samples = trackSamples(file, *track, &result->error);
    qCDebug(lcTrack, "GPMF track with %d samples", int(samples.size()));
    forEachSample(file, samples, maxSample, [&](const unsigned char *sample, size_t size) {
        // The first error stays, whether from listing the samples or from an earlier damaged one.
        if (!appendGpmfSample(sample, size, &result->lines) && result->error.empty())
            result->error = "a GPMF sample is damaged";
        return true;
    });
}
