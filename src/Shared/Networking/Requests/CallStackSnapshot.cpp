#include "src/Shared/Networking/Requests/CallStackSnapshot.h"

#include <execinfo.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

// Where the main thread's stack began (glibc sets it before main).
extern "C" void* __libc_stack_end;

namespace Quorvel::Common::Networking::Requests {

namespace {

// The calling thread's stack, [low, high): the walk reads nothing outside it.
struct StackRange {
    std::uintptr_t low = 0, high = 0;
};

StackRange ThisThreadsStack() {
    StackRange range;
    // The main thread's frames all lie below where its stack began; asking
    // the thread library instead reads the whole /proc/self/maps (most of a
    // millisecond with the client's libraries, on its first request).
    if (::gettid() == ::getpid() && __libc_stack_end) {
        range.high = reinterpret_cast<std::uintptr_t>(__libc_stack_end);
        rlimit limit{};
        const std::uintptr_t size =
            ::getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < range.high
                ? static_cast<std::uintptr_t>(limit.rlim_cur)
                : range.high - reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
        range.low = range.high - size;
        return range;
    }
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return range;
    void* base = nullptr;
    std::size_t size = 0;
    if (pthread_attr_getstack(&attributes, &base, &size) == 0) {
        range.low = reinterpret_cast<std::uintptr_t>(base);
        range.high = range.low + size;
    }
    pthread_attr_destroy(&attributes);
    return range;
}

}  // namespace

// Walks the frame-pointer chain (the build keeps frame pointers): each frame
// holds the caller's frame pointer and, after it, the return address into the
// caller. A frame of code built without frame pointers can leave a stray
// value in the chain; the walk stops at anything that is not a higher,
// aligned address inside this thread's stack, so it never reads elsewhere,
// and at worst records a wrong caller for that frame. Not instrumented by the
// address sanitizer: the saved words sit between frames' guarded areas.
__attribute__((noinline, no_sanitize("address"))) CallStackSnapshot CallStackSnapshot::Capture(int skip) {
    thread_local const StackRange stack = ThisThreadsStack();
    CallStackSnapshot s;
    auto frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    // The first return address is into this function's caller: `skip` of
    // them are left out, this function's own frame counted among them.
    int seen = 0;
    while (s.count_ < MAX_FRAMES && frame >= stack.low && frame % alignof(void*) == 0 &&
           frame + 2 * sizeof(void*) <= stack.high) {
        const auto* words = reinterpret_cast<void* const*>(frame);
        void* returnAddress = words[1];
        if (!returnAddress) break;
        if (seen++ >= skip) s.frames_[s.count_++] = returnAddress;
        const auto caller = reinterpret_cast<std::uintptr_t>(words[0]);
        if (caller <= frame) break;  // the outermost frame, or not a frame at all
        frame = caller;
    }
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
