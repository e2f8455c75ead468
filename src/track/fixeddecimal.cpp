#include "track/fixeddecimal.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

const int maxFastDecimals = 9;
const uint64_t powersOfTen[maxFastDecimals + 1] = {1,      10,      100,      1000,      10000,
                                                   100000, 1000000, 10000000, 100000000, 1000000000};

// The digits of value, at least minDigits of them; returns the end.
// Two digits a step: a position has ten.
char *writeDigits(char *out, uint64_t value, int minDigits)
{
    static const char pairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                "8081828384858687888990919293949596979899";
    char digits[20];
    char *p = digits + sizeof digits;
    while (value >= 100) {
        p -= 2;
        memcpy(p, pairs + 2 * (value % 100), 2);
        value /= 100;
    }
    if (value >= 10) {
        p -= 2;
        memcpy(p, pairs + 2 * value, 2);
    } else {
        *--p = char('0' + value);
    }
    while (digits + sizeof digits - p < minDigits)
        *--p = '0';
    const size_t count = size_t(digits + sizeof digits - p);
    memcpy(out, p, count);
    return out + count;
}

bool isDecimalTie(double value, int fractionDigits)
{
    if (!std::isfinite(value))
        return false;
    if (fractionDigits >= 0) {
        // value × 2 × 10^n is odd exactly when value × 2^(n+1) is an odd whole number.
        const double scaled = std::ldexp(value, fractionDigits + 1);
        return scaled == std::trunc(scaled) && std::fabs(std::fmod(scaled, 2.0)) == 1.0;
    }
    if (fractionDigits < -22)
        return false;
    const double unit = std::pow(10.0, -fractionDigits);
    return std::fabs(std::fmod(value, unit)) == unit / 2;
}

// The magnitude of value × 10^decimals rounded to a whole number, worked
// out exactly in 128 bits; false for values of 2^52 and more, which
// to_chars then writes.
bool scaledRounded(double magnitude, int decimals, DecimalTie tie, uint64_t *scaled)
{
    uint64_t bits;
    memcpy(&bits, &magnitude, sizeof bits);
    const int biased = int(bits >> 52);
    uint64_t mantissa = bits & ((uint64_t(1) << 52) - 1);
    if (biased != 0)
        mantissa |= uint64_t(1) << 52;
    // magnitude = mantissa × 2^-shift
    const int shift = 1075 - (biased != 0 ? biased : 1);
    if (shift <= 0)
        return false;
    // Below 2^-67 even nine decimals round to zero, and no tie is possible.
    if (mantissa == 0 || shift >= 120) {
        *scaled = 0;
        return true;
    }
    // Most values lie far from a tie: below 2^40 the product in doubles is
    // off by less than 2^-13, so one more than 2^-10 from a half rounds as
    // the exact product does.
    const double approximate = magnitude * double(powersOfTen[decimals]);
    if (approximate < 0x1p40) {
        const double whole = std::floor(approximate);
        const double fraction = approximate - whole;
        if (std::fabs(fraction - 0.5) > 0x1p-10) {
            *scaled = uint64_t(whole) + (fraction > 0.5);
            return true;
        }
    }
    const unsigned __int128 product = (unsigned __int128)mantissa * powersOfTen[decimals];
    const unsigned __int128 whole = product >> shift;
    if (whole >> 63)
        return false;
    const unsigned __int128 rest = product - (whole << shift);
    const unsigned __int128 half = (unsigned __int128)1 << (shift - 1);
    uint64_t result = uint64_t(whole);
    if (rest > half || (rest == half && (tie == DecimalTie::AwayFromZero || (result & 1))))
        ++result;
    *scaled = result;
    return true;
}

// A tie has one digit more, a 5, and nothing after it: written exactly with
// that digit, which is then dropped and the rest rounded up. A one-ulp
// nudge, as for fewer digits, would move a value this large by more than
// a unit of the last digit.
char *writeTieAwayFromZero(char *first, char *last, double value, int decimals)
{
    // first[0] is kept for a carry into a new leading digit.
    if (last - first < 2)
        return nullptr;
    const std::to_chars_result exact = std::to_chars(first + 1, last, value, std::chars_format::fixed, decimals + 1);
    if (exact.ec != std::errc())
        return nullptr;
    char *const end = exact.ptr - (decimals == 0 ? 2 : 1);
    char *const leading = first + 1 + (value < 0);
    for (char *p = end; p > leading;) {
        --p;
        if (*p == '.')
            continue;
        if (*p != '9') {
            ++*p;
            memmove(first, first + 1, size_t(end - first - 1));
            return end - 1;
        }
        *p = '0';
    }
    if (value < 0)
        *first++ = '-';
    *first = '1';
    return end;
}

} // namespace

double pastDecimalTie(double value, int fractionDigits)
{
    return isDecimalTie(value, fractionDigits) ? std::nextafter(value, value > 0 ? HUGE_VAL : -HUGE_VAL) : value;
}

char *writeFixedDecimal(char *first, char *last, double value, int decimals, DecimalTie tie)
{
    uint64_t scaled = 0;
    // A sign, 20 digits and the point at most.
    if (!std::isfinite(value) || decimals < 0 || decimals > maxFastDecimals || last - first < 23
        || !scaledRounded(std::fabs(value), decimals, tie, &scaled)) {
        if (tie == DecimalTie::AwayFromZero && decimals >= 0 && isDecimalTie(value, decimals))
            return writeTieAwayFromZero(first, last, value, decimals);
        const std::to_chars_result end = std::to_chars(first, last, value, std::chars_format::fixed, decimals);
        return end.ec == std::errc() ? end.ptr : nullptr;
    }
    char *out = first;
    if (std::signbit(value))
        *out++ = '-';
    // All the digits, then the point put before the decimals: no division
    // by a power of ten only known at run time.
    out = writeDigits(out, scaled, decimals + 1);
    if (decimals == 0)
        return out;
    memmove(out - decimals + 1, out - decimals, size_t(decimals));
    out[-decimals] = '.';
    return out + 1;
}
