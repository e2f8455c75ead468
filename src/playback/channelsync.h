#ifndef CHANNELSYNC_H
#define CHANNELSYNC_H

#include <QtGlobal>

// What keeps a channel in step with the main one: a rate a little off the
// main one's while it catches up or waits, or a seek when it is too far.
struct ChannelCorrection {
    bool seek = false;
    float rate = 1.0f;
};

// Farther than this the rate would take too long: the channel seeks.
constexpr qint64 kChannelSeekLagMs = 1000;

// lagMs: how far the channel's picture is behind the main one's (negative
// when ahead); frameMs: one frame of the main one; rate: the main one's.
ChannelCorrection channelCorrection(qint64 lagMs, qint64 frameMs, float rate);

#endif
