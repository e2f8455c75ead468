#ifndef DELIVERFRAME_H
#define DELIVERFRAME_H

#include "playback/kdframesink.h"

#include <QByteArray>

#include <cstring>

// Hands a dense I420 picture to a sink the way the decoder does: written
// into the sink's buffer between lockFrame and unlockFrame.
inline void deliverFrame(KdFrameSink &sink, const QByteArray &frame, int width, int height)
{
    void *target = sink.lockFrame(width, height, frame.size());
    std::memcpy(target, frame.constData(), size_t(frame.size()));
    sink.unlockFrame();
}

#endif // DELIVERFRAME_H
