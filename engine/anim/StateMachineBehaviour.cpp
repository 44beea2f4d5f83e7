/*
 * Keeps a table of factories by type name and builds behaviours from settings through it. A type
 * must be registered before Create asks for it.
 */
#include "engine/anim/StateMachineBehaviour.h"

#include <map>

#include "engine/core/Log.h"

namespace Engine {
namespace {
// Built on first use, so registration also works from static initialisers in other source files.
std::map<std::string, StateMachineBehaviour::Factory, std::less<>>& Factories() {
    static std::map<std::string, StateMachineBehaviour::Factory, std::less<>> f;
    return f;
}
}  // namespace

void StateMachineBehaviour::Register(std::string_view type, Factory factory) {
    Factories()[std::string(type)] = std::move(factory);
}

bool StateMachineBehaviour::IsRegistered(std::string_view type) {
    return Factories().contains(type);
}

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviour::Create(std::string_view type,
                                                                     const boost::json::object& settings) {
    auto it = Factories().find(type);
    if (it == Factories().end()) {
        Log::ErrorF("Animator: no state machine behaviour type '{}' is registered", type);
        return nullptr;
    }
    // An empty factory also ends here, since calling it throws std::bad_function_call; exceptions
    // not derived from std::exception pass through to the caller.
    try {
        return it->second(settings);
    } catch (const std::exception& ex) {
        Log::Exception(ex, fmt::format("Animator: making state machine behaviour '{}'", type));
        return nullptr;
    }
}

}  // namespace Engine
