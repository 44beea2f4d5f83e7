#pragma once
// CallStackSnapshot: the return addresses of the calling frames, taken cheaply
// (a walk of the frame-pointer chain, about a microsecond) when a request
// object is made and turned into text only when a failure report reads it
// (one line per frame, as the platform's symbol lookup describes it; no file
// or line information).

#include <array>
#include <cstddef>
#include <string>

namespace Quorvel::Common::Networking::Requests {

class CallStackSnapshot {
public:
    static constexpr std::size_t MAX_FRAMES = 24;

    CallStackSnapshot() = default;
    // Leaves out the `skip` innermost frames (this function's own included).
    static CallStackSnapshot Capture(int skip);

    std::size_t FrameCount() const { return count_; }
    std::string ToString() const;

private:
    std::array<void*, MAX_FRAMES> frames_{};
    std::size_t count_ = 0;
};

}  // namespace Quorvel::Common::Networking::Requests
