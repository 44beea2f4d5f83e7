/*
 * Converts a single JSON value to an integer, float, bool, text or date, accepting related kinds
 * where that makes sense, such as a number written as text. Each public converter switches on the
 * value's kind or tests it, and throws JsonReadException, with the value described by KindOf, when
 * it cannot convert. Both integer widths share ToInt64InRange, floats end in ToSinglePrecision and
 * doubles become text through InvariantText. The functions share no state, so they can be called
 * in any order.
 */
#include "src/Shared/Networking/JsonConvert.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace Quorvel::Common::Networking {
namespace {

std::string Quote(std::string_view s) {
    // Keep failure messages short: a long text is cut.
    constexpr std::size_t kMax = 40;
    // The limit counts bytes: a text of exactly 40 is shown whole, one of 41 shows its first 40
    // followed by the dots.
    std::string r(1, '"');
    r.append(s.substr(0, kMax));
    r.append(s.size() > kMax ? "...\"" : "\"");
    return r;
}

// A decimal integer text: optional sign, digits, white space around.
std::optional<std::int64_t> ParseIntegerText(std::string_view text) {
    std::string_view t = TrimWhiteSpace(text);
    // from_chars accepts a leading minus but not a plus, so the plus is taken off here.
    if (!t.empty() && t[0] == '+') t.remove_prefix(1);
    if (t.empty()) return std::nullopt;
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // Parsing must use up the whole text, so "12a" and "1.5" give nothing. A text too large for 64
    // bits also gives nothing, and the caller then reports it as not an integer rather than as out
    // of range.
    if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return v;
}

std::optional<double> ParseDecimalText(std::string_view text) {
    std::string_view t = TrimWhiteSpace(text);
    if (!t.empty() && t[0] == '+') t.remove_prefix(1);
    // from_chars would also read words such as "inf" and "nan", so the first character must be a
    // minus, a point or a digit. "-inf" gets past this test and is stopped by the isfinite check
    // below.
    if (t.empty() || (t[0] != '-' && t[0] != '.' && (t[0] < '0' || t[0] > '9'))) return std::nullopt;
    double v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Rounds to single precision as IEEE conversion does, without the undefined
// cast of an out-of-range double: values from the float's largest value plus
// half a step upwards become an infinity of their sign.
float ToSinglePrecision(double d) {
    constexpr double kMax = std::numeric_limits<float>::max();
    constexpr double kOverflow = 0x1.ffffffp127;  // kMax + half a step; ties go to infinity
    const double m = std::fabs(d);
    if (m >= kOverflow)
        return std::signbit(d) ? -std::numeric_limits<float>::infinity()
                               : std::numeric_limits<float>::infinity();
    // Between the largest float and the overflow limit the nearest float is still the largest one.
    // 3.4028235e38 lies in this gap and becomes kMax, while 1e39 has already become infinity
    // above.
    if (m > kMax) return static_cast<float>(std::signbit(d) ? -kMax : kMax);
    return static_cast<float>(d);
}

// The invariant text of a double: the shortest digits that read back as the
// same value, in fixed notation for decimal exponents from -4 to 14 and
// otherwise as "1.5E+21" / "1E-07" (upper-case E, a sign, at least two
// exponent digits).
std::string InvariantText(double d) {
    if (d == 0) return std::signbit(d) ? "-0" : "0";
    char buf[64];
    // Scientific form gives the shortest digits and the exponent separately, so both notations
    // below can be built from them. 1234.5 comes out as "1.2345e+03", which yields the digits
    // 12345 and exponent 3.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
    if (ec != std::errc()) return fmt::format("{}", d);
    std::string_view sci(buf, static_cast<std::size_t>(end - buf));
    const bool negative = sci.front() == '-';
    if (negative) sci.remove_prefix(1);
    const std::size_t ePos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, ePos)) {
        if (c != '.') digits += c;
    }
    int exponent = 0;
    std::string_view expText = sci.substr(ePos + 1);
    // Without this, from_chars would stop at the plus sign and leave the exponent at 0.
    if (!expText.empty() && expText.front() == '+') expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);

    std::string out = negative ? "-" : "";
    if (exponent > -5 && exponent < 15) {
        if (exponent >= 0) {
            // The count of digits before the point. For 1234.5 it is 4, giving "1234.5"; for 1500
            // the digits are only 15, so two zeros are added to fill the four places.
            const auto whole = static_cast<std::size_t>(exponent) + 1;
            if (digits.size() <= whole) {
                out += digits;
                out.append(whole - digits.size(), '0');
            } else {
                out.append(digits, 0, whole).append(1, '.').append(digits, whole);
            }
        } else {
            out += "0.";
            // For 0.00012 the digits are 12 and the exponent -4, so three zeros go after the
            // point.
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        }
        return out;
    }
    out += digits.front();
    // A single digit gets no point, so 1e15 becomes "1E+15" and 1.25e300 becomes "1.25E+300".
    if (digits.size() > 1) out.append(1, '.').append(digits, 1);
    out += fmt::format("E{}{:02d}", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    return out;
}

}  // namespace

