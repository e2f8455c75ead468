#ifndef MEDIAFILE_H
#define MEDIAFILE_H

#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

// One box header. Size 0 runs to the end of the file; size 1 has a 64-bit
// size after the type, making the header 16 bytes long.
struct BoxHeader {
    char type[5] = {};
    int64_t size = 0;
    int64_t headerLength = 8;
};

// A stretch of the file's bytes.
struct FileSpan {
    int64_t offset = 0;
    int64_t size = 0;
};

// A recording opened for the GPS readers: positioned reads that never reach
// outside the file, and the box structure of ISO base media and QuickTime
// files. Positions are 32-bit in the box walks of this design; a box beyond
// that is not walked.
class MediaFile
{
public:
    static const int64_t maxPosition = INT32_MAX;

    // path in the local 8-bit encoding.
    explicit MediaFile(const char *path);
    ~MediaFile();
    MediaFile(const MediaFile &) = delete;
    MediaFile &operator=(const MediaFile &) = delete;

    bool isOpen() const { return m_file != nullptr; }
    const std::string &path() const { return m_path; }
    int64_t size() const { return m_size; }

    // Reads up to count bytes at pos; returns how many were read. Nothing is
    // read at a position outside the file.
    size_t readAt(int64_t pos, void *buffer, size_t count) const;
    // The bytes at pos, as many of count as the file holds.
    std::vector<unsigned char> bytesAt(int64_t pos, int64_t count) const;
    // Calls visit(i, bytes, got) for each span in order, got being what the
    // file holds of span i (fewer bytes at its end, none outside it). Spans
    // in file order with small gaps between them are read in one run of at
    // most a MiB: a log of thousands of blocks costs a read per run, not
    // one per block. A span is read whole: its size is the caller's to
    // bound. Stops when visit returns false.
    void readSpans(const std::vector<FileSpan> &spans,
                   const std::function<bool(size_t i, const unsigned char *bytes, size_t got)> &visit) const;

    // The header at offset; false when it cannot be read or its size is
    // smaller than the header itself.
    bool readBoxHeader(int64_t offset, BoxHeader *box) const;
    // The first box of the given type among the boxes from begin to end
    // (children of one parent); its offset, or -1.
    int64_t findBox(int64_t begin, int64_t end, const char *type, BoxHeader *box) const;
    // The file starts like an ISO base media or QuickTime file.
    bool looksLikeBoxes() const;
    // The file starts like an MPEG transport stream (188-byte packets, or
    // 192-byte ones with a time code before each).
    bool looksLikeTransportStream() const;

private:
    std::string m_path;
    FILE *m_file = nullptr;
    int64_t m_size = 0;
};

// The next offset, or -1 when the step would leave the 32-bit file range.
int64_t advanceOffset(int64_t offset, int64_t step);

// The box type is one of the given ones.
bool isBoxType(const char *type, std::initializer_list<const char *> types);

#endif
