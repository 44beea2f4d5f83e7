#pragma once
// One argument of a composite format (see Format.h): a null, a bool, a
// signed or unsigned integer, a double, an exact decimal (mantissa and
// scale: {1550, 2} is 15.50), a text, a TimeSpan, a DateTime or an
// exception. Texts and exceptions are held by reference: an argument lives
// only as long as the call that formats it.

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/DateTime.h"

namespace Quorvel::Common::Utils {

struct DecimalValue {
    std::int64_t mantissa = 0;
    int scale = 0;  // digits after the point
};

class FormatArg {
public:
    enum class Kind { Null, Bool, Int, UInt, Double, Decimal, Text, TimeSpan, DateTime, Exception };

    FormatArg() = default;
    FormatArg(std::nullptr_t) {}
    FormatArg(bool v) : kind_(Kind::Bool), i_(v ? 1 : 0) {}
    template <typename T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
    FormatArg(T v) {
        if constexpr (std::is_signed_v<T>) {
            kind_ = Kind::Int;
            i_ = static_cast<std::int64_t>(v);
        } else {
            kind_ = Kind::UInt;
            u_ = static_cast<std::uint64_t>(v);
        }
    }
    template <typename T>
        requires std::is_enum_v<T>
    FormatArg(T v) : FormatArg(static_cast<std::underlying_type_t<T>>(v)) {}
    FormatArg(double v) : kind_(Kind::Double), d_(v) {}
    FormatArg(float v) : kind_(Kind::Double), d_(static_cast<double>(v)) {}
    FormatArg(DecimalValue v) : kind_(Kind::Decimal), i_(v.mantissa), scale_(v.scale) {}
    FormatArg(std::string_view v) : kind_(Kind::Text), text_(v) {}
    FormatArg(const std::string& v) : kind_(Kind::Text), text_(v) {}
    FormatArg(const char* v) : kind_(v ? Kind::Text : Kind::Null), text_(v ? v : "") {}
    FormatArg(char v) = delete;  // a char is ambiguous: pass a text
    FormatArg(Engine::TimeSpan v) : kind_(Kind::TimeSpan), i_(v.Ticks()) {}
    FormatArg(Engine::DateTime v) : kind_(Kind::DateTime), i_(v.Ticks()) {}
    FormatArg(const std::exception& e) : kind_(Kind::Exception), ex_(&e) {}

    Kind GetKind() const { return kind_; }
    bool IsException() const { return kind_ == Kind::Exception; }
    const std::exception* Exception() const { return ex_; }
    std::int64_t Int() const { return i_; }
    std::uint64_t UInt() const { return u_; }
    double Double() const { return d_; }
    DecimalValue Decimal() const { return {i_, scale_}; }
    std::string_view Text() const { return text_; }
    Engine::TimeSpan AsTimeSpan() const { return Engine::TimeSpan::FromTicks(i_); }
    Engine::DateTime AsDateTime() const { return Engine::DateTime::FromTicks(i_); }

private:
    Kind kind_ = Kind::Null;
    std::int64_t i_ = 0;
    std::uint64_t u_ = 0;
    double d_ = 0;
    int scale_ = 0;
    std::string_view text_;
    const std::exception* ex_ = nullptr;
};

}  // namespace Quorvel::Common::Utils
