/*
 * Builds composite text. FormatArgsInto scans the format once, copies literals, parses each item
 * and passes its argument to AppendValue, which adds the padding and, for kinds that take a
 * pattern, calls FormatValue. Numbers become a Digits value, so that rounding, grouping and layout
 * work on decimal characters; a letter with up to two digits selects a standard format, and other
 * patterns go to CustomNumber. Time spans and dates have their own scanners, which read a pattern
 * as runs of equal letters. No state is kept between calls, and the format errors found here leave
 * through Fail.
 */
#include "src/Shared/Utils/Format.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "src/Shared/Utils/TypeName.h"

namespace Quorvel::Common::Utils {

namespace {

// Being noreturn, this may end a branch of a function that returns a value, as the default
// branches in Number and DateText do, and code after a check can rely on what was checked.
[[noreturn]] void Fail(const std::string& why) {
    throw FormatException(why);
}

// ---- decimal digits ---------------------------------------------------------

// A number as decimal digits: value = 0.digits x 10^intDigits, sign apart.
// "12345" with intDigits 4 is 1234.5; "5" with intDigits -1 is 0.05.
struct Digits {
    bool negative = false;
    std::string digits;  // no leading zeros; empty for zero
    // May be negative or larger than digits.size(). The places in between are zeros that
    // IntegerPart and FractionPart supply, so "5" with 3 is 500.
    int intDigits = 0;

    bool IsZero() const { return digits.empty(); }
};

// Restores the form the other helpers rely on: no zeros at either end, and intDigits 0 for zero.
// Dropping a leading zero moves the point, so intDigits falls with it, while trailing zeros go
// without an adjustment. "0050" with intDigits 2 becomes "5" with 0, which is still 0.5.
void Normalise(Digits& d) {
    std::size_t lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == '0') ++lead;
    d.digits.erase(0, lead);
    d.intDigits -= static_cast<int>(lead);
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.intDigits = 0;
}

// The last `scale` digits of v stand after the point: 1234 with scale 2 gets intDigits 2 and is
// 12.34, and 5 with scale 2 gets -1 and is 0.05.
Digits FromUnsigned(std::uint64_t v, bool negative, int scale = 0) {
    Digits d;
    d.negative = negative;
    d.digits = std::to_string(v);
    d.intDigits = static_cast<int>(d.digits.size()) - scale;
    Normalise(d);
    return d;
}

// The subtraction is unsigned because the smallest int64 has no positive counterpart. Negating it
// as a signed value would overflow; here it gives 2^63.
std::uint64_t Magnitude(std::int64_t v) {
    return v < 0 ? std::uint64_t(0) - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

// Reads the digits and the exponent off scientific text. 1234.5 prints as 1.23450000000000e+03;
// without its point the mantissa is 123450000000000, and Normalise cuts that to "12345". The
// exponent 3 becomes intDigits 4, because Digits puts the point before the first digit and the
// printed text puts it after.
Digits FromDouble(double v) {
    if (!std::isfinite(v)) Fail("A number that is not finite cannot be formatted with a numeric format.");
    Digits d;
    d.negative = std::signbit(v) && v != 0.0;
    // 15 significant digits, then the decimal rounding of the format.
    std::string sci = fmt::format("{:.14e}", std::fabs(v));  // d.dddddddddddddde+XX
    auto e = sci.find('e');
    std::string mant = sci.substr(0, e);
    mant.erase(std::remove(mant.begin(), mant.end(), '.'), mant.end());
    int exp = std::atoi(sci.c_str() + e + 1);
    d.digits = mant;
    d.intDigits = exp + 1;
    Normalise(d);
    return d;
}

// Rounds half away from zero to `decimals` digits after the point.
void RoundTo(Digits& d, int decimals) {
    if (d.IsZero()) return;
    // The number of leading digits that survive. When it covers them all there is nothing to
    // round. When it is negative the value is below a tenth of the last kept place and becomes
    // zero: 0.004 to one decimal has intDigits -2 and keep -1.
    int keep = d.intDigits + decimals;
    if (keep >= static_cast<int>(d.digits.size())) return;
    if (keep < 0) {
        d.digits.clear();
        Normalise(d);
        return;
    }
    // keep can be 0 here. For 0.05 to one decimal the 5 is the first digit dropped, the string
    // becomes empty, and the carry below inserts "1" with intDigits 0, which is 0.1.
    bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') {
            d.digits[i] = '0';
            --i;
        }
        // The carry ran through all the kept digits and needs a new place in front. 9.99 to one
        // decimal keeps "99", which turns to "00" and then "100" with intDigits 2, that is 10.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            d.intDigits += 1;
        } else {
            d.digits[i] += 1;
        }
    }
    // The carry can leave zeros at the end, and a cut can leave no digits at all, as with 0.04 to
    // one decimal; IsZero and intDigits must be right again for the callers.
    Normalise(d);
}

