/*
 * Converts between raw values and display or wire texts through static functions that keep no
 * state besides a logger. Bad input is handled per function: the phone functions throw, while
 * ParseVersionData catches its own failures, logs them and returns nothing. Phone and version
 * parsing share Trim. GetSafeOffset differs from the rest in that it reads the current screen.
 */
#include "src/Shared/Utils/ConversionUtils.h"

#include <algorithm>
#include <cmath>
#include <regex>

#include "engine/system/Screen.h"
#include "engine/ui/Canvas.h"
#include "src/Shared/Utils/Format.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shared/Utils/QuorvelException.h"

namespace Quorvel::Common::Utils {

namespace {

// Built on first use, so it does not depend on the order in which static objects of other files
// are initialized.
const Logger& ClassLogger() {
    static const Logger logger = Logger::GetLogger<ConversionUtils>();
    return logger;
}

// For a text of spaces only, b is the end and e the beginning, so the b < e test yields an empty
// string. The unsigned char parameter matters because std::isspace is undefined for negative
// values.
std::string Trim(const std::string& s) {
    auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
    auto b = std::find_if_not(s.begin(), s.end(), isSpace);
    auto e = std::find_if_not(s.rbegin(), s.rend(), isSpace).base();
    return b < e ? std::string(b, e) : std::string();
}

}  // namespace

std::string ConversionUtils::FormatE164PhoneNumber(const std::string& raw) {
    static const std::regex allowed(R"(^\+{0,1}[0-9\(\)\. \t-]+$)");
    std::string trimmed = Trim(raw);
    // Returns the untrimmed input. Empty text also ends here, since the pattern needs at least one
    // character after the optional plus.
    if (!std::regex_match(trimmed, allowed)) return raw;
    std::string digits;
    for (char c : trimmed) {
        if (c == '(' || c == ')' || c == ' ' || c == '\t' || c == '-' || c == '.') continue;
        digits += c;
    }
    bool ok = digits.size() == 10 || (digits.size() == 11 && digits[0] == '1') ||
              (digits.size() == 12 && digits.rfind("+1", 0) == 0);
    if (!ok) throw QuorvelException("10-digit phone number required!");
    if (digits[0] == '+') return digits;
    // Eleven digits already start with 1 and need only the plus, so "5551234567" and "15551234567"
    // both become "+15551234567".
    return (digits.size() == 11 ? "+" : "+1") + digits;
}

std::string ConversionUtils::GetLocalizedPhoneNumber(const std::string& raw) {
    std::string last = raw.size() > 10 ? raw.substr(raw.size() - 10) : raw;
    // The empty test is needed because all_of is true for an empty range, and std::stoll would
    // then throw a different exception.
    if (last.empty() || !std::all_of(last.begin(), last.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        throw FormatException("Input string was not in a correct format: \"" + last + "\" is not a number.");
    }
    // Ten digits can exceed 32 bits, as 5551234567 does, hence the 64-bit parse.
    return Format("{0:(###) ###-####}", std::stoll(last));
}

// Linear and not clamped: 15 mapped from 0..10 to 0..100 gives 150. fromMin and fromMax must
// differ, as their difference is the divisor.
float ConversionUtils::MapRange(float value, float fromMin, float fromMax, float toMin, float toMax) {
    return (value - fromMin) / (fromMax - fromMin) * (toMax - toMin) + toMin;
}

std::optional<Version> ConversionUtils::ParseVersionData(const std::string& versionString) {
    try {
        std::vector<int> parts;
        std::size_t start = 0;
        for (;;) {
            auto dot = versionString.find('.', start);
            std::string part = versionString.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
            part = Trim(part);
            // Nine digits are the most that surely fit an int. An empty part, as after the last
            // dot of "1.2.", is refused too.
            if (part.empty() || !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
                part.size() > 9) {
                throw FormatException("Input string was not in a correct format: \"" + part + "\".");
            }
            parts.push_back(std::stoi(part));
            if (dot == std::string::npos) break;
            start = dot + 1;
        }
        if (parts.size() < 2 || parts.size() > 4) {
            throw QuorvelException("Version string portion was too short or too long.");
        }
        // A part that was not given is stored as -1, so "1.2" becomes 1, 2, -1, -1 and stays
        // distinct from "1.2.0".
        Version v{parts[0], parts[1], parts.size() > 2 ? parts[2] : -1, parts.size() > 3 ? parts[3] : -1};
        return v;
    } catch (const std::exception& e) {
        ClassLogger().Error("An error occured when parsing version: " + versionString, e);
        return std::nullopt;
    }
}

std::string ConversionUtils::EscapeURLNoPlus(std::string_view value) {
    std::string out;
    AppendEscapedURLNoPlus(out, value);
    return out;
}

void ConversionUtils::AppendEscapedURLNoPlus(std::string& out, std::string_view value) {
    static const char* hex = "0123456789ABCDEF";
    // Bytes are taken as unsigned so that those above 127 give valid indexes into hex: the two
    // UTF-8 bytes C3 A9 become "%C3%A9".
    for (unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
}

std::string ConversionUtils::Color32ToHex(const Engine::Color& color) {
    // Clamping keeps each channel within two hex digits. A channel of 0.5 gives 127.5, which
    // rounds to 128, or "80".
    auto byte = [](float f) { return static_cast<int>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
    return Format("#{0:X2}{1:X2}{2:X2}{3:X2}", byte(color.r), byte(color.g), byte(color.b), byte(color.a));
}

std::string ConversionUtils::FormatIntK(int value, const std::string& defaultString) {
    if (value < 1) return defaultString;
    if (value < 1000) return std::to_string(value);
    const float thousands = static_cast<float>(value) / 1000.0f;
    // The decimal point stops the zero trimming before the whole part: 100000 goes from "100.00"
    // to "100." and then to "100k".
    std::string text = Format("{0:N2}", thousands);
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text + "k";
}

std::pair<float, float> ConversionUtils::GetSafeOffset(const Engine::Canvas& canvas) {
    const Engine::Rect safe = Engine::Screen::SafeArea();
    // A canvas that is not scaled yet counts as unscaled.
    const float scale = canvas.ScaleFactor() > 0 ? canvas.ScaleFactor() : 1.0f;
    // The safe area's y counts from the bottom edge. With a height of 2400, a safe height of 2240,
    // y 60 and scale 2, the result is top 50 and bottom 30.
    const float top = (static_cast<float>(Engine::Screen::Height()) - safe.height - safe.y) / scale;
    const float bottom = safe.y / scale;
    return {top, bottom};
}

}  // namespace Quorvel::Common::Utils
