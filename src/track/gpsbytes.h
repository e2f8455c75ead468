#ifndef GPSBYTES_H
#define GPSBYTES_H

#include <cstdint>
#include <cstring>

// Fixed-width numbers from raw record bytes, in the byte order the layout
// names; the caller has checked that the bytes are there.

inline uint16_t be16(const unsigned char *p)
{
    return uint16_t(p[0] << 8 | p[1]);
}

inline uint32_t be32(const unsigned char *p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

inline uint64_t be64(const unsigned char *p)
{
    return uint64_t(be32(p)) << 32 | be32(p + 4);
}

inline uint16_t le16(const unsigned char *p)
{
    return uint16_t(p[0] | p[1] << 8);
}

inline int32_t le32(const unsigned char *p)
{
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

inline uint64_t le64(const unsigned char *p)
{
    return uint64_t(uint32_t(le32(p))) | uint64_t(uint32_t(le32(p + 4))) << 32;
}

// The IEEE value of the same width whose bits these are.
template <typename Real, typename Bits>
Real realFromBits(Bits bits)
{
    static_assert(sizeof(Real) == sizeof(Bits), "a real of the bits' width");
    Real value;
    memcpy(&value, &bits, sizeof value);
    return value;
}

inline float leFloat(const unsigned char *p)
{
    return realFromBits<float>(le32(p));
}

#endif
