/*
 * Scans a text log line by line and appends a record line for each RMC sentence that reads well.
 */
#include "track/nmealogreader.h"

#include "track/gpsrecord.h"
#include "track/nmeasentence.h"
#include "track/textlog.h"

bool NmeaLogReader::detect(const MediaFile &file) const
{
    const std::string head = textLogHead(file);
    return findRmcSentence(head.data(), head.data() + head.size()) != nullptr;
}

void NmeaLogReader::read(const MediaFile &file, GpsReadResult *result) const
{
    result->lines.clear();
    const std::string text = textLog(file, &result->error);
    forEachLine(text, [&](const char *begin, const char *end) {
        // Going on 5 bytes later, past "GPRMC", avoids finding the same sentence again but still
        // finds another on the same line.
        for (const char *rmc = findRmcSentence(begin, end); rmc; rmc = findRmcSentence(rmc + 5, end)) {
            GpsRecord record;
            if (readRmcSentence(rmc, end, &record))
                appendRecordLine(&result->lines, record);
        }
    });
}
