/*
 * Wraps libavformat for making a clip: ClipTrip opens the recordings, finds the pieces of the
 * range, checks that they fit into one stream, and muxes packets into the output. The calls have
 * to come in the order open, createOutput, write for each packet, finish. The destructor frees
 * what a trip that stopped halfway still holds. The small functions convert between seconds and
 * ticks and turn library errors into text.
 */
#include "clip/cliptrip.h"

#include <cmath>
#include <cstring>
#include <mutex>

#include <QFile>
#include <QFileInfo>

extern "C" {
#include <libavutil/avutil.h>
}

namespace {

// Returns null with error set on failure; otherwise the caller owns the input, and streams holds
// the indexes chosen.
std::unique_ptr<AVFormatContext, AvInputCloser> openRecording(const QString &path, SourceStreams *streams,
                                                              QString *error)
{
    AVFormatContext *context = nullptr;
    int result = avformat_open_input(&context, QFile::encodeName(path).constData(), nullptr, nullptr);
    // On failure avformat_open_input has already freed the context, so there is nothing to close.
    if (result < 0) {
        *error = QStringLiteral("%1: %2").arg(path, avError(result));
        return {};
    }
    // Owned from here on, so the error returns below close the file.
    std::unique_ptr<AVFormatContext, AvInputCloser> input(context);
    // MP4 and MOV headers describe their streams in full; probing decodes
    // pictures, a seventh of a one-minute copy, and only serves files whose
    // headers leave something out.
    bool described = true;
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVCodecParameters *p = context->streams[i]->codecpar;
        // One stream without a codec, a picture width or a sample rate is enough to make the
        // probing necessary.
        described = described && p->codec_id != AV_CODEC_ID_NONE
            && (p->codec_type != AVMEDIA_TYPE_VIDEO || p->width > 0)
            && (p->codec_type != AVMEDIA_TYPE_AUDIO || p->sample_rate > 0);
    }
    result = described ? 0 : avformat_find_stream_info(context, nullptr);
    if (result < 0) {
        *error = QStringLiteral("%1: %2").arg(path, avError(result));
        return {};
    }
    streams->video = av_find_best_stream(context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (streams->video < 0) {
        *error = QStringLiteral("%1: no video stream").arg(path);
        return {};
    }
    // Passing the video stream makes the library prefer sound that belongs with it. A negative
    // result is allowed and means a recording without sound.
    streams->audio = av_find_best_stream(context, AVMEDIA_TYPE_AUDIO, -1, streams->video, nullptr, 0);
    return input;
}

double recordingDuration(const AVFormatContext *context, const AVStream *video)
{
    // The video track's own length comes first, as the container's may be that of a longer sound
    // track. An unknown length ends up as 0, and clipPieces makes no piece of such a recording.
    if (video->duration != AV_NOPTS_VALUE && video->duration > 0)
        return avSeconds(video->duration, video->time_base);
    return context->duration > 0 ? double(context->duration) / AV_TIME_BASE : 0.0;
}

// Consecutive recordings go into one stream only when a player can decode
// them with the first one's parameters.
bool sameCoding(const AVCodecParameters *a, const AVCodecParameters *b)
{
    // Serves video and sound alike: fields that do not apply to a stream's kind have the same
    // default on both sides. The extradata holds the decoder's setup, which the output stores from
    // the first recording, so it must match byte for byte.
    if (a->codec_id != b->codec_id || a->width != b->width || a->height != b->height
        || a->sample_rate != b->sample_rate || a->ch_layout.nb_channels != b->ch_layout.nb_channels
        || a->extradata_size != b->extradata_size)
        return false;
    return a->extradata_size == 0 || memcmp(a->extradata, b->extradata, size_t(a->extradata_size)) == 0;
}

AVStream *addStream(AVFormatContext *output, const AVStream *in, QString *error)
{
    // Only a clear yes, 1, is accepted; a negative result means the muxer cannot tell and is
    // refused like a no.
    if (avformat_query_codec(output->oformat, in->codecpar->codec_id, FF_COMPLIANCE_NORMAL) != 1) {
        *error = QStringLiteral("%1 files cannot hold the recording's %2 stream: save the clip as .mov")
                     .arg(QString::fromLatin1(output->oformat->name).toUpper(),
                          QString::fromLatin1(avcodec_get_name(in->codecpar->codec_id)));
        return nullptr;
    }
    AVStream *out = avformat_new_stream(output, nullptr);
    if (!out || avcodec_parameters_copy(out->codecpar, in->codecpar) < 0) {
        *error = QStringLiteral("out of memory");
        return nullptr;
    }
    // The tag belongs to the recording's container; 0 lets the muxer choose one valid in its own.
    out->codecpar->codec_tag = 0;
    // A wish only: the muxer may replace it when the header is written.
    out->time_base = in->time_base;
    out->disposition = in->disposition;
    av_dict_copy(&out->metadata, in->metadata, 0);
    return out;
}

} // namespace

