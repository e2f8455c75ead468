#include "playback/kdframeroute.h"

#include <cstring>

KdFrameRoute::KdFrameRoute(KdFrameSink *sink, bool held)
    : m_sink(sink)
    , m_held(held)
{
}

void *KdFrameRoute::lockFrame(int width, int height, int bytes)
{
    QMutexLocker locker(&m_mutex);
    m_writingHeld = m_held;
    if (!m_writingHeld)
        return m_sink->lockFrame(width, height, bytes);
    m_picture.resize(bytes);
    m_width = width;
    m_height = height;
    return m_picture.data();
}

void KdFrameRoute::unlockFrame()
{
    QMutexLocker locker(&m_mutex);
    if (!m_hadPicture)
        m_firstPicture = true;
    m_hadPicture = true;
    if (!m_writingHeld) {
        m_sink->unlockFrame();
        return;
    }
    m_writingHeld = false;
    m_hasPicture = true;
    if (m_passWhenWritten) {
        m_passWhenWritten = false;
        passHeldPicture();
    }
}

// A picture being written into the held buffer is handed over once it is
// complete, by the decoder's own unlock.
void KdFrameRoute::release()
{
    QMutexLocker locker(&m_mutex);
    if (!m_held)
        return;
    m_held = false;
    if (m_writingHeld)
        m_passWhenWritten = true;
    else
        passHeldPicture();
}

// A picture being written into the sink goes there still: only the next
// one is kept back.
void KdFrameRoute::hold()
{
    QMutexLocker locker(&m_mutex);
    m_held = true;
}

bool KdFrameRoute::takeFirstPicture()
{
    return m_firstPicture.exchange(false);
}

void KdFrameRoute::passHeldPicture()
{
    if (!m_hasPicture)
        return;
    void *frame = m_sink->lockFrame(m_width, m_height, m_picture.size());
    std::memcpy(frame, m_picture.constData(), size_t(m_picture.size()));
    m_sink->unlockFrame();
    m_picture = QByteArray();
    m_hasPicture = false;
}