// Empty for a value below 1, so the caller decides whether a 0 is shown: FixedText and the D
// format add one, CustomNumber only if its pattern asks for it.
std::string IntegerPart(const Digits& d) {
    if (d.intDigits <= 0) return "";
    std::string s = d.digits.substr(0, std::min<std::size_t>(d.digits.size(), d.intDigits));
    s.append(static_cast<std::size_t>(d.intDigits) - s.size(), '0');
    return s;
}

// Gives exactly `decimals` characters. An index below 0 is a zero right after the point, and one
// past the end is a zero after the last digit. 0.05 to three decimals reads the indexes -1, 0 and
// 1 and gives "050".
std::string FractionPart(const Digits& d, int decimals) {
    std::string s;
    for (int i = 0; i < decimals; ++i) {
        int idx = d.intDigits + i;
        s += (idx >= 0 && idx < static_cast<int>(d.digits.size())) ? d.digits[idx] : '0';
    }
    return s;
}

// A comma follows a digit when the count of digits still to come is a positive multiple of three,
// so "1234567" gets one after the 1 and one after the 4, and "123" gets none.
std::string Group(const std::string& intDigits) {
    std::string out;
    int n = static_cast<int>(intDigits.size());
    for (int i = 0; i < n; ++i) {
        out += intDigits[i];
        int left = n - i - 1;
        if (left > 0 && left % 3 == 0) out += ',';
    }
    return out;
}

// ---- numbers: standard formats ---------------------------------------------

bool ParseStandard(std::string_view pattern, char& letter, int& precision) {
    // An empty pattern means G. A precision of -1 says that none was given, which lets each format
    // apply its own default; 0 is a real request for no decimals.
    if (pattern.empty()) {
        letter = 'G';
        precision = -1;
        return true;
    }
    char c = pattern[0];
    // Returning false is no error: Number then reads the pattern as a custom one. "N2" is
    // standard, while "00" and "#,##0" have no letter in front and are custom.
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    if (pattern.size() > 3) return false;
    for (std::size_t i = 1; i < pattern.size(); ++i) {
        if (pattern[i] < '0' || pattern[i] > '9') return false;
    }
    letter = c;
    precision = pattern.size() > 1 ? std::atoi(std::string(pattern.substr(1)).c_str()) : -1;
    return true;
}

// Takes d by value because rounding changes it. The sign is settled after RoundTo, so -0.001 with
// two decimals gives 0.00 without a minus.
std::string FixedText(Digits d, int decimals, bool group) {
    RoundTo(d, decimals);
    std::string ip = IntegerPart(d);
    if (ip.empty()) ip.push_back('0');
    std::string out = (d.negative && !d.IsZero()) ? "-" : "";
    out += group ? Group(ip) : ip;
    if (decimals > 0) out.append(".").append(FractionPart(d, decimals));
    return out;
}

std::string GeneralDouble(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    std::string s = fmt::format("{}", v);  // shortest round trip
    auto e = s.find('e');
    // The exponent is rebuilt with a capital E, a sign and at least two digits, so 1e+20 becomes
    // 1E+20. atoi reads the sign after the e as well.
    if (e != std::string::npos) {
        std::string mant = s.substr(0, e);
        int exp = std::atoi(s.c_str() + e + 1);
        s = fmt::format("{}E{}{:02}", mant, exp < 0 ? '-' : '+', std::abs(exp));
    }
    return s;
}

// Works on the mantissa's text and not on Digits, whose trailing zeros are gone, so the zeros that
// belong to the scale stay: mantissa 1250 with scale 2 gives 12.50.
std::string DecimalGeneral(DecimalValue v) {
    std::uint64_t mag = Magnitude(v.mantissa);
    std::string digits = std::to_string(mag);
    if (v.scale > 0) {
        // Adds zeros until one digit stands before the point. Mantissa 5 with scale 2 grows to
        // "005" and becomes 0.05.
        if (static_cast<int>(digits.size()) <= v.scale) digits.insert(0, v.scale - digits.size() + 1, '0');
        digits.insert(digits.size() - v.scale, ".");
    }
    return (v.mantissa < 0 ? "-" : "") + digits;
}

