/*
 * Feeds packets to one libavcodec context and counts the frames that come out undamaged. open()
 * must succeed first; then decode() runs packet by packet and flush() fetches what the decoder
 * still holds back, both collecting frames through receive(), which also notes picture size and
 * output order. firstFrameDecodes() is a separate trial mode that clears the decoder's state on
 * each call, so it should not be mixed with a running decode() on the same object.
 */
#include "repair/avdecoder.h"

#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/log.h>
}

AvDecoder::AvDecoder()
{
    // Damaged input is expected here; each failure is counted, not logged.
    av_log_set_level(AV_LOG_QUIET);
    m_packet = av_packet_alloc();
    m_frame = av_frame_alloc();
}

AvDecoder::~AvDecoder()
{
    avcodec_free_context(&m_context);
    av_packet_free(&m_packet);
    av_frame_free(&m_frame);
}

bool AvDecoder::open(Codec codec, const QByteArray &extradata, int channels, int sampleRate)
{
    const AVCodecID id = codec == Codec::H264 ? AV_CODEC_ID_H264
        : codec == Codec::H265                ? AV_CODEC_ID_HEVC
                                              : AV_CODEC_ID_AAC;
    const AVCodec *decoder = avcodec_find_decoder(id);
    if (!decoder || !m_packet || !m_frame)
        return false;
    // Opening again drops the earlier context; the call also nulls the pointer, so a failed
    // allocation below leaves no stale one.
    avcodec_free_context(&m_context);
    m_context = avcodec_alloc_context3(decoder);
    if (!m_context)
        return false;
    if (!extradata.isEmpty()) {
        // libavcodec may read past the end of extradata, hence the zeroed padding. The context
        // owns this buffer and frees it with itself.
        m_context->extradata = static_cast<uint8_t *>(av_mallocz(size_t(extradata.size()) + AV_INPUT_BUFFER_PADDING_SIZE));
        if (!m_context->extradata)
            return false;
        memcpy(m_context->extradata, extradata.constData(), size_t(extradata.size()));
        m_context->extradata_size = extradata.size();
    }
    if (codec == Codec::Aac) {
        av_channel_layout_default(&m_context->ch_layout, channels > 0 ? channels : 1);
        m_context->sample_rate = sampleRate;
    }
    m_context->err_recognition = AV_EF_EXPLODE | AV_EF_BITSTREAM | AV_EF_BUFFER | AV_EF_CRCCHECK;
    // One thread: the walk, not the decoding, sets the pace, and each more
    // thread holds pictures of its own.
    m_context->thread_count = 1;
    return avcodec_open2(m_context, decoder, nullptr) == 0;
}

int AvDecoder::receive()
{
    int frames = 0;
    while (true) {
        const int result = avcodec_receive_frame(m_context, m_frame);
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return frames;
        if (result < 0)
            return frames;
        // A frame can come out although errors were noted in it. Such a frame changes neither the
        // count, the size nor the output order.
        if (!m_frame->decode_error_flags && !(m_frame->flags & AV_FRAME_FLAG_CORRUPT)) {
            m_width = m_frame->width;
            m_height = m_frame->height;
            m_order.append(m_frame->pts);
            ++frames;
        }
        av_frame_unref(m_frame);
    }
}

int AvDecoder::decode(const char *data, int size, qint64 pts)
{
    if (!m_context || size <= 0)
        return -1;
    av_packet_unref(m_packet);
    if (av_new_packet(m_packet, size) < 0)
        return -1;
    memcpy(m_packet->data, data, size_t(size));
    // The decoder hands pts back with the picture, which may emerge only after later packets, so
    // the frames counted by this call can belong to earlier ones.
    m_packet->pts = pts;
    if (avcodec_send_packet(m_context, m_packet) < 0)
        return -1;
    return receive();
}

bool AvDecoder::firstFrameDecodes(const char *data, int size)
{
    if (!m_context || size <= 0)
        return false;
    // Leftovers of the previous trial, failed or not, would otherwise influence this one.
    avcodec_flush_buffers(m_context);
    av_packet_unref(m_packet);
    if (av_new_packet(m_packet, size) < 0)
        return false;
    memcpy(m_packet->data, data, size_t(size));
    if (avcodec_send_packet(m_context, m_packet) < 0 || avcodec_receive_frame(m_context, m_frame) < 0)
        return false;
    const bool clean = !m_frame->decode_error_flags;
    av_frame_unref(m_frame);
    return clean;
}

int AvDecoder::flush()
{
    // A null packet starts draining: the decoder gives out its held frames and then accepts no
    // packets until reset().
    if (!m_context || avcodec_send_packet(m_context, nullptr) < 0)
        return 0;
    return receive();
}

void AvDecoder::reset()
{
    if (m_context)
        avcodec_flush_buffers(m_context);
}
