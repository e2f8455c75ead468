/*
 * Turns a painted ARGB picture into Y, U and V amounts per region and blends them into planar
 * 4:2:0 pictures. set() does the costly conversion and replaces the regions held before; blend()
 * only reads them, so it can run on picture after picture. As the colour is premultiplied, a
 * blended sample is the stored amount plus the picture's sample scaled by 255 - alpha. The planes
 * given to blend() must cover the size of the picture given to set(), since the regions were
 * clipped to that.
 */
#include "clip/yuvoverlay.h"

#include <algorithm>

namespace {

// value * keep / 255, rounded.
inline int scaled(int value, int keep)
{
    // Adding 127 before the division rounds to nearest for products of zero or more: 100 * 127
    // gives 12827 / 255 = 50.
    return (value * keep + 127) / 255;
}

} // namespace

void YuvOverlay::set(const QImage &picture, const QVector<QRect> &regions)
{
    const QImage argb = picture.format() == QImage::Format_ARGB32_Premultiplied
        ? picture
        : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    m_regions.clear();
    for (const QRect &wanted : regions) {
        // Whole chroma blocks: even corners, inside the picture.
        const QRect luma = QRect(QPoint(wanted.left() & ~1, wanted.top() & ~1),
                                 QPoint(wanted.right() | 1, wanted.bottom() | 1))
                               .intersected(QRect(0, 0, argb.width() & ~1, argb.height() & ~1));
        // QRect's right and bottom are inclusive, so odd ones make even sizes: left 27 and right
        // 614 become 26 and 615, which is 590 wide. A region wholly outside the picture ends up
        // empty.
        if (luma.isEmpty())
            continue;
        Region region;
        region.luma = luma;
        const int w = luma.width();
        const int h = luma.height();
        region.y.resize(size_t(w * h));
        region.keepY.resize(size_t(w * h));
        region.u.resize(size_t(w * h / 4));
        region.v.resize(size_t(w * h / 4));
        region.keepC.resize(size_t(w * h / 4));
        for (int row = 0; row < h; row += 2) {
            for (int col = 0; col < w; col += 2) {
                int u = 0;
                int v = 0;
                int alpha = 0;
                for (int dy = 0; dy < 2; ++dy) {
                    const QRgb *line = reinterpret_cast<const QRgb *>(argb.constScanLine(luma.top() + row + dy));
                    for (int dx = 0; dx < 2; ++dx) {
                        const QRgb p = line[luma.left() + col + dx];
                        const int r = qRed(p);
                        const int g = qGreen(p);
                        const int b = qBlue(p);
                        const int a = qAlpha(p);
                        // BT.601 limited range, on premultiplied colour: the
                        // offsets count only as much as the overlay covers.
                        const size_t i = size_t((row + dy) * w + col + dx);
                        region.y[i] = uint8_t(std::clamp(((66 * r + 129 * g + 25 * b + 128) >> 8) + scaled(16, a), 0, 255));
                        region.keepY[i] = uint8_t(255 - a);
                        // u and v gather four pixels at 256 times their size, so the sums are
                        // divided by 4 and then by 256 below; opaque blue gives 112 + 128 = 240
                        // for u.
                        u += -38 * r - 74 * g + 112 * b;
                        v += 112 * r - 94 * g - 18 * b;
                        alpha += a;
                    }
                }
                const size_t c = size_t(row / 2 * (w / 2) + col / 2);
                alpha = (alpha + 2) / 4;
                region.u[c] = int16_t((u / 4 + 128) / 256 + scaled(128, alpha));
                region.v[c] = int16_t((v / 4 + 128) / 256 + scaled(128, alpha));
                region.keepC[c] = uint8_t(255 - alpha);
            }
        }
        m_regions.push_back(std::move(region));
    }
}

void YuvOverlay::blend(uint8_t *const planes[3], const int linesizes[3]) const
{
    for (const Region &region : m_regions) {
        const QRect &luma = region.luma;
        const int w = luma.width();
        for (int row = 0; row < luma.height(); ++row) {
            // Rows are stepped by the line size, which may be wider than the picture.
            uint8_t *y = planes[0] + (luma.top() + row) * linesizes[0] + luma.left();
            const size_t base = size_t(row * w);
            for (int col = 0; col < w; ++col) {
                const int keep = region.keepY[base + size_t(col)];
                // Keep 255 means alpha 0, where premultiplied colour adds nothing either, so the
                // sample can stay as it is.
                if (keep == 255)
                    continue;
                // Half-covering white (alpha 128) over a luma of 100: 50 kept plus 118 added gives
                // 168.
                y[col] = uint8_t(std::min(255, scaled(y[col], keep) + region.y[base + size_t(col)]));
            }
        }
        // Region edges are even in luma, so halving them lands exactly on chroma samples.
        for (int row = 0; row < luma.height() / 2; ++row) {
            uint8_t *u = planes[1] + (luma.top() / 2 + row) * linesizes[1] + luma.left() / 2;
            uint8_t *v = planes[2] + (luma.top() / 2 + row) * linesizes[2] + luma.left() / 2;
            const size_t base = size_t(row * (w / 2));
            for (int col = 0; col < w / 2; ++col) {
                const int keep = region.keepC[base + size_t(col)];
                if (keep == 255)
                    continue;
                u[col] = uint8_t(std::clamp(scaled(u[col], keep) + region.u[base + size_t(col)], 0, 255));
                v[col] = uint8_t(std::clamp(scaled(v[col], keep) + region.v[base + size_t(col)], 0, 255));
            }
        }
    }
}
