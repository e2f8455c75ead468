#ifndef CLIPTRIP_H
#define CLIPTRIP_H

#include <memory>
#include <vector>

#include <QString>
#include <QStringList>

#include "clip/clipremux.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

struct AvInputCloser {
    void operator()(AVFormatContext *context) const { avformat_close_input(&context); }
};
struct AvPacketFree {
    void operator()(AVPacket *packet) const { av_packet_free(&packet); }
};
using AvPacket = std::unique_ptr<AVPacket, AvPacketFree>;

QString avError(int code);
double avSeconds(int64_t ticks, AVRational timeBase);
int64_t avTicks(double seconds, AVRational timeBase);

// The streams a clip takes from a recording: the video, and the sound when
// there is one.
struct SourceStreams {
    int video = -1;
    int audio = -1;
};

// The recordings of a clip opened with libavformat, and the clip file they
// are written to: stream 0 the video, stream 1 the sound.
class ClipTrip
{
public:
    ClipTrip();
    ~ClipTrip();
    ClipTrip(const ClipTrip &) = delete;
    ClipTrip &operator=(const ClipTrip &) = delete;

    // Opens the recordings and finds the pieces of [start, end) in cut;
    // fails when the range lies outside them or when the pieces were not
    // recorded alike (one stream cannot hold them).
    bool open(const QStringList &recordings, double start, double end, ClipCut *cut, QString *error);
    AVFormatContext *input(int recording) const { return m_inputs[size_t(recording)].get(); }
    SourceStreams streams(int recording) const { return m_streams[size_t(recording)]; }
    // Where the recording's own time starts on its timeline, seconds.
    double timeOrigin(int recording) const;
    QString recordingPath(int recording) const { return m_recordings.at(recording); }

    // The clip file of fileType at outPath, its video copied from the first
    // piece or, with encoder, encoded by it; its sound copied. Writes the header.
    bool createOutput(const QString &outPath, const QString &fileType, int firstRecording,
                      const AVCodecContext *encoder, QString *error);
    AVFormatContext *output() const { return m_output; }
    bool hasSound() const { return m_output && m_output->nb_streams > 1; }
    // packet carries the output stream's index and time base. Sound that
    // overlaps what is already there is dropped; pictures keep their order.
    bool write(AVPacket *packet, QString *error);
    bool finish(QString *error);

private:
    QStringList m_recordings;
    std::vector<std::unique_ptr<AVFormatContext, AvInputCloser>> m_inputs;
    std::vector<SourceStreams> m_streams;
    AVFormatContext *m_output = nullptr;
    std::vector<int64_t> m_lastDts;
};

#endif
