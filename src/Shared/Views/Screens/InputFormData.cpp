#include "src/Shared/Views/Screens/InputFormData.h"

#include <regex>

namespace Quorvel::Common::Views {

bool EmailFormData::ValidateInput(const std::string& inputValue) {
    static const std::regex address(R"(\w+([-+.']\w+)*@\w+([-.]\w+)*\.\w+([-.]\w+)*)");
    // The whole text, not a match somewhere in it; bounded so a pasted novel
    // cannot stall the check.
    if (inputValue.size() <= 254 && std::regex_match(inputValue, address)) return true;
    ErrorMessage = "Invalid Email...";
    return false;
}

}  // namespace Quorvel::Common::Views
