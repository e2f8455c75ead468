/*
 * Reads a file by position and walks the boxes in it. Everything goes through readAt, which
 * refuses positions outside the size taken once at opening; bytesAt and readSpans also cut lengths
 * to that size before they allocate. The box functions build on readBoxHeader, and a walk moves on
 * with advanceOffset, whose -1 ends it.
 */
#include "track/mediafile.h"

#include <algorithm>
#include <cstring>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "track/gpsbytes.h"

MediaFile::MediaFile(const char *path)
    : m_path(path)
{
    m_file = fopen(path, "rb");
    if (!m_file)
        return;
    fseek(m_file, 0, SEEK_END);
    m_size = ftell(m_file);
    // ftell gives -1 on failure; with size 0 readAt then refuses every position.
    if (m_size < 0)
        m_size = 0;
}

MediaFile::~MediaFile()
{
    if (m_file)
        fclose(m_file);
}

// One positioned read per request: a seek of the stream would drop its
// buffer and cost a second system call.
size_t MediaFile::readAt(int64_t pos, void *buffer, size_t count) const
{
    if (!m_file || pos < 0 || pos >= m_size)
        return 0;
#ifdef _WIN32
    if (fseek(m_file, long(pos), SEEK_SET) != 0)
        return 0;
    return fread(buffer, 1, count, m_file);
#else
    const ssize_t got = pread(fileno(m_file), buffer, count, off_t(pos));
    // An error (-1) counts as nothing read, and a short read is passed on as it is.
    return got > 0 ? size_t(got) : 0;
#endif
}

std::vector<unsigned char> MediaFile::bytesAt(int64_t pos, int64_t count) const
{
    // A count taken from a damaged box thus allocates no more than the file has left; a negative
    // one gives an empty vector.
    const int64_t available = pos >= 0 && pos < m_size ? m_size - pos : 0;
    const int64_t wanted = count < available ? count : available;
    std::vector<unsigned char> bytes(wanted > 0 ? size_t(wanted) : 0);
    bytes.resize(readAt(pos, bytes.data(), bytes.size()));
    return bytes;
}

namespace {

const int64_t maxRunBytes = 1 << 20;
// Reading past a gap this small costs less than another system call.
const int64_t maxRunGap = 4096;

} // namespace

void MediaFile::readSpans(const std::vector<FileSpan> &spans,
                          const std::function<bool(size_t, const unsigned char *, size_t)> &visit) const
{
    // Where a span's bytes end within the file; its offset when it has none there.
    const auto endInFile = [this](const FileSpan &span) {
        if (span.offset < 0 || span.offset >= m_size || span.size <= 0)
            return span.offset;
        // Compared by subtraction, because offset + size could overflow with a huge size.
        return span.size > m_size - span.offset ? m_size : span.offset + span.size;
    };
    // Only spans that start within the file join a run, so that the sums
    // below stay far from overflowing.
    const auto inFile = [this](const FileSpan &span) { return span.offset >= 0 && span.offset <= m_size; };
    std::vector<unsigned char> run;
    size_t first = 0;
    while (first < spans.size()) {
        const int64_t start = spans[first].offset;
        int64_t end = endInFile(spans[first]);
        size_t last = first;
        // A span outside the file is never joined: it forms a run of its own and is visited with
        // null and 0 bytes. Spans at 1000 and 3000 of 500 bytes each do join, as their gap is
        // 1500, and are read as one run from 1000 to 3500.
        while (inFile(spans[first]) && last + 1 < spans.size() && inFile(spans[last + 1])) {
            const FileSpan &next = spans[last + 1];
            // The maximum keeps the run's end when the next span lies wholly inside the run.
            const int64_t nextEnd = std::max(end, endInFile(next));
            if (next.offset < start || next.offset - end > maxRunGap || nextEnd - start > maxRunBytes)
                break;
            end = nextEnd;
            ++last;
        }
        // Grown, never shrunk: filling a megabyte with zeros for each run
        // cost nearly as much as reading it.
        if (run.size() < size_t(end - start))
            run.resize(size_t(end - start));
        const int64_t read = int64_t(readAt(start, run.data(), size_t(end - start)));
        for (size_t i = first; i <= last; ++i) {
            const int64_t at = spans[i].offset - start;
            // read - at is negative when a short read ended before this span; the visitor then
            // gets null and 0.
            const int64_t got = std::min(endInFile(spans[i]) - spans[i].offset, read - at);
            if (!visit(i, got > 0 ? run.data() + at : nullptr, size_t(std::max<int64_t>(got, 0))))
                return;
        }
        first = last + 1;
    }
}

bool MediaFile::readBoxHeader(int64_t offset, BoxHeader *box) const
{
    *box = BoxHeader();
    unsigned char header[16];
    if (readAt(offset, header, 8) != 8)
        return false;
    memcpy(box->type, header + 4, 4);
    box->size = be32(header);
    // The order matters: 0 and 1 are codes, not sizes, and must be replaced before the final test
    // against the header length.
    if (box->size == 0) {
        box->size = m_size - offset;
    } else if (box->size == 1) {
        if (readAt(offset + 8, header + 8, 8) != 8)
            return false;
        const uint64_t large = be64(header + 8);
        box->headerLength = 16;
        // Capped one past maxPosition, a step advanceOffset turns into -1 from any valid offset,
        // so the walk ends there.
        box->size = large > uint64_t(maxPosition) + 1 ? maxPosition + 1 : int64_t(large);
    }
    // Ensures that a walk advances by at least 8 bytes per box and cannot stand still.
    return box->size >= box->headerLength;
}

int64_t MediaFile::findBox(int64_t begin, int64_t end, const char *type, BoxHeader *box) const
{
    int64_t offset = begin;
    while (offset >= 0 && offset < end && readBoxHeader(offset, box)) {
        // The box holds the last header read even when the search fails, so only the returned
        // offset tells whether it matches.
        if (memcmp(box->type, type, 4) == 0)
            return offset;
        offset = advanceOffset(offset, box->size);
    }
    return -1;
}

bool MediaFile::looksLikeBoxes() const
{
    BoxHeader box;
    if (!readBoxHeader(0, &box))
        return false;
    return isBoxType(box.type, {"ftyp", "moov", "mdat", "free", "skip", "wide", "pnot", "uuid"});
}

bool MediaFile::looksLikeTransportStream() const
{
    unsigned char head[197] = {};
    const size_t got = readAt(0, head, sizeof head);
    // Two sync bytes one packet apart are asked for, since a single 0x47 is too common: at 0 and
    // 188, or at 4 and 196 behind a 4-byte time code.
    if (got > 188 && head[0] == 0x47 && head[188] == 0x47)
        return true;
    return got > 196 && head[4] == 0x47 && head[196] == 0x47;
}

int64_t advanceOffset(int64_t offset, int64_t step)
{
    // Subtracting from the limit avoids the overflow that adding first could cause.
    return step > MediaFile::maxPosition - offset ? -1 : offset + step;
}

bool isBoxType(const char *type, std::initializer_list<const char *> types)
{
    for (const char *candidate : types) {
        if (memcmp(type, candidate, 4) == 0)
            return true;
    }
    return false;
}
