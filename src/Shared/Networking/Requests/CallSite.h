#pragma once
// CallSite: the code that sent a request (member, source file, line), kept as
// views of static text: a std::source_location's texts, or C strings that
// are literals (a member name, __FILE__). Passing one along and keeping it on
// the request takes no heap; it is put into words only when a report reads
// it. A std::string does not convert: its text would not outlive the request.

#include <source_location>
#include <string_view>

namespace Quorvel::Common::Networking::Requests {

struct CallSite {
    std::string_view member;
    std::string_view filepath;
    int line = 0;

    CallSite() = default;
    // Implicit: a caller's std::source_location is its call site.
    CallSite(const std::source_location& where) noexcept  // NOLINT(google-explicit-constructor)
        : member(where.function_name()), filepath(where.file_name()), line(static_cast<int>(where.line())) {}
    // Literals only (or other text that lives as long as the program).
    CallSite(const char* member_, const char* filepath_, int line_) noexcept
        : member(member_ ? member_ : ""), filepath(filepath_ ? filepath_ : ""), line(line_) {}
};

}  // namespace Quorvel::Common::Networking::Requests