// ---- numbers: custom formats -----------------------------------------------

std::vector<std::string_view> Sections(std::string_view pattern) {
    // The entries are views into pattern and live no longer than its text. A semicolon splits only
    // outside quotes and when no backslash precedes it. There is at least one entry, so
    // CustomNumber can take sections[0] without a check.
    std::vector<std::string_view> out;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\\') {
            ++i;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            out.push_back(pattern.substr(start, i - start));
            start = i + 1;
        }
    }
    // No split happens inside quotes, so once this check passes, each section has its quotes
    // closed and CustomNumber need not test for that.
    if (quote) Fail("Unterminated quoted text in format \"" + std::string(pattern) + "\".");
    out.push_back(pattern.substr(start));
    if (out.size() > 3)
        Fail("A numeric format has at most three sections: \"" + std::string(pattern) + "\".");
    return out;
}

// Goes over the chosen section twice. The first pass counts placeholders, decimals, scaling commas
// and percent signs; then d is scaled and rounded; the second pass writes literals and digits.
// Rounding has to come in between, because it needs the final number of decimals and can add an
// integer digit that the second pass must place.
std::string CustomNumber(Digits d, std::string_view pattern) {
    auto sections = Sections(pattern);
    std::string_view section = sections[0];
    bool explicitNegative = false;
    if (sections.size() >= 2 && d.negative && !d.IsZero()) {
        if (!sections[1].empty()) section = sections[1];
        // The negative section brings its own marks, so no minus is put in front: -5 with "0;(0)"
        // gives (5).
        explicitNegative = true;
    }

    // First pass: the shape of the section.
    int intPlaceholders = 0, minInt = 0, maxDec = 0, minDec = 0;
    bool seenPoint = false, grouping = false, seenZeroInt = false;
    int scaleThousands = 0, percent = 0;
    {
        char quote = 0;
        int pendingCommas = 0;
        for (std::size_t i = 0; i < section.size(); ++i) {
            char c = section[i];
            if (quote) {
                if (c == quote) quote = 0;
                continue;
            }
            switch (c) {
                case '\\':
                    // The second pass reads the character after a backslash without a bounds check
                    // and depends on this one.
                    if (i + 1 >= section.size()) Fail("A format may not end with a lone \\.");
                    ++i;
                    break;
                case '\'':
                case '"':
                    quote = c;
                    break;
                case '0':
                case '#':
                    if (!seenPoint) {
                        // pendingCommas holds commas until it is clear what they mean. Followed by
                        // another integer placeholder they turn on grouping, as in "#,##0";
                        // followed by the point or the section's end, each divides by a thousand,
                        // so 1234567 with "0,," shows 1.
                        if (pendingCommas > 0 && intPlaceholders > 0) grouping = true;
                        pendingCommas = 0;
                        ++intPlaceholders;
                        if (c == '0') seenZeroInt = true;
                        // Every integer placeholder from the first 0 onward counts, so "#0#" asks
                        // for at least two digits.
                        if (seenZeroInt) ++minInt;
                    } else {
                        ++maxDec;
                        // The last 0 decides how many decimals are always shown: "0.0#0" needs all
                        // three.
                        if (c == '0') minDec = maxDec;
                    }
                    break;
                case ',':
                    if (!seenPoint) ++pendingCommas;
                    break;
                case '.':
                    if (!seenPoint) {
                        seenPoint = true;
                        scaleThousands += pendingCommas;
                        pendingCommas = 0;
                    }
                    break;
                case '%':
                    ++percent;
                    break;
                default:
                    break;
            }
        }
        if (!seenPoint) scaleThousands += pendingCommas;
    }

    // Scaling only moves the point, so no digit is lost before rounding. 0.125 with "0.0%" goes
    // from intDigits 0 to 2 and shows 12.5%.
    for (int i = 0; i < percent; ++i) d.intDigits += 2;
    d.intDigits -= 3 * scaleThousands;
    // A zero must not keep the shifted point: with intDigits 2, IntegerPart would return "00" for
    // it.
    if (d.IsZero()) d.intDigits = 0;
    RoundTo(d, maxDec);

    std::string ip = IntegerPart(d);
    // Only 0 placeholders force leading zeros. 7 with "000" becomes 007, while zero with "#" shows
    // no digit.
    if (static_cast<int>(ip.size()) < minInt) ip.insert(0, minInt - ip.size(), '0');
    // Made at the full width and then cut back to minDec as long as it ends in 0. With "0.0#", 1.5
    // stays 1.5 and 2 shows as 2.0.
    std::string fp = FractionPart(d, maxDec);
    while (static_cast<int>(fp.size()) > minDec && fp.back() == '0') fp.pop_back();

    std::string out;
    // Tested after rounding, so a value that rounds to zero has no minus. The sign goes before
    // literals too: -5 with "$0" gives -$5.
    if (d.negative && !d.IsZero() && !explicitNegative) out += '-';

    int placeholderIndex = 0;
    // With 12345 and "##" this is 3: the first placeholder writes 123 and then ip[3], the second
    // ip[4]. With 7 and "###" it is -2, so the first two placeholders get a negative index and
    // write nothing, and the third writes 7.
    int extra = static_cast<int>(ip.size()) - intPlaceholders;  // digits beyond the placeholders
    std::size_t fracIndex = 0;
    bool inFraction = false;
    bool groupedWritten = false;
    char quote = 0;
    for (std::size_t i = 0; i < section.size(); ++i) {
        char c = section[i];
        if (quote) {
            if (c == quote) {
                quote = 0;
            } else {
                out += c;
            }
            continue;
        }
        switch (c) {
            case '\\':
                out += section[++i];
                break;
            case '\'':
            case '"':
                quote = c;
                break;
            case '0':
            case '#':
                if (!inFraction) {
                    if (grouping) {
                        // A grouped integer part is written whole at the first placeholder, since
                        // its commas follow the digit count and not their place in the pattern.
                        // The remaining integer placeholders add nothing.
                        if (!groupedWritten) out += Group(ip);
                        groupedWritten = true;
                    } else {
                        int idx = placeholderIndex + extra;  // index into ip
                        if (placeholderIndex == 0 && extra > 0) out += ip.substr(0, extra);
                        if (idx >= 0 && idx < static_cast<int>(ip.size())) out += ip[idx];
                    }
                    ++placeholderIndex;
                } else if (fracIndex < fp.size()) {
                    out += fp[fracIndex++];
                }
                break;
            case ',':
                break;
            case '.':
                if (!inFraction) {
                    inFraction = true;
                    // Without an integer placeholder the point is the only place left for the
                    // integer digits: 12.5 with ".00" gives 12.50.
                    if (intPlaceholders == 0 && !ip.empty()) out += ip;
                    // The point depends on there being decimals to show, so 2 with "#.##" is just
                    // 2.
                    if (!fp.empty()) out += '.';
                }
                break;
            default:
                out += c;
                break;
        }
    }
    if (!inFraction && intPlaceholders == 0 && maxDec == 0) {
        // A format without placeholders shows only its literals.
    }
    return out;
}

