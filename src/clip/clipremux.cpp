/*
 * Cuts a time range out of consecutive recordings by copying packets, with no picture decoded.
 * remuxClip lets ClipTrip open the inputs and the output, then runs one PieceCopy per piece in
 * trip order. PieceCopy replaces the asked times of its piece by the key frames it cut at, and the
 * resulting length decides where the next piece starts in the output. plannedRemuxCut predicts
 * those times by seeking near the two ends, so a change to the cutting rule in one has to be made
 * in the other too.
 */
#include "clip/clipremux.h"

#include <algorithm>
#include <vector>

#include <QScopeGuard>

#include "clip/cliplog.h"
#include "clip/cliptrip.h"

namespace {

// Copies the packets of one piece into the output, shifted to follow what
// is already there.
class PieceCopy
{
public:
    // The trip has to be open already, since its input, stream indexes and time origin are read
    // here, and it has to outlive this object.
    PieceCopy(ClipTrip *trip, int recording)
        : m_trip(trip)
        , m_input(trip->input(recording))
        , m_streams(trip->streams(recording))
        , m_origin(trip->timeOrigin(recording))
    {
    }

    // [from, to) of the recording's own time, started at outStart of the
    // clip. Widens piece to the key frames it was cut at. progress gets the
    // trip time reached.
    ClipOutcome copy(ClipPiece *piece, bool seek, double outStart, const std::function<bool(double)> &progress,
                     QString *error)
    {
        AVStream *video = m_input->streams[m_streams.video];
        if (seek && piece->from > 0.0) {
            // Timestamps in the file count from the origin, not from 0: with an origin of 0.5 s, a
            // from of 10 s and a time base of 1/90000 the target is 945000 ticks. The backward
            // flag asks for the key frame at or before it.
            const int result = av_seek_frame(m_input, m_streams.video,
                                             avTicks(m_origin + piece->from, video->time_base),
                                             AVSEEK_FLAG_BACKWARD);
            // Not fatal: the copy then begins at the first key frame it reads, so the piece may
            // turn out wider.
            if (result < 0)
                qCWarning(lcClip) << "seek failed, reading from the start:" << avError(result);
        }
        m_outStart = outStart;
        const AvPacket packet(av_packet_alloc());
        std::vector<AvPacket> pendingAudio;
        bool started = false;
        bool videoDone = false;
        // Without a sound stream the sound counts as finished, which lets the closing key frame
        // end the loop.
        bool audioDone = m_streams.audio < 0;
        double segmentStart = 0.0;
        double segmentEnd = 0.0;
        double videoEnd = 0.0;
        for (;;) {
            const int read = av_read_frame(m_input, packet.get());
            // The end of the recording is a normal end of a piece; what is still open is settled
            // after the loop.
            if (read == AVERROR_EOF)
                break;
            if (read < 0) {
                *error = avError(read);
                return ClipOutcome::Failed;
            }
            // The same packet serves each read, so its data is released on every way out of this
            // round, the continues included.
            const auto unref = qScopeGuard([&] { av_packet_unref(packet.get()); });
            // Without a presentation time the packet cannot be placed inside or outside the range.
            if (packet->pts == AV_NOPTS_VALUE)
                continue;
            const double t = localTime(packet.get());
            if (packet->stream_index == m_streams.video && !videoDone) {
                const bool key = packet->flags & AV_PKT_FLAG_KEY;
                if (!started) {
                    // Whatever the seek left before the first key frame cannot be decoded alone.
                    if (!key)
                        continue;
                    // From here on sound is accepted as well; its packets read earlier are
                    // dropped, since nothing would be shown with them.
                    started = true;
                    segmentStart = t;
                }
                // For a piece asked as 3.2 to 7.5 s with key frames every 2 s, the copy opens at
                // 2.0 and closes at 8.0. The last condition keeps the frame that opened the piece
                // from closing it too.
                if (key && t >= piece->to && t > segmentStart) {
                    videoDone = true;
                    segmentEnd = t;
                    // The true end is known now, so held sound up to it is written and the rest
                    // dropped.
                    for (const AvPacket &audio : pendingAudio) {
                        if (localTime(audio.get()) < segmentEnd && !write(audio.get(), segmentStart, error))
                            return ClipOutcome::Failed;
                    }
                    pendingAudio.clear();
                    if (audioDone)
                        break;
                    // Sound that belongs before the closing key frame may be stored after it, so
                    // reading goes on until the sound reaches segmentEnd.
                    continue;
                }
                // Leading pictures of an open group that refer to the one before.
                if (t < segmentStart)
                    continue;
                // Pictures arrive in decoding order, so the latest end seen so far is kept. It
                // serves as the end of the piece when no key frame closes it.
                videoEnd = std::max(videoEnd, t + avSeconds(packet->duration, video->time_base));
                if (!write(packet.get(), segmentStart, error))
                    return ClipOutcome::Failed;
                if (!progress(piece->offset + t))
                    return ClipOutcome::Cancelled;
            } else if (packet->stream_index == m_streams.audio && !audioDone && started) {
                if (t < segmentStart)
                    continue;
                if (videoDone) {
                    if (t >= segmentEnd) {
                        // With the pictures finished earlier, the first sound packet at or past
                        // the end finishes the piece.
                        audioDone = true;
                        break;
                    }
                    if (!write(packet.get(), segmentStart, error))
                        return ClipOutcome::Failed;
                } else if (t < piece->to) {
                    // Can be written at once: a closing key frame does not lie before piece->to,
                    // so this sound is inside whichever one it will be.
                    if (!write(packet.get(), segmentStart, error))
                        return ClipOutcome::Failed;
                } else {
                    // Kept until the key frame that ends the piece is seen.
                    pendingAudio.emplace_back(av_packet_clone(packet.get()));
                }
            }
        }
        if (!started) {
            *error = QStringLiteral("no key frame in the range");
            return ClipOutcome::Failed;
        }
        // The recording ended before a closing key frame came, so the piece lasts until its last
        // picture has been shown, and the held sound is trimmed to that.
        if (!videoDone) {
            segmentEnd = videoEnd;
            for (const AvPacket &audio : pendingAudio) {
                if (localTime(audio.get()) < segmentEnd && !write(audio.get(), segmentStart, error))
                    return ClipOutcome::Failed;
            }
        }
        qCDebug(lcClip) << "piece" << piece->recording << "asked" << piece->from << piece->to << "cut"
                        << segmentStart << segmentEnd;
        // Overwritten only now because the loop compares against the asked times. The caller takes
        // the length of the piece from these values.
        piece->from = segmentStart;
        piece->to = segmentEnd;
        return ClipOutcome::Saved;
    }

private:
    // Sound is measured from the video's origin as well, which keeps the distance between the two
    // streams as recorded.
    double localTime(const AVPacket *packet) const
    {
        return avSeconds(packet->pts, m_input->streams[packet->stream_index]->time_base) - m_origin;
    }

