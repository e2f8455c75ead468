#ifndef YUVOVERLAY_H
#define YUVOVERLAY_H

#include <cstdint>
#include <vector>

#include <QImage>
#include <QRect>
#include <QVector>

// A painted overlay made ready for blending into 4:2:0 pictures, so that
// the painting and the colour conversion are done once per change of the
// content and each picture only pays for the blend.
class YuvOverlay
{
public:
    // picture: premultiplied ARGB of the pictures' size, transparent outside
    // regions.
    void set(const QImage &picture, const QVector<QRect> &regions);
    // Blends into the Y, U and V planes of a picture of that size.
    void blend(uint8_t *const planes[3], const int linesizes[3]) const;

private:
    // Per pixel what the overlay adds, and how much of the picture stays
    // (255 - alpha); luma at full size, chroma per 2 × 2 block.
    struct Region {
        QRect luma;
        std::vector<uint8_t> y;
        std::vector<uint8_t> keepY;
        std::vector<int16_t> u;
        std::vector<int16_t> v;
        std::vector<uint8_t> keepC;
    };
    std::vector<Region> m_regions;
};

#endif
