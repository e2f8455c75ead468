#ifndef SUBTITLECUE_H
#define SUBTITLECUE_H

#include <string>

// The fix text of one subtitle cue, wherever the cue is kept (a "tx3g"
// track, an .srt file beside the clip).
enum class CueForm {
    None,
    // RMC sentences; one brand's cues read
    // "gsensori,<range>,<sens>,X,Y,Z;GNRMC,...;CAR,..." without "$", where
    // X, Y and Z are counts of which <sens> make one g.
    Nmea,
    // "A,DDMMYY,hhmmss.sss,ddmm.mmmm,N,dddmm.mmmm,E,<km/h>,<altitude>M,X,Y,Z;"
    // with X, Y and Z in m/s^2.
    CommaText
};

CueForm cueFormOf(const char *begin, const char *end);

// Appends a track cache line per fix the cue holds.
void appendCueFixes(const char *begin, const char *end, std::string *lines);

#endif