// FormatValue calls this for the four numeric kinds only. D, N, F, P and custom patterns work on
// the common form d, while G and X go back to the argument for its own text or its bits.
std::string Number(const FormatArg& arg, std::string_view pattern) {
    using K = FormatArg::Kind;
    bool integral = arg.GetKind() == K::Int || arg.GetKind() == K::UInt;
    Digits d;
    switch (arg.GetKind()) {
        case K::Int:
            d = FromUnsigned(Magnitude(arg.Int()), arg.Int() < 0);
            break;
        case K::UInt:
            d = FromUnsigned(arg.UInt(), false);
            break;
        case K::Double:
            d = FromDouble(arg.Double());
            break;
        case K::Decimal:
            // Checked before a format is chosen, so DecimalGeneral can rely on the range when it
            // places the point.
            if (arg.Decimal().scale < 0 || arg.Decimal().scale > 18)
                Fail("A decimal's scale must be 0 to 18.");
            d = FromUnsigned(Magnitude(arg.Decimal().mantissa), arg.Decimal().mantissa < 0,
                             arg.Decimal().scale);
            break;
        default:
            break;
    }

    char letter = 0;
    int precision = -1;
    if (!ParseStandard(pattern, letter, precision)) return CustomNumber(d, pattern);
    switch (letter) {
        case 'G':
        case 'g':
            if (arg.GetKind() == K::Int) return std::to_string(arg.Int());
            if (arg.GetKind() == K::UInt) return std::to_string(arg.UInt());
            if (arg.GetKind() == K::Decimal) return DecimalGeneral(arg.Decimal());
            return GeneralDouble(arg.Double());
        case 'D':
        case 'd': {
            if (!integral) Fail("The format \"" + std::string(pattern) + "\" is for integers only.");
            std::string s = IntegerPart(d);
            if (s.empty()) s.push_back('0');
            // The precision is a least number of digits and does not count the sign, which is
            // added afterwards: -5 with "D3" gives -005.
            if (precision > 0 && static_cast<int>(s.size()) < precision)
                s.insert(0, precision - s.size(), '0');
            if (d.negative) s.insert(s.begin(), '-');
            return s;
        }
        case 'N':
        case 'n':
            return FixedText(d, precision < 0 ? 2 : precision, true);
        case 'F':
        case 'f':
            return FixedText(d, precision < 0 ? 2 : precision, false);
        case 'P':
        case 'p': {
            // Moving the point two places multiplies by 100, so 0.125 with "P1" gives 12.5%. Zero
            // goes back to intDigits 0, or two zeros would stand before its point.
            d.intDigits += 2;
            if (d.IsZero()) d.intDigits = 0;
            return FixedText(d, precision < 0 ? 2 : precision, true) + "%";
        }
        case 'X':
        case 'x': {
            if (!integral) Fail("The format \"" + std::string(pattern) + "\" is for integers only.");
            // A negative Int shows its 64-bit two's complement, so -1 is sixteen Fs and no minus
            // appears.
            std::uint64_t bits = arg.GetKind() == K::Int ? static_cast<std::uint64_t>(arg.Int()) : arg.UInt();
            std::string s = letter == 'X' ? fmt::format("{:X}", bits) : fmt::format("{:x}", bits);
            if (precision > 0 && static_cast<int>(s.size()) < precision)
                s.insert(0, precision - s.size(), '0');
            return s;
        }
        default:
            Fail("Unknown numeric format specifier \"" + std::string(pattern) + "\".");
    }
}

