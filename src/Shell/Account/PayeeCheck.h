#pragma once
// PayeeCheck: whether a payee text is one e-mail address. The whole text
// must be the address (nothing before or after it): words around an address
// would go to the payment service as the payee.

#include <string_view>

namespace Quorvel::Shell::Account {

class PayeeCheck {
public:
    static bool IsEmailAddress(std::string_view text);
};

}  // namespace Quorvel::Shell::Account
