#pragma once
// Percent-encodes every byte of a text but letters, digits, '-', '_' and '.',
// as a link's query value.

#include <cctype>
#include <cstdio>
#include <string>

namespace Quorvel::TestSupport {

inline std::string PercentEncode(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

}  // namespace Quorvel::TestSupport
