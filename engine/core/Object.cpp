#include "engine/core/Object.h"

namespace Engine {
namespace {
std::int64_t g_nextInstanceId = 1;
}

Object::Object() : instanceId_(g_nextInstanceId++), control_(std::make_shared<ObjectControl>()) {}

Object::~Object() {
    control_->alive = false;
}

}  // namespace Engine