// Describes a value for failure messages: scalars show their content, while arrays and objects
// show only their kind so that a message cannot grow with the reply.
std::string JsonConvert::KindOf(const boost::json::value& v) {
    switch (v.kind()) {
        case boost::json::kind::null:
            return "null";
        case boost::json::kind::bool_:
            return v.get_bool() ? "true" : "false";
        case boost::json::kind::int64:
            return fmt::format("the number {}", v.get_int64());
        case boost::json::kind::uint64:
            return fmt::format("the number {}", v.get_uint64());
        case boost::json::kind::double_:
            return fmt::format("the number {}", v.get_double());
        case boost::json::kind::string:
            return "the string " + Quote(v.get_string());
        case boost::json::kind::array:
            return "an array";
        case boost::json::kind::object:
            return "an object";
    }
    return "a value";
}

// Bounds are inclusive. hi must not be negative, since the unsigned case casts it to uint64, and
// hi + 1 must be a power of two for the double case.
std::int64_t JsonConvert::ToInt64InRange(const boost::json::value& v, std::int64_t lo, std::int64_t hi) {
    // A lambda, so that the message is built only when a value is refused.
    auto outOfRange = [&] { return JsonReadException(KindOf(v) + " is out of the integer's range"); };
    switch (v.kind()) {
        case boost::json::kind::int64: {
            std::int64_t x = v.get_int64();
            if (x < lo || x > hi) throw outOfRange();
            return x;
        }
        case boost::json::kind::uint64: {
            std::uint64_t x = v.get_uint64();
            if (x > static_cast<std::uint64_t>(hi)) throw outOfRange();
            return static_cast<std::int64_t>(x);
        }
        // Rounding comes before the range test: for 32 bits, 2147483647.4 rounds to the maximum
        // and passes, while 2147483647.5 rounds to 2147483648 and is refused. For 64 bits, hi as a
        // double is already 2^63 and adding 1.0 leaves it there, so the strict comparison still
        // holds. The negated condition also refuses NaN, which fails every comparison.
        case boost::json::kind::double_: {
            // Round to nearest, halves to even (the default rounding mode).
            double r = std::nearbyint(v.get_double());
            // hi + 1 is a power of two, exactly representable: r < hi + 1 keeps the cast defined.
            if (!(r >= static_cast<double>(lo) && r < static_cast<double>(hi) + 1.0)) throw outOfRange();
            return static_cast<std::int64_t>(r);
        }
        case boost::json::kind::bool_:
            return v.get_bool() ? 1 : 0;
        // Text is stricter than a number: "1.0" is refused here, while the JSON number 1.0 reads
        // as 1.
        case boost::json::kind::string: {
            auto x = ParseIntegerText(v.get_string());
            if (!x) throw JsonReadException(KindOf(v) + " is not an integer");
            if (*x < lo || *x > hi) throw outOfRange();
            return *x;
        }
        default:
            throw JsonReadException("expected an integer, got " + KindOf(v));
    }
}

