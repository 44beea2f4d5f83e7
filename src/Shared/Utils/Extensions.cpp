/*
 * Turns exceptions into readable text and tells cancellation from other failures; the
 * exception_ptr overloads rethrow what they hold to get at its type.
 */
#include "src/Shared/Utils/Extensions.h"

#include "engine/core/Cancellation.h"
#include "src/Shared/Utils/QuorvelException.h"
#include "src/Shared/Utils/TypeName.h"

namespace Quorvel::Common::Utils {

std::string Extensions::GetMessage(const std::exception& e) {
    std::string message;
    if (auto* q = dynamic_cast<const QuorvelException*>(&e)) {
        message = q->Message();
    } else {
        message = e.what();
    }
    // Since e refers to a polymorphic type, typeid gives the thrown object's own type here.
    return message.empty() ? ShortTypeName(typeid(e)) : message;
}

std::string Extensions::GetMessage(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return GetMessage(e);
    } catch (...) {
        return "an unknown exception";
    }
}

bool Extensions::IsCancellation(const std::exception& e) {
    return dynamic_cast<const Engine::OperationCanceledException*>(&e) != nullptr;
}

bool Extensions::IsCancellation(const std::exception_ptr& e) {
    // std::rethrow_exception needs a non-null pointer, so an empty one is answered first, as not
    // cancelled.
    if (!e) return false;
    try {
        std::rethrow_exception(e);
    } catch (const Engine::OperationCanceledException&) {
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace Quorvel::Common::Utils
