#ifndef AVDECODER_H
#define AVDECODER_H

#include <QByteArray>
#include <QVector>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

// A libavcodec decoder that reports every damaged packet as an error
// instead of hiding it, so that what it decodes can be claimed recovered.
class AvDecoder
{
public:
    enum class Codec { H264, H265, Aac };

    AvDecoder();
    ~AvDecoder();
    AvDecoder(const AvDecoder &) = delete;
    AvDecoder &operator=(const AvDecoder &) = delete;

    // extradata as the sample description holds it (avcC, hvcC, or the
    // AAC decoder configuration); channels and rate for audio.
    bool open(Codec codec, const QByteArray &extradata, int channels = 0, int sampleRate = 0);
    // The frames that came out whole after the packet (a damaged one is not
    // counted), or -1 when the decoder refused the packet. pts comes back
    // with the picture the packet holds.
    int decode(const char *data, int size, qint64 pts = 0);
    // From a fresh state: the packet's first frame decodes. The rest of the
    // packet is not looked at, so the shortest such packet is the frame.
    bool firstFrameDecodes(const char *data, int size);
    // Frames still held back (reordering), after the last packet.
    int flush();
    // Forgets all state, as before the first packet.
    void reset();
    // The decoded picture size, once a picture came out.
    int width() const { return m_width; }
    int height() const { return m_height; }
    // The pts of every whole frame, in the order they came out: for
    // pictures, the order they are shown in.
    const QVector<qint64> &outputOrder() const { return m_order; }

private:
    int receive();

    AVCodecContext *m_context = nullptr;
    AVPacket *m_packet = nullptr;
    AVFrame *m_frame = nullptr;
    int m_width = 0;
    int m_height = 0;
    QVector<qint64> m_order;
};

#endif
