#pragma once

// Plane geometry of a chroma, as libVLC's core describes it: for each plane
// the ratio of its width and height to the picture's, and the bytes per
// sample.
struct PlaneRatio {
    unsigned num = 1;
    unsigned den = 1;
};

struct ChromaGeometry {
    unsigned planeCount = 0;
    struct {
        PlaneRatio w;
        PlaneRatio h;
    } planes[4];
    unsigned pixelSize = 1;
};

// Fills the pitches and lines libVLC allocates for a width x height picture
// of that chroma (widths aligned to the chroma's macro pixels, heights to 32
// plus a margin) and returns the total size in bytes. visiblePitches and
// visibleLines may be null.
unsigned computePlaneLayout(const ChromaGeometry &chroma, unsigned width, unsigned height,
                            unsigned *pitches, unsigned *lines,
                            unsigned *visiblePitches = nullptr, unsigned *visibleLines = nullptr);
