#pragma once
// Text and number conversions: phone numbers, versions, ranges, URL escaping,
// colours and thousands texts. English forms.

#include <boost/describe/enum.hpp>
#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/Math.h"
#include "src/Shared/Utils/Version.h"

namespace Engine {
class Canvas;
}

namespace Quorvel::Common::Utils {

class ConversionUtils {
public:
    // "+15551234567" from "(555) 123-4567", "1 555 123 4567" or "+1 555.123.4567".
    // A text with other characters is returned unchanged; a number of the
    // wrong length fails with "10-digit phone number required!".
    static std::string FormatE164PhoneNumber(const std::string& raw);
    // "(555) 123-4567" from the last ten characters of `raw`; a non-digit
    // among them fails with FormatException.
    static std::string GetLocalizedPhoneNumber(const std::string& raw);
    static float MapRange(float value, float fromMin, float fromMax, float toMin, float toMax);
    // Two to four dot-separated numbers; logs an error and yields none when the
    // text is not such a version.
    static std::optional<Version> ParseVersionData(const std::string& versionString);
    // UTF-8 percent-encoding that keeps letters, digits and "-_.~"; a space
    // becomes "%20", never "+".
    static std::string EscapeURLNoPlus(std::string_view value);
    // The same, appended to `out`.
    static void AppendEscapedURLNoPlus(std::string& out, std::string_view value);
    // "#RRGGBBAA" in upper-case hexadecimal.
    static std::string Color32ToHex(const Engine::Color& color);
    // "1.5k" for 1500, "999" for 999, `defaultString` below 1. The thousands
    // are value / 1000 in single precision with two decimals, so 1005 gives
    // "1k" (the float nearest 1.005 is below it).
    static std::string FormatIntK(int value, const std::string& defaultString);

    // The screen's unsafe margins in the canvas's units: (top, bottom).
    static std::pair<float, float> GetSafeOffset(const Engine::Canvas& canvas);

    // The member of a described enum named `enumValue`, matched exactly; a
    // name that is no member fails with std::invalid_argument.
    template <typename T>
    requires std::is_enum_v<T>
    static T EnumParse(std::string_view enumValue) {
        std::optional<T> found;
        boost::mp11::mp_for_each<boost::describe::describe_enumerators<T>>([&](auto d) {
            if (!found && enumValue == d.name) found = d.value;
        });
        if (!found)
            throw std::invalid_argument("Requested value '" + std::string(enumValue) + "' was not found.");
        return *found;
    }

    // The member of a described enum whose name matches `enumValue` ignoring
    // ASCII letter case; `fallback` when none does.
    template <typename T>
    requires std::is_enum_v<T>
    static T EnumParseIgnoringCase(std::string_view enumValue, T fallback) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        auto equalIgnoringCase = [&](std::string_view a, std::string_view b) {
            if (a.size() != b.size()) return false;
            for (std::size_t i = 0; i < a.size(); ++i) {
                if (lower(a[i]) != lower(b[i])) return false;
            }
            return true;
        };
        std::optional<T> found;
        boost::mp11::mp_for_each<boost::describe::describe_enumerators<T>>([&](auto d) {
            if (!found && equalIgnoringCase(enumValue, d.name)) found = d.value;
        });
        return found.value_or(fallback);
    }
};

}  // namespace Quorvel::Common::Utils
