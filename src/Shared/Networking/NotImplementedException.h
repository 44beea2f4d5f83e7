#pragma once
// Raised by the half of a one-way wire record that does not exist: ToJson of a
// record that is only received, FromJson of a body that is only sent.

#include <string>

#include "src/Shared/Utils/QuorvelException.h"

namespace Quorvel::Common::Networking {

class NotImplementedException : public QuorvelException {
public:
    explicit NotImplementedException(const std::string& what)
        : QuorvelException(what + " is not implemented") {}
};

}  // namespace Quorvel::Common::Networking