// ---- TimeSpan ---------------------------------------------------------------

int RunLength(std::string_view s, std::size_t i) {
    // Needs i below s.size(). The scanners use the length both to choose a form, such as d or ddd,
    // and to step over the run.
    std::size_t j = i;
    while (j < s.size() && s[j] == s[i]) ++j;
    return static_cast<int>(j - i);
}

// width is a minimum: 7 with width 2 gives 07, and 123 with width 2 is not cut.
std::string Pad(std::int64_t v, int width) {
    return fmt::format("{:0{}}", v, width);
}

// Each unit below days is the whole count divided down and reduced by the next larger unit.
// 90061500 ms gives 1.01:01:01.5000000. The span is read in whole milliseconds, so the last four
// of the seven fraction digits are zeros. Days and fraction appear only when they are not zero.
std::string TimeSpanConstant(Engine::TimeSpan t) {
    std::int64_t ms = t.WholeMilliseconds();
    std::string out = ms < 0 ? "-" : "";
    std::uint64_t a = Magnitude(ms);
    std::uint64_t days = a / 86400000, hours = a / 3600000 % 24, minutes = a / 60000 % 60,
                  seconds = a / 1000 % 60, frac = a % 1000;
    if (days > 0) out += std::to_string(days) + ".";
    out += fmt::format("{:02}:{:02}:{:02}", hours, minutes, seconds);
    if (frac > 0) out += fmt::format(".{:03}0000", frac);
    return out;
}