QString avError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromLocal8Bit(text);
}

double avSeconds(int64_t ticks, AVRational timeBase)
{
    return double(ticks) * av_q2d(timeBase);
}

// Rounds because the division can fall just short: 0.3 s in a time base of 1/10 comes out slightly
// below 3, and truncating would give 2 ticks.
int64_t avTicks(double seconds, AVRational timeBase)
{
    return int64_t(std::llround(seconds / av_q2d(timeBase)));
}

// Adds the recording's place in the trip to the time within it: offset 60 and from 2 give 62 s.
double ClipCut::start() const
{
    return pieces.isEmpty() ? 0.0 : pieces.first().offset + pieces.first().from;
}

double ClipCut::end() const
{
    return pieces.isEmpty() ? 0.0 : pieces.last().offset + pieces.last().to;
}

QString clipFileType(const QString &fileName)
{
    const AVOutputFormat *format = av_guess_format(nullptr, QFile::encodeName(fileName).constData(), nullptr);
    return format ? QString::fromLatin1(format->name) : QString();
}

ClipTrip::ClipTrip()
{
    // The muxers' remarks (tags they leave out) are no problem of the clip's.
    static std::once_flag quiet;
    // The log level applies to the whole process, so it is set once and not per trip.
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_ERROR); });
}

ClipTrip::~ClipTrip()
{
    if (!m_output)
        return;
    // Still set only when finish did not get as far as closing the file. The inputs are closed by
    // their own deleters.
    if (m_output->pb)
        avio_closep(&m_output->pb);
    avformat_free_context(m_output);
}

// Fills cut with the length of each recording and the pieces as asked, not yet moved to key
// frames. On success there is at least one piece.
bool ClipTrip::open(const QStringList &recordings, double start, double end, ClipCut *cut, QString *error)
{
    m_recordings = recordings;
    // Sized up front, since openRecording fills the entry of each recording in place.
    m_streams.assign(size_t(recordings.size()), SourceStreams());
    cut->durations.clear();
    for (int i = 0; i < recordings.size(); ++i) {
        // Added before the check, so that input(i) finds it at the same index as its recording.
        m_inputs.push_back(openRecording(recordings.at(i), &m_streams[size_t(i)], error));
        if (!m_inputs.back())
            return false;
        cut->durations.append(recordingDuration(input(i), input(i)->streams[streams(i).video]));
    }
    cut->pieces = clipPieces(cut->durations, start, end);
    if (cut->pieces.isEmpty()) {
        *error = QStringLiteral("the range %1–%2 s lies outside the recordings").arg(start).arg(end);
        return false;
    }
    // Only recordings with a piece are compared, so one outside the range may be coded
    // differently.
    const int first = cut->pieces.first().recording;
    const AVFormatContext *firstInput = input(first);
    const SourceStreams firstStreams = streams(first);
    for (const ClipPiece &piece : qAsConst(cut->pieces)) {
        const SourceStreams s = streams(piece.recording);
        const AVFormatContext *in = input(piece.recording);
        const bool sameVideo
            = sameCoding(in->streams[s.video]->codecpar, firstInput->streams[firstStreams.video]->codecpar);
        // Either both have sound or neither has. The first test stops the expression when they
        // differ, before a negative index could be used.
        const bool sameSound = (s.audio >= 0) == (firstStreams.audio >= 0)
            && (s.audio < 0
                || sameCoding(in->streams[s.audio]->codecpar, firstInput->streams[firstStreams.audio]->codecpar));
        if (!sameVideo || !sameSound) {
            *error = QStringLiteral("%1 is not recorded as %2 is: they cannot be copied into one clip")
                         .arg(QFileInfo(recordings.at(piece.recording)).fileName(),
                              QFileInfo(recordings.at(first)).fileName());
            return false;
        }
    }
    return true;
}

