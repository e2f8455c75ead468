#ifndef REPAIRREFERENCE_H
#define REPAIRREFERENCE_H

#include <QByteArray>
#include <QSet>
#include <QString>

#include "repair/mp4box.h"

// What a healthy recording of the same camera tells about one cut short:
// its sample descriptions, time scales and track layout. Only its index is
// read, never its media data.
class RepairReference
{
public:
    enum class Video { None, H264, H265 };
    enum class Audio { None, Aac, Pcm };

    // False with the reason when the file is no complete recording with a
    // video track the repair can rebuild.
    bool load(const QString &path, QString *error);

    QString path;
    QByteArray ftyp;
    Mp4Box moov;
    // Indexes of the tracks in moov.children; -1 when missing.
    int videoTrak = -1;
    int audioTrak = -1;
    int gpsIndexBox = -1;

    Video video = Video::None;
    // The length size of the NAL units, from the avcC or hvcC box.
    int nalLengthSize = 4;
    QByteArray videoConfig;
    // The picture parameter set ids the camera uses (H.264).
    QSet<int> pictureParameterSets;
    int width = 0;
    int height = 0;
    quint32 videoTimescale = 0;
    quint32 frameDuration = 0;
    // No picture of this camera is larger: a bound for what a NAL unit may claim.
    qint64 largestSample = 0;

    Audio audio = Audio::None;
    QByteArray audioConfig;
    int channels = 0;
    int sampleRate = 0;
    quint32 audioTimescale = 0;
    // AAC: time scale units per frame. PCM: bytes per sample frame and per
    // chunk, the camera writing whole chunks of one size.
    quint32 audioFrameDuration = 0;
    int pcmFrameBytes = 0;
    qint64 pcmChunkBytes = 0;

    // "H.264 1920×1080", as said to the user.
    QString videoText() const;
    QString audioText() const;
};

// The sample table of a track: stbl inside mdia/minf.
Mp4Box *sampleTableOf(Mp4Box *trak);
const Mp4Box *sampleTableOf(const Mp4Box *trak);

#endif