std::string TimeSpanCustom(Engine::TimeSpan t, std::string_view pattern) {
    // The pattern is filled from the magnitude, so a span and its negative give the same text.
    // Each unit is what the larger ones leave over: 90 minutes with "mm" shows 30.
    std::uint64_t a = Magnitude(t.WholeMilliseconds());
    std::uint64_t days = a / 86400000, hours = a / 3600000 % 24, minutes = a / 60000 % 60,
                  seconds = a / 1000 % 60, frac = a % 1000;
    std::string out;
    std::string_view s = pattern;
    // The percent sign in a two-character pattern only marks a lone specifier and is not shown, so
    // "%h" means the same as "h".
    if (s.size() == 2 && s[0] == '%') s = s.substr(1);
    for (std::size_t i = 0; i < s.size();) {
        char c = s[i];
        int n = RunLength(s, i);
        switch (c) {
            case 'd':
                if (n > 8) Fail("Too many 'd' in the time format \"" + std::string(pattern) + "\".");
                out += Pad(static_cast<std::int64_t>(days), n);
                i += n;
                break;
            case 'h':
            case 'm':
            case 's': {
                if (n > 2) Fail(fmt::format("Too many '{}' in the time format \"{}\".", c, pattern));
                std::uint64_t v = c == 'h' ? hours : (c == 'm' ? minutes : seconds);
                out += Pad(static_cast<std::int64_t>(v), n);
                i += n;
                break;
            }
            case 'f':
            case 'F': {
                if (n > 7)
                    Fail("Too many fraction digits in the time format \"" + std::string(pattern) + "\".");
                // Three digits of milliseconds and four zeros fill the seven places, and the run
                // takes the first n, cutting without rounding. 50 ms is 0500000, so "ff" shows 05.
                // An F run also drops zeros at the end: 500 ms with "FF" shows 5.
                std::string digits = fmt::format("{:03}0000", frac).substr(0, n);
                if (c == 'F') {
                    while (!digits.empty() && digits.back() == '0') digits.pop_back();
                }
                out += digits;
                i += n;
                break;
            }
            case '\\':
                if (i + 1 >= s.size()) Fail("A time format may not end with a lone \\.");
                out += s[i + 1];
                i += 2;
                break;
            case '\'':
            case '"': {
                // Only the mark that opened the text closes it, so the other kind of quote can
                // stand inside, and a backslash in between is plain text.
                auto end = s.find(c, i + 1);
                if (end == std::string_view::npos)
                    Fail("Unterminated quoted text in \"" + std::string(pattern) + "\".");
                out += s.substr(i + 1, end - i - 1);
                i = end + 1;
                break;
            }
            default:
                Fail(fmt::format(
                    "The character '{}' in the time format \"{}\" must be escaped with \\ or quoted.", c,
                    pattern));
        }
    }
    return out;
}

std::string TimeSpanText(Engine::TimeSpan t, std::string_view pattern) {
    // These patterns all give the constant form. Any other single letter, such as h, is read as a
    // custom pattern.
    if (pattern.empty() || pattern == "c" || pattern == "t" || pattern == "T" || pattern == "g" ||
        pattern == "G") {
        return TimeSpanConstant(t);
    }
    return TimeSpanCustom(t, pattern);
}

// ---- DateTime ---------------------------------------------------------------

constexpr const char* kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};
// Months count from 1 and are looked up with Month() - 1. kDays takes DayOfWeek() as it is, which
// puts Sunday at 0.
constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

// Works like TimeSpanCustom, except that a character with no meaning of its own, such as a slash,
// colon or space, is copied. A specifier letter must be quoted or escaped to appear as text.
std::string DateCustom(Engine::DateTime t, std::string_view pattern) {
    std::string out;
    std::string_view s = pattern;
    if (s.size() == 2 && s[0] == '%') s = s.substr(1);
    for (std::size_t i = 0; i < s.size();) {
        char c = s[i];
        int n = RunLength(s, i);
        switch (c) {
            case 'd':
                // One or two letters give the day's number, three the first three letters of its
                // name, four or more the full name. Months follow the same rule.
                if (n == 1 || n == 2) {
                    out += Pad(t.Day(), n);
                } else {
                    std::string name = kDays[t.DayOfWeek()];
                    out += n == 3 ? name.substr(0, 3) : name;
                }
                i += n;
                break;
            case 'M':
                if (n == 1 || n == 2) {
                    out += Pad(t.Month(), n);
                } else {
                    std::string name = kMonths[t.Month() - 1];
                    out += n == 3 ? name.substr(0, 3) : name;
                }
                i += n;
                break;
            case 'y':
                // Up to two letters show the year within its century, so 2007 is 7 or 07; longer
                // runs show the whole year, padded to the run's length.
                if (n <= 2) {
                    out += Pad(t.Year() % 100, n);
                } else {
                    out += Pad(t.Year(), n);
                }
                i += n;
                break;
            case 'h': {
                // Hours 0 and 12 both leave 0 and are shown as 12, so half past midnight reads
                // 12:30 and 13 becomes 1.
                int h = t.Hour() % 12;
                out += Pad(h == 0 ? 12 : h, std::min(n, 2));
                i += n;
                break;
            }
            case 'H':
                out += Pad(t.Hour(), std::min(n, 2));
                i += n;
                break;
            case 'm':
                out += Pad(t.Minute(), std::min(n, 2));
                i += n;
                break;
            case 's':
                out += Pad(t.Second(), std::min(n, 2));
                i += n;
                break;
            case 'f':
            case 'F': {
                if (n > 7)
                    Fail("Too many fraction digits in the date format \"" + std::string(pattern) + "\".");
                std::string digits = fmt::format("{:03}0000", t.Millisecond()).substr(0, n);
                if (c == 'F') {
                    while (!digits.empty() && digits.back() == '0') digits.pop_back();
                }
                out += digits;
                i += n;
                break;
            }
            case 't': {
                std::string ampm = t.Hour() < 12 ? "AM" : "PM";
                out += n == 1 ? ampm.substr(0, 1) : ampm;
                i += n;
                break;
            }
            case 'K':
                out += 'Z';
                i += n;
                break;
            case '\\':
                if (i + 1 >= s.size()) Fail("A date format may not end with a lone \\.");
                out += s[i + 1];
                i += 2;
                break;
            case '\'':
            case '"': {
                auto end = s.find(c, i + 1);
                if (end == std::string_view::npos)
                    Fail("Unterminated quoted text in \"" + std::string(pattern) + "\".");
                out += s.substr(i + 1, end - i - 1);
                i = end + 1;
                break;
            }
            default:
                out += c;
                i += 1;
                break;
        }
    }
    return out;
}

