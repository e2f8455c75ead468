/*
 * Loads a text log from its start, either up to maxTextLogBytes or just the head used for
 * detection. A log over the limit sets the error but still yields its first part.
 */
#include "track/textlog.h"

#include <algorithm>

namespace {

// Enough for a file's header and first few fixes.
const int64_t headBytes = 16 * 1024;

std::string textAt(const MediaFile &file, int64_t count)
{
    const std::vector<unsigned char> bytes = file.bytesAt(0, count);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

std::string textLog(const MediaFile &file, std::string *error)
{
    if (file.size() > maxTextLogBytes)
        *error = "the log is too long; only its first 256 MB are read";
    return textAt(file, std::min(file.size(), maxTextLogBytes));
}

std::string textLogHead(const MediaFile &file)
{
    return textAt(file, headBytes);
}