std::int32_t JsonConvert::ToInt32(const boost::json::value& v) {
    // The narrowing cast loses nothing, because the result is already within the 32-bit bounds.
    return static_cast<std::int32_t>(ToInt64InRange(v, std::numeric_limits<std::int32_t>::min(),
                                                    std::numeric_limits<std::int32_t>::max()));
}

std::int64_t JsonConvert::ToInt64(const boost::json::value& v) {
    return ToInt64InRange(v, std::numeric_limits<std::int64_t>::min(),
                          std::numeric_limits<std::int64_t>::max());
}

float JsonConvert::ToSingle(const boost::json::value& v) {
    double d = 0;
    switch (v.kind()) {
        case boost::json::kind::int64:
            d = static_cast<double>(v.get_int64());
            break;
        case boost::json::kind::uint64:
            d = static_cast<double>(v.get_uint64());
            break;
        case boost::json::kind::double_:
            d = v.get_double();
            break;
        case boost::json::kind::bool_:
            return v.get_bool() ? 1.0f : 0.0f;
        case boost::json::kind::string: {
            auto x = ParseDecimalText(v.get_string());
            if (!x) throw JsonReadException(KindOf(v) + " is not a number");
            // A text such as "1e39" fits a double and ends as infinity in the float, whereas
            // "1e999" does not fit a double and is refused above.
            d = *x;
            break;
        }
        default:
            throw JsonReadException("expected a number, got " + KindOf(v));
    }
    return ToSinglePrecision(d);
}

// Any non-zero number is true, 0.5 included, but numeric text is not accepted: the number 1 reads
// as true and the string "1" throws.
bool JsonConvert::ToBoolean(const boost::json::value& v) {
    switch (v.kind()) {
        case boost::json::kind::bool_:
            return v.get_bool();
        case boost::json::kind::int64:
            return v.get_int64() != 0;
        case boost::json::kind::uint64:
            return v.get_uint64() != 0;
        case boost::json::kind::double_:
            return v.get_double() != 0.0;
        case boost::json::kind::string: {
            std::string_view t = TrimWhiteSpace(v.get_string());
            if (EqualsIgnoreCase(t, "true")) return true;
            if (EqualsIgnoreCase(t, "false")) return false;
            throw JsonReadException(KindOf(v) + " is not a boolean");
        }
        default:
            throw JsonReadException("expected a boolean, got " + KindOf(v));
    }
}

std::optional<std::string> JsonConvert::ToText(const boost::json::value& v) {
    switch (v.kind()) {
        case boost::json::kind::null:
            return std::nullopt;
        case boost::json::kind::string:
            return std::string(v.get_string());
        case boost::json::kind::bool_:
            // The capitalised words still read back through ToBoolean, which ignores case.
            return std::string(v.get_bool() ? "True" : "False");
        case boost::json::kind::int64:
            return std::to_string(v.get_int64());
        case boost::json::kind::uint64:
            return std::to_string(v.get_uint64());
        case boost::json::kind::double_:
            // A whole double loses its fraction in the text, so 1.0 becomes "1".
            return InvariantText(v.get_double());
        default:
            throw JsonReadException("expected a text, got " + KindOf(v));
    }
}

Engine::DateTime JsonConvert::ToDateTime(const boost::json::value& v) {
    // Numbers are refused too, so a date sent as a numeric timestamp throws. Clamping to the
    // latest date is left to ParseDateTime.
    if (!v.is_string()) throw JsonReadException("expected a date, got " + KindOf(v));
    // ISO 8601 first, then the other texts of the invariant culture's parser.
    auto d = Engine::DateTime::Parse(v.get_string());
    if (!d) throw JsonReadException(KindOf(v) + " is not a date");
    return *d;
}

}  // namespace Quorvel::Common::Networking
