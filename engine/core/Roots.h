#pragma once
// Registry of the roots of task chains (spawned tasks, Timing routines), so a
// deferred abandon or a shutdown can find a root that may already be gone.

#include <cstddef>
#include <cstdint>

#include "engine/core/Task.h"

namespace Engine::detail {

std::uint64_t RegisterRoot(RootContext* root);
void UnregisterRoot(std::uint64_t id);
RootContext* FindRoot(std::uint64_t id);
std::size_t RootCount();

}  // namespace Engine::detail
