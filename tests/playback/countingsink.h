#ifndef COUNTINGSINK_H
#define COUNTINGSINK_H

#include "playback/kdframesink.h"

#include <QAtomicInt>
#include <QByteArray>

// Counts the pictures handed over; no widget, no window. The count is read
// on the test's thread while libVLC's threads add to it.
class CountingSink : public KdFrameSink
{
public:
    void *lockFrame(int, int, int bytes) override
    {
        buffer.resize(bytes);
        return buffer.data();
    }
    void unlockFrame() override { frames.ref(); }
    QByteArray buffer;
    QAtomicInt frames;
};

#endif // COUNTINGSINK_H
