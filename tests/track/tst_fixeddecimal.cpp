/*
 * Checks writeFixedDecimal under both tie rules, and appendFixed, against known texts and against
 * two independent printers. The table in cases_data holds chosen edge values with one expected
 * text for each rule. The second test draws 100,000 pseudo-random values of each kind and compares
 * ToEven with std::to_chars and appendFixed with QString::number. Small helpers turn each writer's
 * buffer into a QByteArray so that the results compare directly.
 */
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include <QRandomGenerator>
#include <QTest>

#include "track/fixeddecimal.h"
#include "track/tracktext.h"

namespace {

// writeFixedDecimal returns the position after its last character, or null when the text does not
// fit. Null becomes a readable text, so a failed comparison shows the reason.
QByteArray fixed(double value, int decimals, DecimalTie tie)
{
    char text[400];
    const char *end = writeFixedDecimal(text, text + sizeof text, value, decimals, tie);
    return end ? QByteArray(text, int(end - text)) : QByteArray("(does not fit)");
}

QByteArray toChars(double value, int decimals)
{
    // The longest text asked for here is a sign, 309 digits, a point and 9 decimals, 320
    // characters in all, so 400 is enough and the error code needs no check.
    char text[400];
    return QByteArray(text, int(std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr - text));
}

QByteArray qtFixed(double value, int decimals)
{
    QByteArray text;
    appendFixed(&text, value, decimals);
    return text;
}

enum class Values { Bits, Positions, BinaryTies, Floats };

// Draws one value of the given kind, advancing the generator; the same seed therefore gives the
// same series.
double valueOf(Values kind, QRandomGenerator *random)
{
    switch (kind) {
    case Values::Bits: {
        // Random bits reach every exponent and both signs, and with them infinities and NaN, which
        // the caller has to skip.
        const quint64 bits = random->generate64();
        double value;
        memcpy(&value, &bits, sizeof value);
        return value;
    }
    case Values::Positions:
        // The draw lies in [0, 36000000000), so the value runs from -18000 up to 18000 in steps
        // finer than a millionth.
        return random->bounded(36000000000.0) / 1e6 - 18000.0;
    case Values::BinaryTies: {
        // Ties and their neighbours, on either side.
        const double tie = std::ldexp(double(random->bounded(2000001)) - 1e6, -random->bounded(40));
        // One draw in three keeps the value; the others move it to the next double above or below,
        // where a tie must no longer be seen.
        const int side = random->bounded(3);
        return side == 0 ? tie : std::nextafter(tie, side == 1 ? HUGE_VAL : -HUGE_VAL);
    }
    case Values::Floats:
        // Rounding to float first gives doubles with at most 24 significant bits, as values read
        // from a float field have.
        return double(float(random->bounded(1000.0) - 500.0));
    }
    return 0.0;
}

} // namespace

class TestFixedDecimal : public QObject
{
    Q_OBJECT

private slots:
    void cases_data();
    void cases();
    void agreesWithPrintfAndQt_data();
    void agreesWithPrintfAndQt();
};

void TestFixedDecimal::cases_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QByteArray>("toEven");
    QTest::addColumn<QByteArray>("awayFromZero");
    QTest::addColumn<QByteArray>("qt");
    QTest::newRow("a position") << 2232.123456 << 6 << QByteArray("2232.123456") << QByteArray("2232.123456")
                                << QByteArray("2232.123456");
    // 0.125 is exact in binary and lies midway between 0.12 and 0.13; the even last digit is 2.
    QTest::newRow("a tie of two decimals") << 0.125 << 2 << QByteArray("0.12") << QByteArray("0.13") << QByteArray("0.13");
    QTest::newRow("a negative tie") << -2.5 << 0 << QByteArray("-2") << QByteArray("-3") << QByteArray("-3");
    // Both rules meet at 10, since 10 is the even neighbour too, and the carry adds a digit.
    QTest::newRow("a tie that carries") << 9.5 << 0 << QByteArray("10") << QByteArray("10") << QByteArray("10");
    QTest::newRow("a negative tie that carries") << -99.5 << 0 << QByteArray("-100") << QByteArray("-100")
                                                 << QByteArray("-100");
    // The nearest double under 0.125 is no tie, so both rules round it down.
    QTest::newRow("just below a tie") << std::nextafter(0.125, 0.0) << 2 << QByteArray("0.12") << QByteArray("0.12")
                                      << QByteArray("0.12");
    QTest::newRow("no decimals") << 12.75 << 0 << QByteArray("13") << QByteArray("13") << QByteArray("13");
    QTest::newRow("zero") << 0.0 << 2 << QByteArray("0.00") << QByteArray("0.00") << QByteArray("0.00");
    // printf keeps the sign of a negative zero, Qt does not; a small
    // negative value keeps it in both.
    QTest::newRow("negative zero") << -0.0 << 2 << QByteArray("-0.00") << QByteArray("-0.00") << QByteArray("0.00");
    QTest::newRow("rounded to zero") << -1e-9 << 6 << QByteArray("-0.000000") << QByteArray("-0.000000")
                                     << QByteArray("-0.000000");
    QTest::newRow("the smallest double") << std::numeric_limits<double>::denorm_min() << 9 << QByteArray("0.000000000")
                                         << QByteArray("0.000000000") << QByteArray("0.000000000");
    // Beyond what 64 bits of digits hold: written by to_chars, a tie away
    // from zero exactly (a value this large is far coarser than a decimal).
    QTest::newRow("a large tie") << 33364534372580.5625 << 3 << QByteArray("33364534372580.562")
                                 << QByteArray("33364534372580.563") << QByteArray("33364534372580.563");
    QTest::newRow("a large tie that carries") << 4503599627370495.5 << 0 << QByteArray("4503599627370496")
                                              << QByteArray("4503599627370496") << QByteArray("4503599627370496");
    // Midway between ...494 and ...495, so the rules part: even keeps 494, away from zero takes
    // 495. In the row before, 495.5 goes to 496 under both.
    QTest::newRow("a large tie to an odd digit") << 4503599627370494.5 << 0 << QByteArray("4503599627370494")
                                                 << QByteArray("4503599627370495") << QByteArray("4503599627370495");
    QTest::newRow("a huge value") << 1e22 << 2 << QByteArray("10000000000000000000000.00")
                                  << QByteArray("10000000000000000000000.00") << QByteArray("10000000000000000000000.00");
    QTest::newRow("infinity") << -std::numeric_limits<double>::infinity() << 2 << QByteArray("-inf") << QByteArray("-inf")
                              << QByteArray("-inf");
}

