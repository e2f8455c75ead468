/*
 * Formats numbers and text straight into byte arrays for the track files. Numbers are written into
 * a stack buffer first and then appended. Ties are settled before or during the conversion,
 * because std::to_chars alone would round them differently from Qt.
 */
#include "track/tracktext.h"

#include <charconv>
#include <cmath>

#include "track/fixeddecimal.h"

namespace {

void appendRounded(QByteArray *out, double value, std::chars_format form, int precision, int fractionDigits)
{
    // Qt rounds a tie away from zero, to_chars to even: a value just past
    // the tie rounds as Qt does.
    if (value == 0.0)
        value = 0.0;
    else
        value = pastDecimalTie(value, fractionDigits);
    char text[400];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, value, form, precision);
    out->append(text, int(end.ptr - text));
}

} // namespace

char *writeFixed(char *first, char *last, double value, int decimals)
{
    // Qt writes no sign on a zero.
    if (value == 0.0)
        value = 0.0;
    return writeFixedDecimal(first, last, value, decimals, DecimalTie::AwayFromZero);
}

void appendFixed(QByteArray *out, double value, int decimals)
{
    // The largest double has 309 digits before the point, so with sign and point there is room for
    // 89 decimals.
    char text[400];
    out->append(text, int(writeFixed(text, text + sizeof text, value, decimals) - text));
}

void appendSignificant(QByteArray *out, double value, int digits)
{
    // The decimal exponent tells how many decimals the significant digits reach: 1234.5 with 6
    // digits has exponent 3, so 6 - 1 - 3 = 2 decimals. Zero and non-finite values have no usable
    // logarithm.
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
        // Surrogate halves pass the range test one by one and are joined again by toUtf8() at the
        // end.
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
