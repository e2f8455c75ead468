#pragma once

// Where a player's pictures go. Both calls come in pairs on the decoder's
// thread: the decoder writes one dense I420 picture (rows exactly as wide as
// the picture, the three planes one after another, as i420Layout places
// them) into the buffer lockFrame returns, then hands it over with
// unlockFrame. The buffer holds at least bytes bytes, the most the decoder
// may write, and stays the sink's: nothing copies the picture again.
class KdFrameSink
{
public:
    virtual ~KdFrameSink() = default;
    virtual void *lockFrame(int width, int height, int bytes) = 0;
    virtual void unlockFrame() = 0;
};
