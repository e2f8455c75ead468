#include "clip/clipremux.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include "clip/cliplog.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
}

namespace {

struct InputCloser {
    void operator()(AVFormatContext *context) const { avformat_close_input(&context); }
};
using Input = std::unique_ptr<AVFormatContext, InputCloser>;

struct OutputCloser {
    void operator()(AVFormatContext *context) const
    {
        if (context->pb && !(context->oformat->flags & AVFMT_NOFILE))
            avio_closep(&context->pb);
        avformat_free_context(context);
    }
};
using Output = std::unique_ptr<AVFormatContext, OutputCloser>;

struct PacketFree {
    void operator()(AVPacket *packet) const { av_packet_free(&packet); }
};
using Packet = std::unique_ptr<AVPacket, PacketFree>;

QString avError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromLocal8Bit(text);
}

// The streams a clip copies from a recording: the video, and the sound when
// there is one.
struct SourceStreams {
    int video = -1;
    int audio = -1;
};

Input openRecording(const QString &path, SourceStreams *streams, QString *error)
{
    AVFormatContext *context = nullptr;
    int result = avformat_open_input(&context, QFile::encodeName(path).constData(), nullptr, nullptr);
    if (result < 0) {
        *error = QStringLiteral("%1: %2").arg(path, avError(result));
        return {};
    }
    Input input(context);
    // MP4 and MOV headers describe their streams in full; probing decodes
    // pictures, a seventh of a one-minute copy, and only serves files whose
    // headers leave something out.
    bool described = true;
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVCodecParameters *p = context->streams[i]->codecpar;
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
    streams->audio = av_find_best_stream(context, AVMEDIA_TYPE_AUDIO, -1, streams->video, nullptr, 0);
    return input;
}

double seconds(int64_t ticks, AVRational timeBase)
{
    return double(ticks) * av_q2d(timeBase);
}

int64_t ticks(double seconds, AVRational timeBase)
{
    return int64_t(std::llround(seconds / av_q2d(timeBase)));
}

// Where the recording's own time starts, in seconds of its timeline.
double timeOrigin(const AVStream *video)
{
    return video->start_time == AV_NOPTS_VALUE ? 0.0 : seconds(video->start_time, video->time_base);
}

double recordingDuration(const AVFormatContext *context, const AVStream *video)
{
    if (video->duration != AV_NOPTS_VALUE && video->duration > 0)
        return seconds(video->duration, video->time_base);
    return context->duration > 0 ? double(context->duration) / AV_TIME_BASE : 0.0;
}

// Consecutive recordings go into one stream only when a player can decode
// them with the first one's parameters.
bool sameCoding(const AVCodecParameters *a, const AVCodecParameters *b)
{
    if (a->codec_id != b->codec_id || a->width != b->width || a->height != b->height
        || a->sample_rate != b->sample_rate || a->ch_layout.nb_channels != b->ch_layout.nb_channels
        || a->extradata_size != b->extradata_size)
        return false;
    return a->extradata_size == 0 || memcmp(a->extradata, b->extradata, size_t(a->extradata_size)) == 0;
}

