/*
 * Converts sample times between the 14-digit form, a TrackTime and ISO 8601 text. Everything is
 * done on fixed-width digit fields, without a date-time object or a locale.
 */
#include "track/tracktime.h"

#include <QDate>
#include <QTime>

namespace {

// The caller has checked that all count characters are digits.
int digits(const char *text, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

// Fills the field from its last digit backwards, so short values get leading zeros: 7 in two
// places gives "07".
char *writeDigits(char *out, int value, int count)
{
    for (int i = count - 1; i >= 0; --i, value /= 10)
        out[i] = char('0' + value % 10);
    return out + count;
}

} // namespace

bool readTrackTime(const char *text, TrackTime *time)
{
    // A shorter text stops here at its NUL, so nothing behind it is read.
    for (int i = 0; i < 14; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    if (text[14] != '\0')
        return false;
    time->year = digits(text, 4);
    time->month = digits(text + 4, 2);
    time->day = digits(text + 6, 2);
    time->hour = digits(text + 8, 2);
    time->minute = digits(text + 10, 2);
    time->second = digits(text + 12, 2);
    // The fields are already filled in when this gives false.
    return QDate::isValid(time->year, time->month, time->day) && QTime::isValid(time->hour, time->minute, time->second);
}

char *writeIsoTime(char *out, const TrackTime &time)
{
    out = writeDigits(out, time.year, 4);
    *out++ = '-';
    out = writeDigits(out, time.month, 2);
    *out++ = '-';
    out = writeDigits(out, time.day, 2);
    *out++ = 'T';
    out = writeDigits(out, time.hour, 2);
    *out++ = ':';
    out = writeDigits(out, time.minute, 2);
    *out++ = ':';
    out = writeDigits(out, time.second, 2);
    *out++ = 'Z';
    return out;
}

void appendIsoTime(QByteArray *out, const TrackTime &time)
{
    // Exactly the 20 characters of the time; no NUL is written.
    char text[isoTimeLength];
    out->append(text, int(writeIsoTime(text, time) - text));
}
