/*
 * Computes the padded size of each plane of a picture and the bytes they take together. One pass
 * over the planes collects the alignment they all need; the next scales the aligned picture down
 * to each plane.
 */
#include "playback/planelayout.h"

#include "playback/playbacklog.h"

#include <algorithm>

namespace {

unsigned gcd(unsigned a, unsigned b)
{
    while (b != 0) {
        const unsigned r = a % b;
        a = b;
        b = r;
    }
    return a;
}

unsigned lcm(unsigned a, unsigned b)
{
    return a * b / gcd(a, b);
}

} // namespace

unsigned computePlaneLayout(const ChromaGeometry &chroma, unsigned width, unsigned height,
                            unsigned *pitches, unsigned *lines,
                            unsigned *visiblePitches, unsigned *visibleLines)
{
    unsigned moduloW = 1;
    unsigned moduloH = 1;
    unsigned ratioH = 1;
    for (unsigned i = 0; i < chroma.planeCount; ++i) {
        // A den of 0 would make the modulo 0, and the rounding below divides by it.
        moduloW = lcm(moduloW, 8 * chroma.planes[i].w.den);
        moduloH = lcm(moduloH, 8 * chroma.planes[i].h.den);
        ratioH = std::max(ratioH, chroma.planes[i].h.den);
    }
    moduloH = lcm(moduloH, 32);

    const unsigned alignedWidth = (width + moduloW - 1) / moduloW * moduloW;
    const unsigned alignedHeight = (height + moduloH - 1) / moduloH * moduloH;
    // Leaves two spare lines even in the most subsampled plane: with an h of 1/2, height 1080
    // aligns to 1088 and extends to 1092, so that plane gets 546.
    const unsigned extendedHeight = alignedHeight + 2 * ratioH;

    unsigned size = 0;
    for (unsigned i = 0; i < chroma.planeCount; ++i) {
        const PlaneRatio &w = chroma.planes[i].w;
        const PlaneRatio &h = chroma.planes[i].h;
        pitches[i] = w.num * alignedWidth / w.den * chroma.pixelSize;
        lines[i] = h.num * extendedHeight / h.den;
        if (visiblePitches)
            visiblePitches[i] = w.num * width / w.den * chroma.pixelSize;
        if (visibleLines)
            visibleLines[i] = h.num * height / h.den;
        qCDebug(lcPlayback) << "========  i = " << i << "pitches[i]" << pitches[i] << "and" << lines[i];
        size += pitches[i] * lines[i];
    }
    return size;
}