    // Moves a packet from its place in the recording to its place in the clip. With origin 0,
    // segmentStart 2.0 and outStart 10.0 the shift is -8 s, so a packet at 2.0 s lands at 10.0 s.
    bool write(AVPacket *packet, double segmentStart, QString *error)
    {
        // Matches the order in which createOutput adds the streams: video first, then sound.
        const int outIndex = packet->stream_index == m_streams.video ? 0 : 1;
        const AVStream *in = m_input->streams[packet->stream_index];
        const int64_t shift = avTicks(m_origin + segmentStart - m_outStart, in->time_base);
        // The changes go to a clone, as the caller still owns the packet and releases it itself.
        const AvPacket copy(av_packet_clone(packet));
        copy->pts -= shift;
        if (copy->dts != AV_NOPTS_VALUE)
            copy->dts -= shift;
        // The output's time base is read from its stream, because the muxer may have picked
        // another one when it wrote the header.
        av_packet_rescale_ts(copy.get(), in->time_base, m_trip->output()->streams[outIndex]->time_base);
        copy->stream_index = outIndex;
        // The byte position in the recording means nothing in the new file.
        copy->pos = -1;
        return m_trip->write(copy.get(), error);
    }

    ClipTrip *m_trip;
    // Owned by the trip.
    AVFormatContext *m_input;
    SourceStreams m_streams;
    double m_origin;
    double m_outStart = 0.0;
};

} // namespace

