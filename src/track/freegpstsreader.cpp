#include "track/freegpstsreader.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "track/freegpsdialect.h"
#include "track/freegpsindexreader.h"
#include "track/gpsbytes.h"
#include "track/tracklog.h"

namespace {

const int64_t tsPacket = 188;
const uint8_t syncByte = 0x47;
const int pidCount = 8192;
// The packets a run holds: about 1 MiB of either packet size.
const int64_t packetsPerRun = 5576;
// The first GPS packet of a stream lies within its first seconds.
const int64_t detectBytes = 16 * 1024 * 1024;
// A GPS payload is a record or two; a longer one is not read further.
const size_t maxPayload = 4096;
const size_t prefixBytes = 164;
// Bytes of the record up to its course.
const size_t recordBytes = 44;
const size_t gAt = 44;

enum class Payload { None, Record, Unknown };

bool isRecordAt(const unsigned char *p, size_t size, size_t at)
{
    if (size < at + recordBytes)
        return false;
    const unsigned char *r = p + at;
    return (r[24] == 'A' || r[24] == 'V') && (r[25] == 'N' || r[25] == 'S') && (r[26] == 'E' || r[26] == 'W');
}

// A record whose position lies in an unknown cipher: 'A' at 44, the
// hemispheres at 52 and 60, each followed by three zeros.
bool isCipheredRecord(const unsigned char *p, size_t size)
{
    static const unsigned char zeros[3] = {};
    return size >= 84 && p[44] == 'A' && memcmp(p + 45, zeros, 3) == 0 && (p[52] == 'N' || p[52] == 'S')
        && memcmp(p + 53, zeros, 3) == 0 && (p[60] == 'E' || p[60] == 'W') && memcmp(p + 61, zeros, 3) == 0;
}

Payload classify(const std::vector<unsigned char> &payload, size_t *recordAt)
{
    for (size_t at : {size_t(0), prefixBytes}) {
        if (isRecordAt(payload.data(), payload.size(), at)) {
            *recordAt = at;
            return Payload::Record;
        }
    }
    return isCipheredRecord(payload.data(), payload.size()) ? Payload::Unknown : Payload::None;
}

void appendRecord(const std::vector<unsigned char> &payload, size_t at, std::string *lines)
{
    unsigned char record[64] = {};
    memcpy(record, payload.data() + at, std::min(sizeof record, payload.size() - at));
    GpsRecord r = decodeFreeGpsRecord(record);
    static const unsigned char noG[12] = {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0};
    const bool hasG = payload.size() >= at + gAt + 12 && memcmp(record + gAt, noG, sizeof noG) != 0;
    r.gx = hasG ? le32(record + gAt) : 0;
    r.gy = hasG ? le32(record + gAt + 4) : 0;
    r.gz = hasG ? le32(record + gAt + 8) : 0;
    appendRecordLine(lines, r);
}

// The payload of a PES packet of a private stream that starts in this
// transport packet payload; false for any other stream.
bool privatePesData(const unsigned char *p, size_t size, const unsigned char **data, size_t *dataSize)
{
    if (size < 6 || p[0] != 0 || p[1] != 0 || p[2] != 1)
        return false;
    size_t at = 6;
    if (p[3] == 0xbd) {
        if (size < 9 || (p[6] & 0xc0) != 0x80)
            return false;
        at = 9 + size_t(p[8]);
    } else if (p[3] != 0xbf) {
        return false;
    }
    if (at > size)
        return false;
    *data = p + at;
    *dataSize = size - at;
    return true;
}

// Walks the packets from the start up to limit, gathering the payload of
// each private stream's PES packets; calls payload() with each whole one
// (at the next start on its PID, or at the end), until it returns false.
void walkPrivatePayloads(const MediaFile &file, int64_t limit,
                         const std::function<bool(const std::vector<unsigned char> &)> &payload)
{
    unsigned char head[tsPacket + 1] = {};
    const bool plain = file.readAt(0, head, sizeof head) == sizeof head && head[0] == syncByte
        && head[tsPacket] == syncByte;
    const size_t prefix = plain ? 0 : 4;
    const size_t packet = size_t(tsPacket) + prefix;
    std::vector<int> slotOfPid(pidCount, -1);
    // Per PID that ever started a private PES packet: its payload so far,
    // and whether one is being gathered.
    std::vector<std::vector<unsigned char>> open;
    std::vector<bool> gathering;
    const int64_t end = std::min(limit, file.size());
    for (int64_t pos = 0; pos + int64_t(packet) <= end;) {
        const std::vector<unsigned char> run = file.bytesAt(pos, std::min(packetsPerRun * int64_t(packet), end - pos));
        size_t at = 0;
        bool inStep = true;
        while (at + packet <= run.size()) {
            const unsigned char *p = &run[at + prefix];
            // Out of step, the next packet is looked for byte by byte: a
            // sync byte counts when the packet after it has one too.
            const bool nextInRun = at + 2 * packet <= run.size();
            if (p[0] != syncByte || (!inStep && nextInRun && p[packet] != syncByte)) {
                inStep = false;
                ++at;
                continue;
            }
            inStep = true;
            at += packet;
            const bool start = p[1] & 0x40;
            const int pid = (p[1] & 0x1f) << 8 | p[2];
            const int control = p[3] >> 4 & 3;
            const size_t begin = control & 2 ? 5 + size_t(p[4]) : 4;
            if (!(control & 1) || begin >= size_t(tsPacket))
                continue;
            const unsigned char *data = p + begin;
            size_t size = size_t(tsPacket) - begin;
            int &slot = slotOfPid[size_t(pid)];
            if (start) {
                if (slot >= 0 && gathering[size_t(slot)]) {
                    if (!payload(open[size_t(slot)]))
                        return;
                    open[size_t(slot)].clear();
                    gathering[size_t(slot)] = false;
                }
                if (!privatePesData(data, size, &data, &size))
                    continue;
                if (slot < 0) {
                    slot = int(open.size());
                    open.emplace_back();
                    gathering.push_back(false);
                }
                gathering[size_t(slot)] = true;
            } else if (slot < 0 || !gathering[size_t(slot)]) {
                continue;
            }
            std::vector<unsigned char> &gathered = open[size_t(slot)];
            gathered.insert(gathered.end(), data, data + std::min(size, maxPayload - std::min(maxPayload, gathered.size())));
        }
        if (at == 0)
            break;
        pos += int64_t(at);
    }
    for (size_t slot = 0; slot < open.size(); ++slot) {
        if (gathering[slot] && !payload(open[slot]))
            return;
    }
}

} // namespace

bool FreeGpsTsReader::detect(const MediaFile &file) const
{
    if (!file.looksLikeTransportStream())
        return false;
    bool found = false;
    walkPrivatePayloads(file, detectBytes, [&](const std::vector<unsigned char> &payload) {
        size_t at = 0;
        found = classify(payload, &at) != Payload::None;
        return !found;
    });
    qCDebug(lcTrack, "transport stream %s freeGPS records", found ? "with" : "without");
    return found;
}

void FreeGpsTsReader::read(const MediaFile &file, GpsReadResult *result) const
{
    result->lines.clear();
    bool ciphered = false;
    walkPrivatePayloads(file, file.size(), [&](const std::vector<unsigned char> &payload) {
        size_t at = 0;
        const Payload kind = classify(payload, &at);
        if (kind == Payload::Record)
            appendRecord(payload, at, &result->lines);
        ciphered = ciphered || kind == Payload::Unknown;
        return true;
    });
    if (result->lines.empty() && ciphered)
        result->status = TrackStatus::UnknownFormat;
}