std::string DateText(Engine::DateTime t, std::string_view pattern) {
    // A single character is a standard specifier and is not read as a custom pattern. For 5 March
    // 2024, "d" gives 3/5/2024; the day number alone needs "%d", whose percent sign DateCustom
    // strips.
    if (pattern.size() == 1) {
        switch (pattern[0]) {
            case 'O':
            case 'o':
                return DateCustom(t, "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffff'Z'");
            case 's':
                return DateCustom(t, "yyyy'-'MM'-'dd'T'HH':'mm':'ss");
            case 'u':
                return DateCustom(t, "yyyy'-'MM'-'dd HH':'mm':'ss'Z'");
            case 'd':
                return DateCustom(t, "M/d/yyyy");
            case 'D':
                return DateCustom(t, "dddd, MMMM d, yyyy");
            case 't':
                return DateCustom(t, "h:mm tt");
            case 'T':
                return DateCustom(t, "h:mm:ss tt");
            case 'g':
                return DateCustom(t, "M/d/yyyy h:mm tt");
            case 'G':
                return DateCustom(t, "M/d/yyyy h:mm:ss tt");
            default:
                Fail("Unknown date format specifier \"" + std::string(pattern) + "\".");
        }
    }
    if (pattern.empty()) return DateCustom(t, "M/d/yyyy h:mm:ss tt");
    return DateCustom(t, pattern);
}

}  // namespace

std::string FormatValue(const FormatArg& arg, std::string_view pattern) {
    using K = FormatArg::Kind;
    switch (arg.GetKind()) {
        case K::Null:
            return "";
        case K::Bool:
            return arg.Int() ? "True" : "False";
        case K::Text:
            return std::string(arg.Text());
        case K::Int:
        case K::UInt:
        case K::Double:
        case K::Decimal:
            return Number(arg, pattern);
        case K::TimeSpan:
            return TimeSpanText(arg.AsTimeSpan(), pattern);
        case K::DateTime:
            return DateText(arg.AsDateTime(), pattern);
        case K::Exception: {
            // typeid on the dereferenced object gives its dynamic type, so the text names the
            // derived exception class.
            const std::exception& e = *arg.Exception();
            return FullTypeName(typeid(e)) + ": " + e.what();
        }
    }
    return "";
}

