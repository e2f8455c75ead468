/*
 * Re-encodes the pictures of a clip with readouts and a route sketch drawn onto them, while the
 * sound is copied. overlayClip opens the recordings through ClipTrip, sets up one x264 encoder for
 * the whole clip and lets OverlayEncoder copy piece after piece. A picture passes from the
 * decoder, through a conversion where its format needs one, to the blend and the encoder;
 * OverlayTrack supplies what to draw at its time. Each piece starts where the one before it ended,
 * so the copies must run in order, followed by flush and then the trip's finish.
 */
#include "clip/overlaycopy.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QScopeGuard>
#include <QTemporaryDir>

#include "clip/cliplog.h"
#include "clip/cliptrip.h"
#include "clip/overlaypainter.h"
#include "clip/yuvoverlay.h"
#include "track/vofileinfomodel.h"
#include "track/vogpsmodel.h"

extern "C" {
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace {

struct CodecFree {
    void operator()(AVCodecContext *context) const { avcodec_free_context(&context); }
};
using Codec = std::unique_ptr<AVCodecContext, CodecFree>;

struct FrameFree {
    void operator()(AVFrame *frame) const { av_frame_free(&frame); }
};
using Frame = std::unique_ptr<AVFrame, FrameFree>;

struct ScalerFree {
    void operator()(SwsContext *context) const { sws_freeContext(context); }
};

// Turns the signs into hemisphere letters: latitude -33.8688 and longitude 151.2093 give
// "33.86880° S  151.20930° E".
QString positionText(const VoGPSModel &s)
{
    return QStringLiteral("%1° %2  %3° %4")
        .arg(std::fabs(s.wgsLat()), 0, 'f', 5)
        .arg(s.wgsLat() < 0 ? QLatin1Char('S') : QLatin1Char('N'))
        .arg(std::fabs(s.wgsLng()), 0, 'f', 5)
        .arg(s.wgsLng() < 0 ? QLatin1Char('W') : QLatin1Char('E'));
}

// The fixes of the clip's recordings, and what is drawn at a moment of one.
class OverlayTrack
{
public:
    // Keeps a reference to options, so these must outlive the track. The route is one list joined
    // over the pieces, and each piece's routeIndex maps its samples to points of that list, with
    // -1 for a sample that has no fix or lies outside the piece.
    OverlayTrack(ClipTrip *trip, const ClipCut &cut, const OverlayOptions &options)
        : m_options(options)
    {
        for (const ClipPiece &piece : cut.pieces) {
            const QFileInfo info(trip->recordingPath(piece.recording));
            m_models.emplace_back(
                std::make_unique<VoFileInfoModel>(info.fileName(), info.absoluteFilePath(), m_cacheDir.path()));
            m_durations.push_back(cut.durations.at(piece.recording));
            const QVector<VoGPSModel> &samples = m_models.back()->samples();
            std::vector<int> routeIndex(size_t(samples.size()), -1);
            for (int i = 0; i < samples.size(); ++i) {
                // Samples carry no offset of their own here and are taken as evenly spread over
                // the recording: with 30 samples in 60 s, sample 5 stands at 10 s.
                const double t = i * m_durations.back() / samples.size();
                if (t + 1e-9 >= piece.from && t < piece.to && samples.at(i).m_status == 'A') {
                    routeIndex[size_t(i)] = m_route.size();
                    m_route << QPointF(samples.at(i).wgsLng(), samples.at(i).wgsLat());
                }
            }
            m_routeIndex.push_back(std::move(routeIndex));
        }
    }

    // The sample shown at a recording's own time t (as the telemetry picks
    // it), -1 for none.
    int sampleAt(int piece, double t) const
    {
        const int count = m_models[size_t(piece)]->samples().size();
        const double duration = m_durations[size_t(piece)];
        if (count == 0 || duration <= 0.0)
            return -1;
        // The inverse of the spacing used for the route: with 30 samples in 60 s, t = 11 gives 5.5
        // and so sample 5. The clamp keeps a time at or past the end on the last sample, and a
        // slightly negative one on the first.
        return std::clamp(int(t * count / duration), 0, count - 1);
    }

    // Fills in as much as the sample supports: the route alone without a sample, the time as well
    // when it is valid, and speed, position and the current route point only when the sample has a
    // fix.
    OverlayContent contentAt(int piece, int sample) const
    {
        OverlayContent content;
        content.route = m_route;
        if (sample < 0)
            return content;
        const VoGPSModel &s = m_models[size_t(piece)]->samples().at(sample);
        const QDateTime time = s.utcTime();
        if (time.isValid())
            content.time = time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" UTC");
        if (s.m_status != 'A')
            return content;
        content.speed = m_options.speedText ? m_options.speedText(s) : QString();
        content.position = positionText(s);
        // The last fix at or before the sample.
        const std::vector<int> &index = m_routeIndex[size_t(piece)];
        // The sample may have a fix and still lie outside the piece, because pictures are widened
        // beyond the range. With indices -1, 0, 1, -1 sample 3 falls back to point 1, while sample
        // 0 finds none. The search stays within this piece.
        for (int i = sample; i >= 0 && content.current < 0; --i)
            content.current = index[size_t(i)];
        return content;
    }

private:
    const OverlayOptions &m_options;
    // Declared before the models that are given its path, so it is destroyed after them.
    QTemporaryDir m_cacheDir;
    std::vector<std::unique_ptr<VoFileInfoModel>> m_models;
    std::vector<double> m_durations;
    std::vector<std::vector<int>> m_routeIndex;
    QVector<QPointF> m_route;
};

// Carries the pictures and sound of one piece at a time into the output. The encoder, the drawn
// overlay and the conversion buffers live on across pieces, while the fields from m_piece on are
// set anew by copy or by the first picture of a piece.
class OverlayEncoder
{
public:
    OverlayEncoder(ClipTrip *trip, AVCodecContext *encoder, const OverlayTrack &track)
        : m_trip(trip)
        , m_encoder(encoder)
        , m_track(track)
        , m_picture(encoder->width, encoder->height, QImage::Format_ARGB32_Premultiplied)
    {
        // The layout depends on the picture size alone, so the regions hold for the whole clip.
        const OverlayLayout layout = overlayLayout(m_picture.size());
        m_regions = {layout.readouts, layout.sketch};
    }

    // The piece of piece's recording, widened to whole pictures, at outStart
    // of the clip. progress gets the trip time reached.
    ClipOutcome copy(int pieceIndex, ClipPiece *piece, double outStart, const std::function<bool(double)> &progress,
                     QString *error)
    {
        m_piece = pieceIndex;
        m_outStart = outStart;
        m_pieceOffset = piece->offset;
        m_input = m_trip->input(piece->recording);
        m_streams = m_trip->streams(piece->recording);
        m_origin = m_trip->timeOrigin(piece->recording);
        const AVStream *video = m_input->streams[m_streams.video];
        // The length of a picture decides which one covers the start of the range and where the
        // piece ends. A stream that states no average rate is taken as 30 pictures a second.
        m_frameSeconds = video->avg_frame_rate.num > 0 ? av_q2d(av_inv_q(video->avg_frame_rate)) : 1.0 / 30.0;
        const AVCodec *codec = avcodec_find_decoder(video->codecpar->codec_id);
        const Codec decoder(avcodec_alloc_context3(codec));
        if (!codec || !decoder || avcodec_parameters_to_context(decoder.get(), video->codecpar) < 0) {
            *error = QStringLiteral("no decoder for %1").arg(QString::fromLatin1(avcodec_get_name(video->codecpar->codec_id)));
            return ClipOutcome::Failed;
        }
        decoder->thread_count = 0;
        decoder->pkt_timebase = video->time_base;
        int result = avcodec_open2(decoder.get(), codec, nullptr);
        if (result < 0) {
            *error = avError(result);
            return ClipOutcome::Failed;
        }
        if (piece->from > 0.0) {
            // Decoding has to begin at a key picture, so the seek goes backward to one at or
            // before the start. The pictures between it and the start are decoded and then dropped
            // by picture(), which is also why a failed seek costs time but does not end the save.
            result = av_seek_frame(m_input, m_streams.video, avTicks(m_origin + piece->from, video->time_base),
                                   AVSEEK_FLAG_BACKWARD);
            if (result < 0)
                qCWarning(lcClip) << "seek failed, decoding from the start:" << avError(result);
        }

        m_from = piece->from;
        m_to = piece->to;
        m_started = false;
        m_videoDone = false;
        m_pendingAudio.clear();
        // Without a sound stream there is nothing to wait for, and the loop below ends on the
        // video alone.
        bool audioDone = m_streams.audio < 0;
        const AvPacket packet(av_packet_alloc());
        const Frame frame(av_frame_alloc());
        // Takes out all pictures the decoder has ready. Needing more input and reaching the end
        // both count as success; the loop also stops once picture() has seen the end of the range.
        const auto drain = [&]() -> ClipOutcome {
            for (;;) {
                const int got = avcodec_receive_frame(decoder.get(), frame.get());
                if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
                    return ClipOutcome::Saved;
                if (got < 0) {
                    *error = avError(got);
                    return ClipOutcome::Failed;
                }
                const auto unref = qScopeGuard([&] { av_frame_unref(frame.get()); });
                const ClipOutcome outcome = picture(frame.get(), progress, error);
                if (outcome != ClipOutcome::Saved || m_videoDone)
                    return outcome;
            }
        };
        // Sound and video packets are interleaved, so one stream can pass the end of the range
        // before the other. Reading goes on until both have.
        while (!m_videoDone || !audioDone) {
            result = av_read_frame(m_input, packet.get());
            if (result == AVERROR_EOF)
                break;
            if (result < 0) {
                *error = avError(result);
                return ClipOutcome::Failed;
            }
            const auto unref = qScopeGuard([&] { av_packet_unref(packet.get()); });
            if (packet->stream_index == m_streams.video && !m_videoDone) {
                result = avcodec_send_packet(decoder.get(), packet.get());
                if (result < 0 && result != AVERROR(EAGAIN)) {
                    *error = avError(result);
                    return ClipOutcome::Failed;
                }
                const ClipOutcome outcome = drain();
                if (outcome != ClipOutcome::Saved)
                    return outcome;
            } else if (packet->stream_index == m_streams.audio && !audioDone && packet->pts != AV_NOPTS_VALUE) {
                const double t = localTime(packet.get());
                if (t >= m_to) {
                    audioDone = true;
                } else if (t >= m_from - 1e-9) {
                    // The clone holds its own reference to the data, since the guard above
                    // releases packet at the end of each round.
                    m_pendingAudio.emplace_back(av_packet_clone(packet.get()));
                    if (m_started && !writeAudio(error))
                        return ClipOutcome::Failed;
                }
            }
        }
        if (!m_videoDone) {
            // A null packet tells the decoder that no more input comes, which makes it give out
            // the pictures it held back for reordering. This matters when the recording ends
            // before the range does.
            avcodec_send_packet(decoder.get(), nullptr);
            const ClipOutcome outcome = drain();
            if (outcome != ClipOutcome::Saved)
                return outcome;
        }
        if (!m_started) {
            *error = QStringLiteral("no picture in the range");
            return ClipOutcome::Failed;
        }
        if (!writeAudio(error))
            return ClipOutcome::Failed;
        // Hands the true bounds back to the caller, which computes the next piece's start from
        // them. At 30 pictures a second a range from 10.01 to 12.0 starts with the picture at
        // 10.0, so the piece becomes 10.0 to 12.0 and lasts 2 s rather than 1.99.
        piece->from = m_segmentStart;
        piece->to = m_segmentEnd;
        return ClipOutcome::Saved;
    }

    // Call once after the last piece: a null frame ends the encoder's input, and it then gives out
    // the pictures it still held for lookahead and reordering. It takes no further frames after
    // that.
    ClipOutcome flush(QString *error)
    {
        avcodec_send_frame(m_encoder, nullptr);
        return receivePackets(error) ? ClipOutcome::Saved : ClipOutcome::Failed;
    }

private:
    // Seconds on the recording's own timeline, starting at 0. The caller must make sure that pts
    // is set.
    double localTime(const AVPacket *packet) const
    {
        return avSeconds(packet->pts, m_input->streams[packet->stream_index]->time_base) - m_origin;
    }

    // The sound waits for the first picture, whose time starts the piece.
    bool writeAudio(QString *error)
    {
        for (const AvPacket &audio : m_pendingAudio) {
            if (localTime(audio.get()) < m_segmentStart - 1e-9)
                continue;
            const AVStream *in = m_input->streams[audio->stream_index];
            // Moves the sound by the same amount as the pictures. With origin 0.5, a piece
            // starting at 10.0 and outStart 4.0 the shift is 6.5 s, so a packet stamped 11.0 lands
            // at 4.5, half a second into the piece.
            const int64_t shift = avTicks(m_origin + m_segmentStart - m_outStart, in->time_base);
            audio->pts -= shift;
            if (audio->dts != AV_NOPTS_VALUE)
                audio->dts -= shift;
            av_packet_rescale_ts(audio.get(), in->time_base, m_trip->output()->streams[1]->time_base);
            audio->stream_index = 1;
            // The byte position belongs to the recording and means nothing in the clip; -1 marks
            // it as unknown.
            audio->pos = -1;
            if (!m_trip->write(audio.get(), error))
                return false;
        }
        m_pendingAudio.clear();
        return true;
    }

    // Drops what lies before the range, notes its end through m_videoDone, and otherwise draws on
    // the picture and encodes it. Saved here means "carry on", also for a dropped picture.
    ClipOutcome picture(AVFrame *frame, const std::function<bool(double)> &progress, QString *error)
    {
        const int64_t pts = frame->best_effort_timestamp;
        if (pts == AV_NOPTS_VALUE)
            return ClipOutcome::Saved;
        const double t = avSeconds(pts, m_input->streams[m_streams.video]->time_base) - m_origin;
        // A picture shown when the range starts belongs to it.
        if (t + m_frameSeconds <= m_from + 1e-9)
            return ClipOutcome::Saved;
        if (t >= m_to - 1e-9) {
            m_videoDone = true;
            return ClipOutcome::Saved;
        }
        // The first picture kept fixes the zero point for both streams; from here on waiting sound
        // can be written.
        if (!m_started) {
            m_started = true;
            m_segmentStart = t;
        }
        m_segmentEnd = t + m_frameSeconds;

        // A picture already in planar 4:2:0 is drawn on in place. It must be made writable first,
        // because the decoder may still refer to the same buffer to predict later pictures, and
        // the overlay would leak into those.
        AVFrame *planar = frame;
        if (frame->format != AV_PIX_FMT_YUV420P && frame->format != AV_PIX_FMT_YUVJ420P) {
            if (!convert(frame, error))
                return ClipOutcome::Failed;
            planar = m_converted.get();
        } else if (av_frame_make_writable(frame) < 0) {
            *error = QStringLiteral("out of memory");
            return ClipOutcome::Failed;
        }
        const int sample = m_track.sampleAt(m_piece, t);
        // Many pictures share one sample, so painting happens when the sample changes and the
        // blend below reuses the result. The piece is compared too, as the same index in another
        // recording is a different sample.
        if (sample != m_shownSample || m_piece != m_shownPiece) {
            m_shownSample = sample;
            m_shownPiece = m_piece;
            m_picture.fill(Qt::transparent);
            QPainter painter(&m_picture);
            paintOverlay(&painter, m_picture.size(), m_track.contentAt(m_piece, sample));
            painter.end();
            m_overlay.set(m_picture, m_regions);
        }
        m_overlay.blend(planar->data, planar->linesize);
        // Places the picture on the clip's timeline: with outStart 4.0 and a piece starting at
        // 10.0, the one at 10.5 gets 4.5 s, in ticks of the encoder.
        planar->pts = avTicks(m_outStart + t - m_segmentStart, m_encoder->time_base);
        // The decoder leaves the source's picture type in the frame, and x264 would take it as a
        // demand. Clearing it leaves the choice to the encoder.
        planar->pict_type = AV_PICTURE_TYPE_NONE;
        const int result = avcodec_send_frame(m_encoder, planar);
        if (result < 0) {
            *error = avError(result);
            return ClipOutcome::Failed;
        }
        // Emptying the encoder after each picture keeps it ready to accept the next one.
        if (!receivePackets(error))
            return ClipOutcome::Failed;
        return progress(m_pieceOffset + t) ? ClipOutcome::Saved : ClipOutcome::Cancelled;
    }

    // Brings a picture to 4:2:0 at the encoder's size in m_converted, which is reused and so holds
    // the result until the next call.
    bool convert(const AVFrame *frame, QString *error)
    {
        if (!m_converted) {
            m_converted.reset(av_frame_alloc());
            m_converted->format = AV_PIX_FMT_YUV420P;
            m_converted->width = m_encoder->width;
            m_converted->height = m_encoder->height;
            if (av_frame_get_buffer(m_converted.get(), 0) < 0) {
                *error = QStringLiteral("out of memory");
                return false;
            }
        }
        // sws_getCachedContext returns the old context when the parameters match, or frees it and
        // makes a new one. Hence release(): the unique_ptr must not free it a second time.
        m_scaler.reset(sws_getCachedContext(m_scaler.release(), frame->width, frame->height,
                                            AVPixelFormat(frame->format), m_encoder->width, m_encoder->height,
                                            AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr));
        // The encoder may still hold a reference to the previous picture in this buffer; making it
        // writable gives the new one memory of its own in that case.
        if (!m_scaler || av_frame_make_writable(m_converted.get()) < 0) {
            *error = QStringLiteral("cannot convert the pictures for the encoder");
            return false;
        }
        sws_scale(m_scaler.get(), frame->data, frame->linesize, 0, frame->height, m_converted->data,
                  m_converted->linesize);
        return true;
    }

    // Moves finished packets to the output until the encoder wants more input or, after a flush,
    // has reached its end. Finding none is normal, as x264 delays its first packets.
    bool receivePackets(QString *error)
    {
        const AvPacket packet(av_packet_alloc());
        for (;;) {
            const int got = avcodec_receive_packet(m_encoder, packet.get());
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
                return true;
            if (got < 0) {
                *error = avError(got);
                return false;
            }
            // A last picture without a length would be cut off by the
            // container's edit list.
            if (packet->duration <= 0)
                packet->duration = avTicks(m_frameSeconds, m_encoder->time_base);
            // The muxer may choose another time base than the encoder's when the header is
            // written, so the stream's own is read here.
            av_packet_rescale_ts(packet.get(), m_encoder->time_base, m_trip->output()->streams[0]->time_base);
            packet->stream_index = 0;
            const bool written = m_trip->write(packet.get(), error);
            av_packet_unref(packet.get());
            if (!written)
                return false;
        }
    }

    ClipTrip *m_trip;
    AVCodecContext *m_encoder;
    const OverlayTrack &m_track;
    QImage m_picture;
    QVector<QRect> m_regions;
    YuvOverlay m_overlay;
    Frame m_converted;
    std::unique_ptr<SwsContext, ScalerFree> m_scaler;
    // sampleAt returns -1 for "no sample", so -2 marks that nothing has been drawn yet.
    int m_shownSample = -2;
    int m_shownPiece = -1;

    int m_piece = 0;
    AVFormatContext *m_input = nullptr;
    SourceStreams m_streams;
    double m_origin = 0.0;
    double m_outStart = 0.0;
    double m_pieceOffset = 0.0;
    double m_frameSeconds = 0.0;
    double m_from = 0.0;
    double m_to = 0.0;
    bool m_started = false;
    bool m_videoDone = false;
    double m_segmentStart = 0.0;
    double m_segmentEnd = 0.0;
    // Sound of the range read before the first picture was known; emptied by each successful
    // writeAudio.
    std::vector<AvPacket> m_pendingAudio;
};

} // namespace

