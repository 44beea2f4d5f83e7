#pragma once
// Engine::ReportException: what the frame does with an exception that
// nothing caught (a component's callback, an event handler, posted work, a
// timer): it writes it to the engine log at error level, with the place it
// came from, and the frame goes on. Log listeners (the system's logger, crash
// reporting) receive the exception object itself. A cancellation is how work
// ends early, not a fault, and is not reported.

#include <exception>
#include <string_view>
#include <utility>

namespace Engine {

void ReportException(std::exception_ptr ex, std::string_view where);

// Runs `f`; an exception out of it is reported with `where` and swallowed.
template <typename F>
void RunGuarded(std::string_view where, F&& f) noexcept {
    try {
        std::forward<F>(f)();
    } catch (...) {
        ReportException(std::current_exception(), where);
    }
}

}  // namespace Engine
