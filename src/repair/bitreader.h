#ifndef BITREADER_H
#define BITREADER_H

// Reads the bits of the first bytes of a NAL unit's payload, enough for the
// leading Exp-Golomb fields of a slice header or parameter set. Emulation
// prevention bytes are not removed: none occurs in the first few bytes the
// fields here take.
class BitReader
{
public:
    BitReader(const unsigned char *data, int size) : m_data(data), m_size(size) {}

    // -1 once the bytes run out.
    int bit()
    {
        if (m_bit >= m_size * 8)
            return -1;
        const int value = (m_data[m_bit / 8] >> (7 - m_bit % 8)) & 1;
        ++m_bit;
        return value;
    }
    // An unsigned Exp-Golomb number, -1 when it runs out or is too long.
    int expGolomb()
    {
        int zeros = 0;
        int b;
        while ((b = bit()) == 0) {
            if (++zeros > 30)
                return -1;
        }
        if (b < 0)
            return -1;
        int value = 0;
        for (int i = 0; i < zeros; ++i) {
            const int v = bit();
            if (v < 0)
                return -1;
            value = value << 1 | v;
        }
        return (1 << zeros) - 1 + value;
    }

private:
    const unsigned char *m_data;
    int m_size;
    int m_bit = 0;
};

#endif