QStringList overlayPresets()
{
    return {"ultrafast", "superfast", "veryfast", "faster", "fast", "medium", "slow", "slower", "veryslow"};
}

// Rewrites the bounds of the pieces in cut to the whole pictures that were copied. A failure
// leaves its reason in error, while a cancel returns without setting one.
ClipOutcome overlayClip(const OverlayOptions &options, const QStringList &recordings, double start, double end,
                        const QString &outPath, const QString &fileType, const ClipProgress &progress,
                        ClipCut *cut, QString *error)
{
    ClipTrip trip;
    if (!trip.open(recordings, start, end, cut, error))
        return ClipOutcome::Failed;
    if (!overlayPresets().contains(options.preset)) {
        *error = QStringLiteral("unknown encoder preset \"%1\"").arg(options.preset);
        return ClipOutcome::Failed;
    }
    const AVCodec *codec = avcodec_find_encoder_by_name("libx264");
    if (!codec) {
        *error = QStringLiteral("libavcodec was built without the x264 encoder");
        return ClipOutcome::Failed;
    }
    // The first piece sets size, aspect ratio and rate for the whole clip, since one encoder
    // serves all pieces.
    const int first = cut->pieces.first().recording;
    const AVStream *video = trip.input(first)->streams[trip.streams(first).video];
    const Codec encoder(avcodec_alloc_context3(codec));
    encoder->width = video->codecpar->width;
    encoder->height = video->codecpar->height;
    encoder->sample_aspect_ratio = video->codecpar->sample_aspect_ratio;
    encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    encoder->time_base = video->time_base;
    encoder->framerate = video->avg_frame_rate;
    encoder->thread_count = 0;
    const AVOutputFormat *format = av_guess_format(fileType.toLatin1().constData(), nullptr, nullptr);
    // Such containers keep the codec headers once in the file header instead of in the stream. The
    // flag has to be set before the encoder is opened, as that is when it produces them.
    if (format && (format->flags & AVFMT_GLOBALHEADER))
        encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(encoder->priv_data, "preset", options.preset.toLatin1().constData(), 0);
    int result = avcodec_open2(encoder.get(), codec, nullptr);
    if (result < 0) {
        *error = QStringLiteral("x264: %1").arg(avError(result));
        return ClipOutcome::Failed;
    }
    // Needs the opened encoder, whose parameters describe the video stream in the header.
    if (!trip.createOutput(outPath, fileType, first, encoder.get(), error))
        return ClipOutcome::Failed;

    // Built before the copying, because copy changes the pieces' bounds and the route is picked by
    // the range as asked for.
    const OverlayTrack track(&trip, *cut, options);
    OverlayEncoder copier(&trip, encoder.get(), track);
    const double length = end - start;
    double outStart = 0.0;
    for (int i = 0; i < cut->pieces.size(); ++i) {
        ClipPiece &piece = cut->pieces[i];
        // With a range from 100 to 120, trip time 105 reports 0.25. The clamp is needed because
        // the first picture may begin a little before start.
        const auto told = [&](double tripTime) { return progress(std::clamp((tripTime - start) / length, 0.0, 1.0)); };
        const ClipOutcome outcome = copier.copy(i, &piece, outStart, told, error);
        if (outcome != ClipOutcome::Saved) {
            if (outcome == ClipOutcome::Failed)
                *error = QStringLiteral("%1: %2").arg(recordings.at(piece.recording), *error);
            return outcome;
        }
        // Uses the bounds copy has just widened, so the next piece follows the last picture
        // without gap or overlap.
        outStart += piece.to - piece.from;
    }
    // The encoder's held-back pictures have to be written before the file is finished.
    if (copier.flush(error) != ClipOutcome::Saved || !trip.finish(error)) {
        *error = QStringLiteral("%1: %2").arg(outPath, *error);
        return ClipOutcome::Failed;
    }
    return ClipOutcome::Saved;
}