// Copies the packets of one piece into the output, shifted to follow what
// is already there.
class PieceCopy
{
public:
    PieceCopy(AVFormatContext *input, const SourceStreams &streams, AVFormatContext *output,
              std::vector<int64_t> *lastDts)
        : m_input(input)
        , m_streams(streams)
        , m_output(output)
        , m_lastDts(lastDts)
        , m_origin(timeOrigin(input->streams[streams.video]))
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
            const int result = av_seek_frame(m_input, m_streams.video,
                                             ticks(m_origin + piece->from, video->time_base), AVSEEK_FLAG_BACKWARD);
            if (result < 0)
                qCWarning(lcClip) << "seek failed, reading from the start:" << avError(result);
        }
        m_outStart = outStart;
        const Packet packet(av_packet_alloc());
        std::vector<Packet> pendingAudio;
        bool started = false;
        bool videoDone = false;
        bool audioDone = m_streams.audio < 0;
        double segmentStart = 0.0;
        double segmentEnd = 0.0;
        double videoEnd = 0.0;
        for (;;) {
            const int read = av_read_frame(m_input, packet.get());
            if (read == AVERROR_EOF)
                break;
            if (read < 0) {
                *error = avError(read);
                return ClipOutcome::Failed;
            }
            const auto unref = qScopeGuard([&] { av_packet_unref(packet.get()); });
            if (packet->pts == AV_NOPTS_VALUE)
                continue;
            const double t = localTime(packet.get());
            if (packet->stream_index == m_streams.video && !videoDone) {
                const bool key = packet->flags & AV_PKT_FLAG_KEY;
                if (!started) {
                    // Whatever the seek left before the first key frame cannot be decoded alone.
                    if (!key)
                        continue;
                    started = true;
                    segmentStart = t;
                }
                if (key && t >= piece->to && t > segmentStart) {
                    videoDone = true;
                    segmentEnd = t;
                    for (const Packet &audio : pendingAudio) {
                        if (localTime(audio.get()) < segmentEnd && !write(audio.get(), segmentStart, error))
                            return ClipOutcome::Failed;
                    }
                    pendingAudio.clear();
                    if (audioDone)
                        break;
                    continue;
                }
                // Leading pictures of an open group that refer to the one before.
                if (t < segmentStart)
                    continue;
                videoEnd = std::max(videoEnd, t + seconds(packet->duration, video->time_base));
                if (!write(packet.get(), segmentStart, error))
                    return ClipOutcome::Failed;
                if (!progress(piece->offset + t))
                    return ClipOutcome::Cancelled;
            } else if (packet->stream_index == m_streams.audio && !audioDone && started) {
                if (t < segmentStart)
                    continue;
                if (videoDone) {
                    if (t >= segmentEnd) {
                        audioDone = true;
                        break;
                    }
                    if (!write(packet.get(), segmentStart, error))
                        return ClipOutcome::Failed;
                } else if (t < piece->to) {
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
        if (!videoDone) {
            segmentEnd = videoEnd;
            for (const Packet &audio : pendingAudio) {
                if (localTime(audio.get()) < segmentEnd && !write(audio.get(), segmentStart, error))
                    return ClipOutcome::Failed;
            }
        }
        qCDebug(lcClip) << "piece" << piece->recording << "asked" << piece->from << piece->to << "cut"
                        << segmentStart << segmentEnd;
        piece->from = segmentStart;
        piece->to = segmentEnd;
        return ClipOutcome::Saved;
    }

private:
    double localTime(const AVPacket *packet) const
    {
        return seconds(packet->pts, m_input->streams[packet->stream_index]->time_base) - m_origin;
    }

    bool write(AVPacket *packet, double segmentStart, QString *error)
    {
        const int outIndex = packet->stream_index == m_streams.video ? 0 : 1;
        AVStream *in = m_input->streams[packet->stream_index];
        AVStream *out = m_output->streams[outIndex];
        const int64_t shift = ticks(m_origin + segmentStart - m_outStart, in->time_base);
        const Packet copy(av_packet_clone(packet));
        copy->pts -= shift;
        if (copy->dts != AV_NOPTS_VALUE)
            copy->dts -= shift;
        av_packet_rescale_ts(copy.get(), in->time_base, out->time_base);
        copy->stream_index = outIndex;
        copy->pos = -1;
        int64_t &last = (*m_lastDts)[size_t(outIndex)];
        if (copy->dts != AV_NOPTS_VALUE && last != AV_NOPTS_VALUE && copy->dts <= last) {
            // Sound that overlaps the next recording's start is dropped;
            // pictures keep their order one tick later.
            if (outIndex == 1)
                return true;
            copy->dts = last + 1;
            copy->pts = std::max(copy->pts, copy->dts);
        }
        if (copy->dts != AV_NOPTS_VALUE)
            last = copy->dts;
        const int result = av_interleaved_write_frame(m_output, copy.get());
        if (result < 0 || m_output->pb->error < 0) {
            *error = avError(result < 0 ? result : m_output->pb->error);
            return false;
        }
        return true;
    }

    AVFormatContext *m_input;
    SourceStreams m_streams;
    AVFormatContext *m_output;
    std::vector<int64_t> *m_lastDts;
    double m_origin;
    double m_outStart = 0.0;
};

bool addStream(AVFormatContext *output, const AVStream *in, QString *error)
{
    if (avformat_query_codec(output->oformat, in->codecpar->codec_id, FF_COMPLIANCE_NORMAL) != 1) {
        *error = QStringLiteral("%1 files cannot hold the recording's %2 stream: save the clip as .mov")
                     .arg(QString::fromLatin1(output->oformat->name).toUpper(),
                          QString::fromLatin1(avcodec_get_name(in->codecpar->codec_id)));
        return false;
    }
    AVStream *out = avformat_new_stream(output, nullptr);
    if (!out || avcodec_parameters_copy(out->codecpar, in->codecpar) < 0) {
        *error = QStringLiteral("out of memory");
        return false;
    }
    out->codecpar->codec_tag = 0;
    out->time_base = in->time_base;
    out->disposition = in->disposition;
    av_dict_copy(&out->metadata, in->metadata, 0);
    return true;
}

} // namespace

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

bool recordingDurations(const QStringList &recordings, QList<double> *durations, QString *error)
{
    durations->clear();
    for (const QString &path : recordings) {
        SourceStreams streams;
        const Input input = openRecording(path, &streams, error);
        if (!input)
            return false;
        durations->append(recordingDuration(input.get(), input->streams[streams.video]));
    }
    return true;
}

