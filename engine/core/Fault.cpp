#include "engine/core/Fault.h"

#include <fmt/format.h>

#include "engine/core/Cancellation.h"
#include "engine/core/Log.h"

namespace Engine {

void ReportException(std::exception_ptr ex, std::string_view where) {
    if (!ex) return;
    try {
        try {
            std::rethrow_exception(ex);
        } catch (const OperationCanceledException&) {
        } catch (const std::exception& e) {
            Log::Exception(e, fmt::format("Unhandled exception in {}", where));
        } catch (...) {
            Log::Error(fmt::format("Unhandled non-standard exception in {}", where));
        }
    } catch (...) {
        // A log listener that throws must not take the frame down with it.
    }
}

}  // namespace Engine
