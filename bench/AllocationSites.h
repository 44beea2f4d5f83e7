#pragma once
// Where a benchmark's counted allocations come from: while recording, each
// allocation the counter sees (tests/support/AllocationCounter.h) keeps its
// size and call stack; Print groups them by call stack, most frequent first,
// with demangled names (link the program with ENABLE_EXPORTS for names of
// its own functions). Recording allocates nothing: the room is reserved up
// front and allocations beyond it are counted but not kept.
//
//     BenchSupport::AllocationSites sites(20000);
//     sites.Record();
//     ... frames ...
//     sites.Stop();
//     sites.Print("what was measured", frames);

#include <cxxabi.h>
#include <execinfo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "tests/support/AllocationCounter.h"

namespace BenchSupport {

class AllocationSites {
public:
    explicit AllocationSites(std::size_t capacity) {
        kept.reserve(capacity);
        void* warm[1];
        backtrace(warm, 1);  // loads the unwinder before anything is counted
    }
    ~AllocationSites() { Stop(); }

    void Record() {
        instance = this;
        lost = 0;
        kept.clear();
        AllocationCounter::observer = &Observe;
    }
    void Stop() {
        if (instance != this) return;
        AllocationCounter::observer = nullptr;
        instance = nullptr;
    }

    // The call stacks of the recorded allocations, `per` dividing the counts
    // (the number of frames recorded, for a figure per frame).
    void Print(const char* what, int per = 1) {
        using Stack = std::vector<void*>;
        std::map<Stack, std::pair<long, std::size_t>> byStack;  // count, last size
        for (const auto& a : kept) {
            auto& entry = byStack[Stack(a.frames + kSkipped, a.frames + std::max(a.depth, kSkipped))];
            ++entry.first;
            entry.second = a.size;
        }
        std::vector<std::pair<long, const Stack*>> order;
        for (auto& [stack, n] : byStack) order.emplace_back(n.first, &stack);
        std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first > b.first; });
        std::printf("%s: %zu allocations recorded (%.2f per frame over %d), %zu call stacks%s\n", what,
                    kept.size(), static_cast<double>(kept.size()) / per, per, order.size(),
                    lost ? " (some not kept: no room)" : "");
        for (auto& [n, stack] : order) {
            std::printf("-- %.2f per frame, %zu bytes\n", static_cast<double>(n) / per,
                        byStack[*stack].second);
            char** names = backtrace_symbols(stack->data(), static_cast<int>(stack->size()));
            for (std::size_t i = 0; i < stack->size(); ++i)
                std::printf("   %s\n", names ? Demangled(names[i]).c_str() : "?");
            std::free(names);
        }
    }

private:
    static constexpr int kDepth = 28;
    static constexpr int kSkipped = 1;  // Observe itself
    struct Allocation {
        std::size_t size;
        int depth;
        void* frames[kDepth];
    };
    std::vector<Allocation> kept;
    long lost = 0;
    static inline AllocationSites* instance = nullptr;

    static void Observe(std::size_t size) {
        auto* self = instance;
        if (!self) return;
        if (self->kept.size() == self->kept.capacity()) {
            ++self->lost;
            return;
        }
        Allocation& a = self->kept.emplace_back();
        a.size = size;
        a.depth = backtrace(a.frames, kDepth);
    }

    // "binary(_ZN...+0x12) [0x...]" with the mangled name demangled.
    static std::string Demangled(const char* line) {
        const char* open = std::strchr(line, '(');
        const char* plus = open ? std::strchr(open, '+') : nullptr;
        if (!open || !plus || plus == open + 1) return line;
        std::string mangled(open + 1, plus);
        int status = 0;
        char* name = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
        std::string out = status == 0 && name ? std::string(name) + " " + plus : line;
        std::free(name);
        return out;
    }
};

}  // namespace BenchSupport
