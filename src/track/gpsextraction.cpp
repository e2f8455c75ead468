#include "track/gpsextraction.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

#include <QFile>

#include "track/cutshortdetection.h"
#include "track/mdatgpsscan.h"
#include "track/tracklog.h"
#include "track/trackvalues.h"

namespace {

// A formatted cache line longer than this cannot be read back whole.
const int maxLineLength = 255;
const int oldRecordSize = 96;
const int newRecordSize = 64;
// Positions are 32-bit in this design; a box beyond that is not walked.
const int64_t maxPosition = INT32_MAX;

uint32_t be32(const unsigned char *p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

uint16_t be16(const unsigned char *p)
{
    return uint16_t(p[0] << 8 | p[1]);
}

int32_t le32(const unsigned char *p)
{
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

float leFloat(const unsigned char *p)
{
    const int32_t bits = le32(p);
    float value;
    memcpy(&value, &bits, sizeof value);
    return value;
}

int64_t fileSizeOf(FILE *file)
{
    const long here = ftell(file);
    fseek(file, 0, SEEK_END);
    const int64_t size = ftell(file);
    fseek(file, here, SEEK_SET);
    return size;
}

// Reads up to count bytes at pos; returns how many were read. Nothing is read
// at a position outside the file. One positioned read per record: a seek of
// the stream would drop its buffer and cost a second system call.
size_t readAt(FILE *file, int64_t fileSize, int64_t pos, void *buffer, size_t count)
{
    if (pos < 0 || pos >= fileSize)
        return 0;
#ifdef _WIN32
    if (fseek(file, long(pos), SEEK_SET) != 0)
        return 0;
    return fread(buffer, 1, count, file);
#else
    const ssize_t got = pread(fileno(file), buffer, count, off_t(pos));
    return got > 0 ? size_t(got) : 0;
#endif
}

// The box's own bytes from the current position, as far as the file holds them.
std::vector<unsigned char> readBox(FILE *file, int boxSize)
{
    const int64_t start = ftell(file);
    const int64_t available = fileSizeOf(file) - start;
    const int64_t wanted = boxSize < available ? boxSize : available;
    std::vector<unsigned char> box(wanted > 0 ? size_t(wanted) : 0);
    box.resize(fread(box.data(), 1, box.size(), file));
    return box;
}

struct GpsRecord {
    int32_t hour, minute, second, year, month, day;
    char status, northSouth, eastWest;
    float lat, lng, speed, course;
    int32_t gx, gy, gz;
};

GpsRecord decodeRecord(const unsigned char *p)
{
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

// One cache line as printf's conversions write it: %c, %.Nd and %d, and
// %.Nf of a float widened to double (to_chars rounds exactly as printf does).
class LineWriter
{
public:
    void put(char c)
    {
        if (m_end < m_buffer + sizeof m_buffer)
            *m_end++ = c;
    }
    void putInt(int value, int minDigits)
    {
        unsigned magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
        if (value < 0)
            put('-');
        char digits[10];
        int count = 0;
        do {
            digits[count++] = char('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude);
        for (int i = count; i < minDigits; ++i)
            put('0');
        while (count)
            put(digits[--count]);
    }
    void putFixed(float value, int decimals)
    {
        const std::to_chars_result result
            = std::to_chars(m_end, m_buffer + sizeof m_buffer, double(value), std::chars_format::fixed, decimals);
        m_end = result.ec == std::errc() ? result.ptr : m_buffer + sizeof m_buffer;
    }
    // The line fits the reader's line length.
    bool fits() const { return length() <= size_t(maxLineLength); }
    const char *text() const { return m_buffer; }
    size_t length() const { return size_t(m_end - m_buffer); }

private:
    char m_buffer[maxLineLength + 1];
    char *m_end = m_buffer;
};

// Year rule, zero-coordinate rule, then one line. A position no map can
// show (non-finite, beyond 90 or 180 degrees) is void like a zero one, and
// values out of their range read 0, so no line ever holds nan or inf. A
// record whose line would not fit the reader's line length gives no line.
void appendRecordLine(std::string *lines, GpsRecord r)
{
    if (r.year > 1000)
        r.year %= 1000;
    const bool plausible = isPlausiblePosition(degreesFromRaw(r.lat), degreesFromRaw(r.lng));
    if (!plausible || (r.status != 'V' && (r.lat == 0.0f || r.lng == 0.0f))) {
        r.status = 'V';
        r.lat = 0.0f;
        r.lng = 0.0f;
    }
    r.speed = plausibleSpeed(r.speed);
    r.course = plausibleCourse(r.course);
    r.gx = plausibleGCount(r.gx);
    r.gy = plausibleGCount(r.gy);
    r.gz = plausibleGCount(r.gz);
    // The bytes of "%c20%.2d%.2d%.2d%.2d%.2d%.2d,%f,%c,%f,%c,%.2f,%.2f,%d,%d,%d\n",
    // without printf's format parsing, which cost a third of a model's build.
    LineWriter line;
    line.put(r.status);
    line.put('2');
    line.put('0');
    for (int field : {r.year, r.month, r.day, r.hour, r.minute, r.second})
        line.putInt(field, 2);
    line.put(',');
    line.putFixed(r.lat, 6);
    line.put(',');
    line.put(r.northSouth);
    line.put(',');
    line.putFixed(r.lng, 6);
    line.put(',');
    line.put(r.eastWest);
    line.put(',');
    line.putFixed(r.speed, 2);
    line.put(',');
    line.putFixed(r.course, 2);
    for (int g : {r.gx, r.gy, r.gz}) {
        line.put(',');
        line.putInt(g, 1);
    }
    line.put('\n');
    if (!line.fits())
        return;
    lines->append(line.text(), line.length());
}

bool isOneOf(const char *type, std::initializer_list<const char *> types)
{
    for (const char *candidate : types) {
        if (memcmp(type, candidate, 4) == 0)
            return true;
    }
    return false;
}

// One box header at offset. Size 0 runs to the end of the file; size 1 has
// a 64-bit size after the type, making the header 16 bytes long. A header
// that cannot be read, or a size smaller than its header, makes no box.
struct BoxHeader {
    char type[5] = {};
    int64_t size = 0;
    int64_t headerLength = 8;
};

bool readBoxHeader(FILE *file, int64_t fileSize, int64_t offset, BoxHeader *box)
{
    *box = BoxHeader();
    unsigned char header[16];
    if (readAt(file, fileSize, offset, header, 8) != 8)
        return false;
    memcpy(box->type, header + 4, 4);
    box->size = be32(header);
    if (box->size == 0) {
        box->size = fileSize - offset;
    } else if (box->size == 1) {
        if (readAt(file, fileSize, offset + 8, header + 8, 8) != 8)
            return false;
        const uint64_t large = uint64_t(be32(header + 8)) << 32 | be32(header + 12);
        box->headerLength = 16;
        box->size = large > uint64_t(maxPosition) + 1 ? maxPosition + 1 : int64_t(large);
    }
    return box->size >= box->headerLength;
}

// The next offset, or -1 when the step would leave the 32-bit file range.
int64_t advance(int64_t offset, int64_t step)
{
    return step > maxPosition - offset ? -1 : offset + step;
}

// The readers take the box from its start with the short header's layout.
bool canRead(const BoxHeader &box)
{
    return box.headerLength == 8 && box.size <= maxPosition;
}

FILE *openVideo(const char *videoPath, int64_t *fileSize)
{
    FILE *video = fopen(videoPath, "rb");
    if (!video)
        return nullptr;
    fseek(video, 0, SEEK_END);
    *fileSize = ftell(video);
    qCDebug(lcTrack, "Filesize:%ld", long(*fileSize));
    return video;
}

} // namespace

GpsLogStatus readGpsLog(const char *videoPath, int fileKind, std::string *lines)
{
    lines->clear();
    GpsLogStatus status = GpsLogMissing;
    switch (fileKind) {
    case FileKindMov:
        status = walkMovBoxes(videoPath, lines);
        break;
    case FileKindMp4:
        status = walkMp4Boxes(videoPath, lines);
        break;
    default:
        return GpsLogMissing;
    }
    // Without its index a recording's GPS blocks are found in its media data.
    if (status == GpsLogMissing) {
        QFile video(QFile::decodeName(videoPath));
        CutShortLayout layout;
        if (video.open(QIODevice::ReadOnly) && detectCutShort(&video, &layout))
            status = readCutShortGpsLog(&video, layout, lines);
    }
    return status;
}

bool appendGpsBlockRecord(const unsigned char *block, size_t size, std::string *lines)
{
    const size_t oldEnd = 16 + oldRecordSize;
    const size_t newEnd = 16 + newRecordSize;
    if (size >= oldEnd && (block[72] == 'V' || block[72] == 'A')) {
        appendRecordLine(lines, decodeRecord(block + 48));
        return true;
    }
    if (size >= newEnd && (block[40] == 'V' || block[40] == 'A')) {
        appendRecordLine(lines, decodeRecord(block + 16));
        return true;
    }
    return false;
}

bool writeTrackCache(const char *cachePath, const std::string &lines)
{
    FILE *cache = fopen(cachePath, "w+");
    if (!cache)
        return false;
    const bool written = fwrite(lines.data(), 1, lines.size(), cache) == lines.size();
    return fclose(cache) == 0 && written;
}

bool extractGpsTrack(const char *videoPath, const char *cachePath, int fileKind)
{
    std::string lines;
    return readGpsLog(videoPath, fileKind, &lines) == GpsLogFound && writeTrackCache(cachePath, lines);
}

GpsLogStatus walkMp4Boxes(const char *videoPath, std::string *lines)
{
    int64_t fileSize = 0;
    FILE *video = openVideo(videoPath, &fileSize);
    if (!video)
        return GpsLogUnreadable;
    GpsLogStatus status = GpsLogMissing;
    int64_t offset = 0;
    BoxHeader box;
    while (offset >= 0 && uint64_t(offset) < uint64_t(fileSize)
           && readBoxHeader(video, fileSize, offset, &box)) {
        qCDebug(lcTrack, "atom '%s'", box.type);
        int64_t step = 0;
        if (isOneOf(box.type, {"ftyp", "frea", "mdat", "mvhd", "trak", "udta", "skip"})) {
            step = box.size;
        } else if (isOneOf(box.type, {"moov"})) {
            qCDebug(lcTrack, "=======did find 'moov', offset 8 byte to find 'mvhd'=======");
            step = box.headerLength;
        } else if (isOneOf(box.type, {"gps "}) && canRead(box)) {
            qCDebug(lcTrack, "gps buffer size is %d", int(box.size));
            fseek(video, long(offset), SEEK_SET);
            readGpsIndexBox(video, int(box.size), lines);
            status = GpsLogFound;
            break;
        } else {
            break;
        }
        offset = advance(offset, step);
        qCDebug(lcTrack, "%s size is %d total %d", box.type, int(box.size), int(offset));
    }
    fclose(video);
    return status;
}

GpsLogStatus walkMovBoxes(const char *videoPath, std::string *lines)
{
    int64_t fileSize = 0;
    FILE *video = openVideo(videoPath, &fileSize);
    if (!video)
        return GpsLogUnreadable;

    int64_t trakContents[2] = {-1, -1};
    int trakCount = 0;
    int64_t offset = 0;
    BoxHeader box;
    while (offset >= 0 && uint64_t(offset) < uint64_t(fileSize)
           && readBoxHeader(video, fileSize, offset, &box)) {
        qCDebug(lcTrack, "atom is '%s'", box.type);
        int64_t step = 0;
        if (isOneOf(box.type, {"ftyp", "frea", "mdat", "mvhd", "udta", "tkhd", "skip"})) {
            step = box.size;
        } else if (isOneOf(box.type, {"moov"})) {
            step = box.headerLength;
        } else if (isOneOf(box.type, {"trak"})) {
            trakContents[trakCount++] = offset + box.headerLength;
            if (trakCount == 2)
                break;
            step = box.size;
        } else {
            break;
        }
        offset = advance(offset, step);
    }

    GpsLogStatus status = GpsLogMissing;
    int gpsOffset = 0;
    for (int64_t trakStart : trakContents) {
        offset = trakStart;
        while (offset >= 0 && uint64_t(offset) < uint64_t(fileSize)
               && readBoxHeader(video, fileSize, offset, &box)) {
            int64_t step = 0;
            if (isOneOf(box.type, {"mdhd", "stts", "hdlr", "dinf", "smhd", "stsc", "stsz"})) {
                step = box.size;
            } else if (isOneOf(box.type, {"mdia", "minf", "stbl"})) {
                step = box.headerLength;
            } else if (isOneOf(box.type, {"tkhd"}) && canRead(box)) {
                fseek(video, long(offset), SEEK_SET);
                if (isVideoTrackHeader(video, int(box.size)))
                    break;
                step = box.size;
            } else if (isOneOf(box.type, {"stsd"}) && canRead(box)) {
                fseek(video, long(offset), SEEK_SET);
                gpsOffset = gpsOffsetFromSoundDescription(video, int(box.size));
                step = box.size;
            } else if (isOneOf(box.type, {"stco"}) && canRead(box)) {
                fseek(video, long(offset), SEEK_SET);
                readGpsChunksByChunkOffsets(video, int(box.size), gpsOffset, lines);
                status = GpsLogFound;
                break;
            } else {
                break;
            }
            offset = advance(offset, step);
        }
    }
    fclose(video);
    return status;
}

void readGpsIndexBox(FILE *video, int boxSize, std::string *lines)
{
    lines->clear();
    const int64_t fileSize = fileSizeOf(video);
    const std::vector<unsigned char> box = readBox(video, boxSize);
    const int version = box.size() >= 12 ? int(be32(&box[8])) : 0;
    const int count = box.size() >= 16 ? int(be32(&box[12])) : 0;
    qCDebug(lcTrack, "version is %d(%x), gps count is %d", version, unsigned(version), count);

    // Only entries that lie wholly inside the bytes of the box are used.
    const int64_t entriesInBox = box.size() >= 16 ? int64_t(box.size() - 16) / 8 : 0;
    bool newForm = false;
    for (int64_t i = 0; i < count && i < entriesInBox; ++i) {
        const int64_t recordPos = int64_t(be32(&box[size_t(16 + 8 * i)])) + 16;
        if (!newForm) {
            unsigned char old[oldRecordSize] = {};
            const size_t got = readAt(video, fileSize, recordPos, old, sizeof old);
            if (old[56] == 'V' || old[56] == 'A') {
                const GpsRecord record = decodeRecord(old + 32);
                // A record cut short by the end of the file is not trusted.
                if (got == sizeof old)
                    appendRecordLine(lines, record);
                continue;
            }
            newForm = true;
        }
        unsigned char record[newRecordSize] = {};
        if (readAt(video, fileSize, recordPos, record, sizeof record) != sizeof record)
            continue;
        const GpsRecord decoded = decodeRecord(record);
        if (decoded.status == 'V' || decoded.status == 'A')
            appendRecordLine(lines, decoded);
    }
    qCDebug(lcTrack, "is %s gps info", newForm ? "new" : "old");
}

bool isVideoTrackHeader(FILE *video, int boxSize)
{
    const std::vector<unsigned char> box = readBox(video, boxSize);
    int width = 0;
    int height = 0;
    // The words are counted back from the box's end, even when a box too
    // short for a track header puts them over its own header.
    if (boxSize >= 10 && box.size() == size_t(boxSize)) {
        width = int32_t(be32(&box[box.size() - 10]));
        height = int32_t(be32(&box[box.size() - 6]));
    }
    qCDebug(lcTrack, "frameWidth %d, frameHeight %d", width, height);
    return width > 0 && height > 0;
}

int gpsOffsetFromSoundDescription(FILE *video, int boxSize)
{
    const std::vector<unsigned char> box = readBox(video, boxSize);
    int channels = 0;
    int bits = 0;
    int rate = 0;
    // As in the track header test: counted back from the box's end.
    if (boxSize >= 12 && box.size() == size_t(boxSize)) {
        channels = be16(&box[box.size() - 12]);
        bits = be16(&box[box.size() - 10]);
        rate = be16(&box[box.size() - 4]);
    }
    // 16-bit fields can multiply past 32 bits; such a distance lies beyond
    // any file this design reads, so it saturates.
    const int64_t offset = int64_t(channels) * bits * rate / 8000 * 1024;
    const int gpsOffset = offset > maxPosition ? int(maxPosition) : int(offset);
    qCDebug(lcTrack, "channelNo %d, sampleBit %d, sampleRate %d, gpsOffset %d", channels, bits, rate, gpsOffset);
    return gpsOffset;
}

void readGpsChunksByChunkOffsets(FILE *video, int boxSize, int gpsOffset, std::string *lines)
{
    lines->clear();
    const int64_t fileSize = fileSizeOf(video);
    const std::vector<unsigned char> box = readBox(video, boxSize);
    const int count = box.size() >= 16 ? int(be32(&box[12])) : 0;
    const int64_t entriesInBox = box.size() >= 16 ? int64_t(box.size() - 16) / 4 : 0;

    int64_t offset = gpsOffset;
    for (int64_t i = 0; i < count && i < entriesInBox; ++i) {
        const int64_t chunk = be32(&box[size_t(16 + 4 * i)]);
        char tag[12] = {};
        readAt(video, fileSize, chunk + offset + 4, tag, sizeof tag);
        if (memcmp(tag, "freeGPS", 7) != 0) {
            qCDebug(lcTrack, "did not find freeGPS pos, will double gpsoffset");
            // Past the end of the file every distance reads nothing alike.
            if (offset <= fileSize)
                offset *= 2;
        }
        unsigned char buffer[oldRecordSize] = {};
        if (readAt(video, fileSize, chunk + offset + 16, buffer, sizeof buffer) != sizeof buffer)
            continue;
        const GpsRecord record = decodeRecord(buffer + 32);
        if (record.year < 1 || record.year >= 3000 || record.month < 1 || record.month > 12)
            continue;
        appendRecordLine(lines, record);
    }
}
