#pragma once
// Compact JSON text written straight into a string, byte for byte as
// boost::json::serialize writes the same values: for bodies built often
// (a match's events) without making JSON objects first.

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

namespace Quorvel::Common::Networking::JsonText {

// The inside of a JSON string: quotes, backslashes and control characters
// escaped as serialize does (\b \f \n \r \t, the rest as \u00xx); other
// bytes as they are.
inline void AppendEscaped(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (byte < 0x20) {
                    out += "\\u00";
                    out += kHex[byte >> 4];
                    out += kHex[byte & 15];
                } else {
                    out += c;
                }
        }
    }
}

// A JSON string, quoted.
inline void AppendString(std::string& out, std::string_view text) {
    out += '"';
    AppendEscaped(out, text);
    out += '"';
}

inline void AppendInt(std::string& out, std::int64_t value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// `"key":`, the key written as a JSON string.
inline void AppendKey(std::string& out, std::string_view key) {
    AppendString(out, key);
    out += ':';
}

}  // namespace Quorvel::Common::Networking::JsonText
