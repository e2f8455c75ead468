#ifndef TEXTLOG_H
#define TEXTLOG_H

#include <cstddef>
#include <string>

#include "track/mediafile.h"

// Logs of text kept beside recordings: an hour at 10 Hz is a few MB, a
// card-root log of a full card some tens; anything beyond this is not read.
const int64_t maxTextLogBytes = 256 * 1024 * 1024;

// The log's text, as much of it as maxTextLogBytes allows (error says when
// that is not all of it).
std::string textLog(const MediaFile &file, std::string *error);
// Its first bytes, for telling what it holds.
std::string textLogHead(const MediaFile &file);

// Calls fn(begin, end) for each line of text, without its line end.
template<typename Fn>
void forEachLine(const std::string &text, Fn fn)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        size_t stop = end;
        if (stop > start && text[stop - 1] == '\r')
            --stop;
        fn(text.data() + start, text.data() + stop);
        start = end + 1;
    }
}

#endif