// The file's timestamp at which the recording's own time is 0. If the video starts at 1.5 s, a
// packet stamped 4.0 s is at 2.5 s. An unknown start counts as 0.
double ClipTrip::timeOrigin(int recording) const
{
    const AVStream *video = input(recording)->streams[streams(recording).video];
    return video->start_time == AV_NOPTS_VALUE ? 0.0 : avSeconds(video->start_time, video->time_base);
}

// With an encoder, the video stream takes the encoder's parameters and time base; without one, the
// recording's are copied. Sound is copied from the first recording in both cases.
bool ClipTrip::createOutput(const QString &outPath, const QString &fileType, int firstRecording,
                            const AVCodecContext *encoder, QString *error)
{
    int result = avformat_alloc_output_context2(&m_output, nullptr, fileType.toLatin1().constData(),
                                                QFile::encodeName(outPath).constData());
    if (result < 0 || !m_output) {
        *error = QStringLiteral("%1: %2").arg(fileType, avError(result));
        return false;
    }
    const AVFormatContext *in = input(firstRecording);
    const SourceStreams s = streams(firstRecording);
    av_dict_copy(&m_output->metadata, in->metadata, 0);
    if (encoder) {
        AVStream *video = avformat_new_stream(m_output, nullptr);
        if (!video || avcodec_parameters_from_context(video->codecpar, encoder) < 0) {
            *error = QStringLiteral("out of memory");
            return false;
        }
        video->time_base = encoder->time_base;
    } else if (!addStream(m_output, in->streams[s.video], error)) {
        return false;
    }
    // Added after the video, which makes sound stream 1 of the output; write relies on that
    // number.
    if (s.audio >= 0 && !addStream(m_output, in->streams[s.audio], error))
        return false;
    result = avio_open(&m_output->pb, QFile::encodeName(outPath).constData(), AVIO_FLAG_WRITE);
    if (result < 0) {
        *error = QStringLiteral("%1: %2").arg(outPath, avError(result));
        return false;
    }
    // Has to come before the first packet, and may change the time bases of the streams, so
    // packets are converted to the values found after it.
    result = avformat_write_header(m_output, nullptr);
    if (result < 0) {
        *error = avError(result);
        return false;
    }
    // One entry per output stream, with no decoding time written yet.
    m_lastDts.assign(m_output->nb_streams, AV_NOPTS_VALUE);
    return true;
}

bool ClipTrip::write(AVPacket *packet, QString *error)
{
    int64_t &last = m_lastDts[size_t(packet->stream_index)];
    // Decoding times have to grow within a stream, but where two pieces meet the next one may
    // start a little before the last one ended. A sound packet that overlaps is dropped and
    // reported as success. A picture must stay, since later ones may refer to it, so it moves just
    // behind: after 9000, one with dts 8990 and pts 9010 gets dts 9001 and keeps its pts.
    if (packet->dts != AV_NOPTS_VALUE && last != AV_NOPTS_VALUE && packet->dts <= last) {
        if (packet->stream_index == 1)
            return true;
        packet->dts = last + 1;
        // A picture cannot be shown before it is decoded, so pts is raised along with dts if need
        // be.
        packet->pts = std::max(packet->pts, packet->dts);
    }
    if (packet->dts != AV_NOPTS_VALUE)
        last = packet->dts;
    // Takes over the packet's data and leaves the packet blank, so callers must pass one they no
    // longer need. The library may hold it back to interleave the streams by time.
    const int result = av_interleaved_write_frame(m_output, packet);
    // Output is buffered, so a failed disk write may show up in pb->error although the call itself
    // succeeded.
    if (result < 0 || m_output->pb->error < 0) {
        *error = avError(result < 0 ? result : m_output->pb->error);
        return false;
    }
    return true;
}

// Writes out packets still held back and the trailer, then closes the file. The clip is complete
// only when this returns true.
bool ClipTrip::finish(QString *error)
{
    int result = av_write_trailer(m_output);
    if (result >= 0 && m_output->pb->error < 0)
        result = m_output->pb->error;
    // Closing flushes the last buffered bytes, so a full disk may be noticed only here. It also
    // clears pb, which keeps the destructor from closing it again.
    if (result >= 0)
        result = avio_closep(&m_output->pb);
    if (result < 0) {
        *error = avError(result);
        return false;
    }
    return true;
}