ClipOutcome remuxClip(const QStringList &recordings, double start, double end, const QString &outPath,
                      const QString &fileType, const ClipProgress &progress, ClipCut *cut, QString *error)
{
    // The muxers' remarks (tags they leave out) are no problem of the clip's.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_ERROR); });
    std::vector<Input> inputs;
    std::vector<SourceStreams> streams(size_t(recordings.size()));
    cut->durations.clear();
    for (int i = 0; i < recordings.size(); ++i) {
        inputs.push_back(openRecording(recordings.at(i), &streams[size_t(i)], error));
        if (!inputs.back())
            return ClipOutcome::Failed;
        cut->durations.append(recordingDuration(inputs.back().get(), inputs.back()->streams[streams[size_t(i)].video]));
    }
    cut->pieces = clipPieces(cut->durations, start, end);
    if (cut->pieces.isEmpty()) {
        *error = QStringLiteral("the range %1–%2 s lies outside the recordings").arg(start).arg(end);
        return ClipOutcome::Failed;
    }

    AVFormatContext *outContext = nullptr;
    int result = avformat_alloc_output_context2(&outContext, nullptr, fileType.toLatin1().constData(),
                                                QFile::encodeName(outPath).constData());
    if (result < 0 || !outContext) {
        *error = QStringLiteral("%1: %2").arg(fileType, avError(result));
        return ClipOutcome::Failed;
    }
    const Output output(outContext);
    const int first = cut->pieces.first().recording;
    AVFormatContext *firstInput = inputs[size_t(first)].get();
    const SourceStreams firstStreams = streams[size_t(first)];
    av_dict_copy(&output->metadata, firstInput->metadata, 0);
    if (!addStream(output.get(), firstInput->streams[firstStreams.video], error))
        return ClipOutcome::Failed;
    const bool withSound = firstStreams.audio >= 0;
    if (withSound && !addStream(output.get(), firstInput->streams[firstStreams.audio], error))
        return ClipOutcome::Failed;
    for (const ClipPiece &piece : qAsConst(cut->pieces)) {
        const SourceStreams &s = streams[size_t(piece.recording)];
        AVFormatContext *input = inputs[size_t(piece.recording)].get();
        const bool sameVideo = sameCoding(input->streams[s.video]->codecpar,
                                          firstInput->streams[firstStreams.video]->codecpar);
        const bool sameSound = (s.audio >= 0) == withSound
            && (!withSound || sameCoding(input->streams[s.audio]->codecpar,
                                         firstInput->streams[firstStreams.audio]->codecpar));
        if (!sameVideo || !sameSound) {
            *error = QStringLiteral("%1 is not recorded as %2 is: they cannot be copied into one clip")
                         .arg(QFileInfo(recordings.at(piece.recording)).fileName(),
                              QFileInfo(recordings.at(first)).fileName());
            return ClipOutcome::Failed;
        }
    }

    result = avio_open(&output->pb, QFile::encodeName(outPath).constData(), AVIO_FLAG_WRITE);
    if (result < 0) {
        *error = QStringLiteral("%1: %2").arg(outPath, avError(result));
        return ClipOutcome::Failed;
    }
    result = avformat_write_header(output.get(), nullptr);
    if (result < 0) {
        *error = avError(result);
        return ClipOutcome::Failed;
    }

    const double length = end - start;
    std::vector<int64_t> lastDts(output->nb_streams, AV_NOPTS_VALUE);
    double outStart = 0.0;
    double reached = 0.0;
    for (int i = 0; i < cut->pieces.size(); ++i) {
        ClipPiece &piece = cut->pieces[i];
        PieceCopy copy(inputs[size_t(piece.recording)].get(), streams[size_t(piece.recording)], output.get(),
                       &lastDts);
        // Pictures come in decoding order, which is not the order of their times.
        const auto told = [&](double tripTime) {
            reached = std::max(reached, std::clamp((tripTime - start) / length, 0.0, 1.0));
            return progress(reached);
        };
        const ClipOutcome outcome = copy.copy(&piece, i == 0, outStart, told, error);
        if (outcome != ClipOutcome::Saved) {
            if (outcome == ClipOutcome::Failed)
                *error = QStringLiteral("%1: %2").arg(recordings.at(piece.recording), *error);
            return outcome;
        }
        outStart += piece.to - piece.from;
    }
    result = av_write_trailer(output.get());
    if (result < 0 || output->pb->error < 0) {
        *error = QStringLiteral("%1: %2").arg(outPath, avError(result < 0 ? result : output->pb->error));
        return ClipOutcome::Failed;
    }
    result = avio_closep(&output->pb);
    if (result < 0) {
        *error = QStringLiteral("%1: %2").arg(outPath, avError(result));
        return ClipOutcome::Failed;
    }
    return ClipOutcome::Saved;
}
