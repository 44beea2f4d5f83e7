#include "engine/core/Object.h"

namespace Engine {
namespace {
std::int64_t g_nextInstanceId = 1;
}

Object::Object() : instanceId_(g_nextInstanceId++), control_(std::make_shared<ObjectControl>()) {}

Object::~Object() {
    control_->Die();
}

void ObjectControl::Die() {
    alive = false;
    // Taken out first: a hook may add or drop hooks of this object.
    auto hooks = std::move(deathHooks);
    deathHooks.clear();
    for (auto& [id, hook] : hooks) hook();
}

DeathHook::DeathHook(const std::shared_ptr<ObjectControl>& control, std::function<void()> onDeath) {
    if (!control || !control->alive) return;  // callers check IsAlive() first
    control_ = control;
    id_ = control->nextHookId++;
    control->deathHooks.emplace_back(id_, std::move(onDeath));
}

void DeathHook::Reset() {
    if (id_ == 0) return;
    if (auto c = control_.lock()) {
        std::erase_if(c->deathHooks, [id = id_](const auto& h) { return h.first == id; });
    }
    id_ = 0;
    control_.reset();
}

}  // namespace Engine
