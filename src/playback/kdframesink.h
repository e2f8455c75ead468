#pragma once

// Where the engine hands each decoded picture (planar I420, rows exactly
// width bytes wide). Called on libVLC's decoder thread; the data are valid
// only during the call.
class KdFrameSink
{
public:
    virtual ~KdFrameSink() = default;
    virtual void showFrame(const void *data, int width, int height) = 0;
};