ClipOutcome remuxClip(const QStringList &recordings, double start, double end, const QString &outPath,
                      const QString &fileType, const ClipProgress &progress, ClipCut *cut, QString *error)
{
    ClipTrip trip;
    // A successful open guarantees at least one piece, which first() depends on. The null encoder
    // makes createOutput take over the recording's video parameters.
    if (!trip.open(recordings, start, end, cut, error)
        || !trip.createOutput(outPath, fileType, cut->pieces.first().recording, nullptr, error))
        return ClipOutcome::Failed;
    const double length = end - start;
    double outStart = 0.0;
    double reached = 0.0;
    for (int i = 0; i < cut->pieces.size(); ++i) {
        // A reference, so that the times PieceCopy writes back end up in the caller's cut.
        ClipPiece &piece = cut->pieces[i];
        PieceCopy copy(&trip, piece.recording);
        // Pictures come in decoding order, which is not the order of their times.
        const auto told = [&](double tripTime) {
            // Clamped because the cut reaches beyond the asked range: for 10 to 40 s, a picture at
            // 25 s gives 0.5 and one at 8 s gives 0. The maximum keeps the value from going back.
            reached = std::max(reached, std::clamp((tripTime - start) / length, 0.0, 1.0));
            return progress(reached);
        };
        // Pieces after the first start at 0 of their recording, so there is nothing to seek to.
        const ClipOutcome outcome = copy.copy(&piece, i == 0, outStart, told, error);
        if (outcome != ClipOutcome::Saved) {
            if (outcome == ClipOutcome::Failed)
                *error = QStringLiteral("%1: %2").arg(recordings.at(piece.recording), *error);
            return outcome;
        }
        // Adds the length really copied, not the one asked for; otherwise the next piece would
        // overlap this one or leave a gap.
        outStart += piece.to - piece.from;
    }
    if (!trip.finish(error)) {
        *error = QStringLiteral("%1: %2").arg(outPath, *error);
        return ClipOutcome::Failed;
    }
    return ClipOutcome::Saved;
}

bool plannedRemuxCut(const QStringList &recordings, double start, double end, ClipCut *cut, QString *error)
{
    ClipTrip trip;
    if (!trip.open(recordings, start, end, cut, error))
        return false;
    // The first key frame from the one at or before t on, at or after
    // notBefore; false at the end of the recording.
    const auto keyFrame = [&](int recording, double t, double notBefore, double *found) {
        AVFormatContext *input = trip.input(recording);
        const int video = trip.streams(recording).video;
        const AVRational timeBase = input->streams[video]->time_base;
        const double origin = trip.timeOrigin(recording);
        av_seek_frame(input, video, avTicks(origin + t, timeBase), AVSEEK_FLAG_BACKWARD);
        const AvPacket packet(av_packet_alloc());
        // Reads on from the seek position until a key frame fits; a read error ends the search
        // just as the end of the recording does.
        while (av_read_frame(input, packet.get()) >= 0) {
            const bool key = packet->stream_index == video && (packet->flags & AV_PKT_FLAG_KEY)
                && packet->pts != AV_NOPTS_VALUE;
            const double shown = key ? avSeconds(packet->pts, timeBase) - origin : 0.0;
            // The values needed were taken out above, so the packet can be released before the
            // decision.
            av_packet_unref(packet.get());
            if (key && shown >= notBefore) {
                *found = shown;
                return true;
            }
        }
        return false;
    };
    ClipPiece &first = cut->pieces.first();
    // A notBefore of -1 accepts the key frame the seek lands on, although it lies before the asked
    // start. When none is found, the asked start stays.
    if (first.from > 0.0)
        keyFrame(first.recording, first.from, -1.0, &first.from);
    ClipPiece &last = cut->pieces.last();
    const double duration = cut->durations.at(last.recording);
    // With a single piece, first and last are the same object, and its from has just been moved to
    // a key frame.
    const double lastFrom = cut->pieces.size() == 1 ? first.from : 0.0;
    // The small step stands for the rule in PieceCopy that the closing key frame comes later than
    // the opening one. Without a key frame up to the end, the recording's stated duration is
    // taken, where PieceCopy uses the end of the last picture.
    if (last.to < duration && !keyFrame(last.recording, last.to, std::max(last.to, lastFrom + 1e-6), &last.to))
        last.to = duration;
    return true;
}
