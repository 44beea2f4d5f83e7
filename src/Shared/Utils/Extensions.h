#pragma once
// Small helpers on exceptions.

#include <exception>
#include <string>

namespace Quorvel::Common::Utils {

class Extensions {
public:
    // The exception's message; its type's short name when the message is empty.
    static std::string GetMessage(const std::exception& e);
    // The same for a captured failure; "an unknown exception" for one that is
    // not a std::exception.
    static std::string GetMessage(const std::exception_ptr& failure);
    // True for an operation-cancelled exception or one derived from it.
    static bool IsCancellation(const std::exception& e);
    static bool IsCancellation(const std::exception_ptr& e);
};

}  // namespace Quorvel::Common::Utils
