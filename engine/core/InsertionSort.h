#pragma once
// A stable in-place insertion sort for the engine's short per-frame lists
// (canvases and cameras to draw, animation events due this step) and for
// lists that arrive nearly sorted (an animation curve's keyframes, authored
// in time order), where it runs in one pass.
//
// It takes no buffer from the heap, which std::stable_sort does on every
// call; and libstdc++ 12's std::stable_sort calls its own deprecated
// get_temporary_buffer, which clang reports at every use.
#include <iterator>
#include <utility>

namespace Engine {

template <class RandomIt, class Less>
void InsertionSort(RandomIt first, RandomIt last, Less less) {
    if (first == last) return;
    for (RandomIt i = std::next(first); i != last; ++i) {
        auto item = std::move(*i);
        RandomIt j = i;
        for (; j != first && less(item, *std::prev(j)); --j) *j = std::move(*std::prev(j));
        *j = std::move(item);
    }
}

}  // namespace Engine
