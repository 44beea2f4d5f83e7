#include "src/Shared/Networking/Requests/CallStackSnapshot.h"

#include <execinfo.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace Quorvel::Common::Networking::Requests {

CallStackSnapshot CallStackSnapshot::Capture(int skip) {
    std::array<void*, MAX_FRAMES + 8> all{};
    // Only as deep as what is kept: each frame walked costs a lookup in the
    // unwind tables, the dearest part of making a request object.
    const int wanted = std::clamp(skip + 1 + static_cast<int>(MAX_FRAMES), 1, static_cast<int>(all.size()));
    const int n = ::backtrace(all.data(), wanted);
    CallStackSnapshot s;
    const int first = skip + 1;  // this function's frame too
    for (int i = first; i < n && s.count_ < MAX_FRAMES; ++i) s.frames_[s.count_++] = all[i];
    return s;
}

std::string CallStackSnapshot::ToString() const {
    if (count_ == 0) return {};
    std::unique_ptr<char*, decltype(&std::free)> symbols(
        ::backtrace_symbols(const_cast<void* const*>(frames_.data()), static_cast<int>(count_)), &std::free);
    std::string out;
    for (std::size_t i = 0; i < count_; ++i) {
        if (i) out += '\n';
        out += "  at ";
        out += symbols ? symbols.get()[i] : "?";
    }
    return out;
}

}  // namespace Quorvel::Common::Networking::Requests
