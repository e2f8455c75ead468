#include "track/timednmeafilesreader.h"

#include <QFile>
#include <QFileInfo>

#include "track/textlog.h"
#include "track/timednmealog.h"
#include "track/tracklog.h"

namespace {

// A G log runs 10 bytes a reading at 10 Hz or so: an hour is under 1 MB.
const int64_t maxAccelBytes = 64 * 1024 * 1024;

// The G log beside the GPS log at gpsPath, in either case of its suffix.
std::vector<unsigned char> accelBeside(const std::string &gpsPath)
{
    const QFileInfo gps(QFile::decodeName(gpsPath.c_str()));
    for (const char *suffix : {".3gf", ".3GF"}) {
        const QString path = gps.absolutePath() + QLatin1Char('/') + gps.completeBaseName() + QLatin1String(suffix);
        if (!QFileInfo(path).isFile())
            continue;
        const MediaFile accel(QFile::encodeName(path).constData());
        if (accel.isOpen()) {
            qCDebug(lcTrack, "G log %s", QFile::encodeName(path).constData());
            return accel.bytesAt(0, std::min(accel.size(), maxAccelBytes));
        }
    }
    return {};
}

} // namespace

bool TimedNmeaFilesReader::detect(const MediaFile &file) const
{
    const std::string head = textLogHead(file);
    size_t digits = 1;
    while (digits < head.size() && head[digits] >= '0' && head[digits] <= '9')
        ++digits;
    return head.size() > 2 && head[0] == '[' && digits > 1 && digits < head.size() && head[digits] == ']';
}

void TimedNmeaFilesReader::read(const MediaFile &file, GpsReadResult *result) const
{
    result->lines.clear();
    const std::string gps = textLog(file, &result->error);
    const std::vector<unsigned char> accel = accelBeside(file.path());
    appendTimedNmeaLog(gps.data(), gps.size(), accel.empty() ? nullptr : accel.data(), accel.size(), &result->lines);
}
