#include "src/Shell/Account/PayeeCheck.h"

#include <regex>
#include <string>

namespace Quorvel::Shell::Account {

bool PayeeCheck::IsEmailAddress(std::string_view text) {
    // A payee is short; a longer text is no address (and bounds the match).
    if (text.empty() || text.size() > 254) return false;
    try {
        static const std::regex pattern(R"(\w+([-+.']\w+)*@\w+([-.]\w+)*\.\w+([-.]\w+)*)");
        return std::regex_match(std::string(text), pattern);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace Quorvel::Shell::Account
