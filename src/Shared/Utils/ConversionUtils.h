#pragma once
// Text and number conversions: phone numbers, versions, ranges, URL escaping,
// colours and thousands texts. English forms.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "src/Shared/Utils/Version.h"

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
    // "#RRGGBBAA" in upper-case hexadecimal.
    static std::string Color32ToHex(const Engine::Color& color);
    // "1.5k" for 1500, "999" for 999, `defaultString` below 1.
    static std::string FormatIntK(int value, const std::string& defaultString);
};

}  // namespace Quorvel::Common::Utils
