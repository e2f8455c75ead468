#pragma once

#include "playback/kdframesink.h"

#include <QByteArray>
#include <QMutex>

#include <atomic>

// Between one player and its sink: passes the pictures on, or, while the
// player is prepared but not yet shown (or paused, showing its picture),
// keeps the latest one back. Released, it hands that picture to the sink at
// once and passes every later one on.
// The decoder's thread locks and unlocks; the GUI thread releases. At most
// one picture is written at a time, as the sink expects: the held one is
// handed over between two of the decoder's pictures.
class KdFrameRoute : public KdFrameSink
{
public:
    KdFrameRoute(KdFrameSink *sink, bool held);

    void *lockFrame(int width, int height, int bytes) override;
    void unlockFrame() override;

    void release();
    // Keeps the pictures back again, from the next one written on.
    void hold();
    // True once, after the first picture was written, held back or handed on.
    bool takeFirstPicture();

private:
    void passHeldPicture();

    KdFrameSink *const m_sink;
    // Guards everything below: the decoder's thread and the GUI thread
    // (release) both reach it.
    QMutex m_mutex;
    bool m_held;
    // The picture being written goes to the held buffer, not the sink.
    bool m_writingHeld = false;
    bool m_passWhenWritten = false;
    QByteArray m_picture;
    int m_width = 0;
    int m_height = 0;
    bool m_hasPicture = false;
    bool m_hadPicture = false;
    std::atomic<bool> m_firstPicture{false};
};
