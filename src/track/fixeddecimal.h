#ifndef FIXEDDECIMAL_H
#define FIXEDDECIMAL_H

// How a value exactly halfway between two results is rounded.
enum class DecimalTie {
    // To the even last digit, as printf and std::to_chars do.
    ToEven,
    // Away from zero, as QString::number does.
    AwayFromZero,
};

// value, or the next double away from zero when value lies exactly halfway
// between two numbers of fractionDigits digits after the point (negative:
// digits before it are rounded off): to_chars, which rounds a tie to even,
// then rounds it away from zero.
double pastDecimalTie(double value, int fractionDigits);

// Writes value with exactly decimals digits after the point (none, and no
// point, for 0), rounded from its exact binary value, as
// std::to_chars(first, last, value, std::chars_format::fixed, decimals)
// writes it apart from the tie rule. A minus sign whenever the sign bit is
// set. Returns the end of the text, or nullptr when it does not fit.
char *writeFixedDecimal(char *first, char *last, double value, int decimals, DecimalTie tie);

#endif
