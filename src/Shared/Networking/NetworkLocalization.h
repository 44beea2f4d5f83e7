#pragma once
// The user-facing title and body for a server error code and for an HTTP status.

#include <string>
#include <utility>

#include "src/Shared/Networking/ErrCode.h"

namespace Quorvel::Common::Networking {

class NetworkLocalization {
public:
    using Text = std::pair<std::string, std::string>;  // (title, body)

    static Text LocalizedErrCode(ErrCode errCode);
    static Text LocalizedStatusCode(int statusValue);

    // The status's name in the HTTP status list ("NotFound"), or its number when it has none.
    static std::string StatusName(int statusValue);
};

}  // namespace Quorvel::Common::Networking