void TestFixedDecimal::cases()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QByteArray, toEven);
    QFETCH(QByteArray, awayFromZero);
    QFETCH(QByteArray, qt);
    QCOMPARE(fixed(value, decimals, DecimalTie::ToEven), toEven);
    QCOMPARE(fixed(value, decimals, DecimalTie::AwayFromZero), awayFromZero);
    QCOMPARE(qtFixed(value, decimals), qt);
    // For finite values the qt column must also match what QString::number gives, so the table
    // cannot drift from Qt itself.
    if (std::isfinite(value))
        QCOMPARE(qtFixed(value, decimals), QString::number(value, 'f', decimals).toLatin1());
    // Too little room is told, never overrun.
    char small[2];
    // Two bytes hold "10" or "-2" exactly, with no room for a terminator, and the end pointer is
    // then small + 2. "0.12" needs four bytes and must give null.
    QCOMPARE(writeFixedDecimal(small, small + sizeof small, value, decimals, DecimalTie::ToEven),
             toEven.size() <= 2 ? small + toEven.size() : nullptr);
}

// Ties to even give to_chars' (and so printf's) digits, ties away from
// zero QString::number's, for values of every size and digits 0 to 9.
void TestFixedDecimal::agreesWithPrintfAndQt_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("any bits") << int(Values::Bits);
    QTest::newRow("positions and speeds") << int(Values::Positions);
    QTest::newRow("binary fractions: ties and their neighbours") << int(Values::BinaryTies);
    QTest::newRow("floats") << int(Values::Floats);
}

void TestFixedDecimal::agreesWithPrintfAndQt()
{
    QFETCH(int, kind);
    // A fixed seed makes a failure repeat on the next run; adding the kind gives each row its own
    // series.
    QRandomGenerator random(20240501u + quint32(kind));
    for (int i = 0; i < 100000; ++i) {
        const double value = valueOf(Values(kind), &random);
        if (std::isnan(value))
            continue;
        // Gives 0 to 9 decimals.
        const int decimals = random.bounded(10);
        const QByteArray even = fixed(value, decimals, DecimalTie::ToEven);
        // The message prints the value with 17 significant digits, enough to get the same double
        // back and add it to the table.
        if (even != toChars(value, decimals))
            QFAIL(qPrintable(QStringLiteral("%1 to %2 decimals: %3, to_chars %4")
                                 .arg(value, 0, 'g', 17).arg(decimals).arg(QString::fromLatin1(even))
                                 .arg(QString::fromLatin1(toChars(value, decimals)))));
        const QByteArray qt = QString::number(value, 'f', decimals).toLatin1();
        if (qtFixed(value, decimals) != qt)
            QFAIL(qPrintable(QStringLiteral("%1 to %2 decimals: %3, Qt %4")
                                 .arg(value, 0, 'g', 17).arg(decimals).arg(QString::fromLatin1(qtFixed(value, decimals)))
                                 .arg(QString::fromLatin1(qt))));
    }
}

QTEST_APPLESS_MAIN(TestFixedDecimal)
#include "tst_fixeddecimal.moc"