namespace {
// Appends one value, padded to the alignment's width; a text, a bool or a
// null is appended as it stands, without a copy of its own.
void AppendValue(std::string& out, const FormatArg& arg, std::string_view pattern, int alignment) {
    using K = FormatArg::Kind;
    // Holds the text that value may point into, so it is declared outside the switch and lasts
    // until the append.
    std::string made;
    std::string_view value;
    switch (arg.GetKind()) {
        case K::Null: break;
        case K::Bool: value = arg.Int() ? "True" : "False"; break;
        case K::Text: value = arg.Text(); break;
        default:
            made = FormatValue(arg, pattern);
            value = made;
            break;
    }
    // The sign of the alignment picks the side and its size the width, counted in chars. "abc"
    // with 8 gets five spaces in front, with -8 five behind; a longer text is left whole.
    const std::size_t width = static_cast<std::size_t>(std::abs(alignment));
    const std::size_t pad = value.size() < width ? width - value.size() : 0;
    if (alignment > 0) out.append(pad, ' ');
    out += value;
    if (alignment < 0) out.append(pad, ' ');
}
}  // namespace

std::string FormatArgs(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16);
    FormatArgsInto(out, format, args);
    return out;
}

// One index walks the format, and each read is guarded by i < n because the text can end inside an
// item. An item is parsed completely before its argument is formatted. At that point i stands on
// the closing brace, and the loop's own step moves past it.
void FormatArgsInto(std::string& out, std::string_view format, std::span<const FormatArg> args) {
    const std::size_t n = format.size();
    for (std::size_t i = 0; i < n; ++i) {
        char c = format[i];
        if (c == '}') {
            if (i + 1 < n && format[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            Fail(fmt::format("Input string was not in a correct format: unmatched '}}' at position {}.", i));
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < n && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        // A format item: {index[,alignment][:pattern]}
        std::size_t start = i;
        ++i;
        while (i < n && format[i] == ' ') ++i;
        if (i >= n || format[i] < '0' || format[i] > '9') {
            Fail(fmt::format(
                "Input string was not in a correct format: '{{' at position {} is not followed by an "
                "argument number.",
                start));
        }
        std::size_t index = 0;
        while (i < n && format[i] >= '0' && format[i] <= '9') {
            index = index * 10 + static_cast<std::size_t>(format[i] - '0');
            // Tested at every digit, so index cannot overflow however long the number is.
            if (index > 1000000) Fail("Input string was not in a correct format: argument number too large.");
            ++i;
        }
        while (i < n && format[i] == ' ') ++i;
        int alignment = 0;
        if (i < n && format[i] == ',') {
            ++i;
            while (i < n && format[i] == ' ') ++i;
            bool neg = false;
            if (i < n && format[i] == '-') {
                neg = true;
                ++i;
            }
            if (i >= n || format[i] < '0' || format[i] > '9') {
                Fail(fmt::format("Input string was not in a correct format: bad alignment at position {}.",
                                 i));
            }
            while (i < n && format[i] >= '0' && format[i] <= '9') {
                alignment = alignment * 10 + (format[i] - '0');
                // Keeps the sum within int and bounds the padding one item can ask for.
                if (alignment > 100000)
                    Fail("Input string was not in a correct format: alignment too large.");
                ++i;
            }
            if (neg) alignment = -alignment;
            while (i < n && format[i] == ' ') ++i;
        }
        std::string pattern;
        if (i < n && format[i] == ':') {
            ++i;
            while (i < n) {
                // A pair of closing braces is tested first and puts one brace into the pattern; a
                // single one ends the item. With "{0:0}}}" the pattern is "0}", and 5 shows as 5}.
                if (format[i] == '}') {
                    if (i + 1 < n && format[i + 1] == '}') {
                        pattern += '}';
                        i += 2;
                        continue;
                    }
                    break;
                }
                if (format[i] == '{') {
                    if (i + 1 < n && format[i + 1] == '{') {
                        pattern += '{';
                        i += 2;
                        continue;
                    }
                    Fail(fmt::format(
                        "Input string was not in a correct format: '{{' inside the format item at "
                        "position {}.",
                        start));
                }
                pattern += format[i++];
            }
        }
        if (i >= n || format[i] != '}') {
            Fail(
                fmt::format("Input string was not in a correct format: the format item at position {} is not "
                            "closed with '}}'.",
                            start));
        }
        // Comes after the syntax checks, so a malformed item is reported as such even when its
        // number is also too high. It has to precede args[index], since a span's operator does not
        // promise a check.
        if (index >= args.size()) {
            Fail(fmt::format(
                "Index (zero based) must be greater than or equal to zero and less than the size of "
                "the argument list: {{{}}} with {} argument(s).",
                index, args.size()));
        }
        AppendValue(out, args[index], pattern, alignment);
    }
}

}  // namespace Quorvel::Common::Utils
