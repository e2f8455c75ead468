#include "track/tracktext.h"

#include <charconv>
#include <cmath>

namespace {

// value lies exactly halfway between two numbers of fractionDigits digits
// after the point (negative: digits before it are rounded off).
bool isTie(double value, int fractionDigits)
{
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

void appendRounded(QByteArray *out, double value, std::chars_format form, int precision, int fractionDigits)
{
    // Qt rounds a tie away from zero, to_chars to even: a value just past
    // the tie rounds as Qt does.
    if (value == 0.0)
        value = 0.0;
    else if (std::isfinite(value) && isTie(value, fractionDigits))
        value = std::nextafter(value, value > 0 ? HUGE_VAL : -HUGE_VAL);
    char text[400];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, value, form, precision);
    out->append(text, int(end.ptr - text));
}

} // namespace

void appendFixed(QByteArray *out, double value, int decimals)
{
    appendRounded(out, value, std::chars_format::fixed, decimals, decimals);
}

void appendSignificant(QByteArray *out, double value, int digits)
{
    const int exponent = value == 0.0 || !std::isfinite(value) ? 0 : int(std::floor(std::log10(std::fabs(value))));
    appendRounded(out, value, std::chars_format::general, digits, digits - 1 - exponent);
}

void appendInteger(QByteArray *out, int value)
{
    char text[16];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
    out->append(text, int(end.ptr - text));
}

void appendXmlText(QByteArray *out, const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u == '<')
            kept += QLatin1String("&lt;");
        else if (u == '>')
            kept += QLatin1String("&gt;");
        else if (u == '&')
            kept += QLatin1String("&amp;");
        else if (u == '"')
            kept += QLatin1String("&quot;");
        else if (u == '\t' || u == '\n' || u == '\r' || (u > 0x1f && u < 0xfffe))
            kept += c;
    }
    out->append(kept.toUtf8());
}
