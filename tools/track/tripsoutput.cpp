/*
 * Reads each recording into a model, reduces it to a clip, groups the clips into trips, and writes
 * those as a JSON array or through TrackDocument. Trips refer to clips by index, and the same
 * index finds the model, so the two lists must stay in step. The models are kept past the grouping
 * because the track formats take their tracks from them.
 */
#include "tripsoutput.h"

#include <cstdio>
#include <memory>
#include <vector>

#include <QFileInfo>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "track/speedunits.h"
#include "track/trackdocument.h"
#include "track/vofileinfomodel.h"
#include "trips/tripgrouping.h"

namespace {

// The window counts a bump as an event from this departure from 1 g on, unless set otherwise.
constexpr double kDefaultGThreshold = 0.5;

// An invalid time becomes a JSON null, so its key stays in the object.
QJsonValue utcText(const QDateTime &time)
{
    return time.isValid() ? QJsonValue(time.toString(Qt::ISODate)) : QJsonValue();
}

QJsonObject tripObject(const Trip &trip, const QVector<TripClip> &clips)
{
    // A member lands in one list or the other, in the order of trip.members.
    QJsonArray played;
    QJsonArray copies;
    for (const TripMember &member : trip.members)
        (member.copy ? copies : played).append(clips.at(member.clip).path);
    // QJsonObject keeps its keys sorted, so the order here is not the output's. A durationMs of
    // 90500 becomes 90.5.
    return QJsonObject{
        {"start_utc", utcText(trip.startUtc)},
        {"end_utc", utcText(trip.endUtc)},
        {"channel", clipChannelName(trip.channel)},
        {"event", trip.hasEvent},
        {"clips", played},
        {"event_copies", copies},
        {"distance_m", trip.distanceM},
        {"duration_s", double(trip.durationMs) / 1000.0},
        {"max_speed_kmh", double(trip.maxSpeedKnot) * kKmhPerKnot},
        {"average_speed_kmh", double(trip.averageSpeedKnot) * kKmhPerKnot},
    };
}

// Falls back to the first member's file name when the start time is invalid, which needs a trip
// with at least one member.
QString tripName(const Trip &trip, const QVector<TripClip> &clips)
{
    return trip.startUtc.isValid() ? trip.startUtc.toString(Qt::ISODate)
                                   : QFileInfo(clips.at(trip.members.first().clip).path).fileName();
}

} // namespace

int writeTrips(const QStringList &recordings, const QString &format, int maxGapSeconds, QIODevice *out)
{
    TrackFormat trackFormat = TrackFormat::Gpx;
    const bool isTrackFormat = trackFormatFromName(format, &trackFormat);
    std::vector<std::unique_ptr<VoFileInfoModel>> models;
    QVector<TripClip> clips;
    int failures = 0;
    for (const QString &recording : recordings) {
        const QFileInfo info(recording);
        if (!info.isFile() || !info.isReadable()) {
            fprintf(stderr, "pelmora-track: %s: cannot read the file\n", qPrintable(recording));
            ++failures;
            continue;
        }
        // Trips are made from the samples: no track cache is written.
        models.push_back(std::make_unique<VoFileInfoModel>(info.fileName(), info.absoluteFilePath(), QString()));
        // Appended together with the model, after the skip above: if the second of three
        // recordings is unreadable, the third has index 1 in both lists.
        clips << tripClipOf(*models.back(), kDefaultGThreshold);
    }

    TripRules rules;
    rules.maxGapSeconds = maxGapSeconds;
    const TripGrouping grouping = groupTrips(clips, rules);
    if (isTrackFormat) {
        TrackDocument document(trackFormat, out);
        for (const Trip &trip : grouping.trips) {
            QList<const VoFileInfoModel *> played;
            for (int clip : trip.playOrder())
                played << models.at(size_t(clip)).get();
            document.addTrip(tripName(trip, clips), trackSources(played));
        }
        if (!document.finish())
            return 2;
    } else {
        QJsonArray trips;
        for (const Trip &trip : grouping.trips)
            trips.append(tripObject(trip, clips));
        const QByteArray text = QJsonDocument(trips).toJson();
        // On the 2 from a short write, main() does not commit the output file.
        if (out->write(text) != text.size())
            return 2;
    }
    return failures ? 1 : 0;
}
