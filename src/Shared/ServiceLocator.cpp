/*
 * Keeps the container's tables with the types erased, so the header's templates share one
 * implementation. Binding stores a factory and, for a singleton, a slot; a lookup goes from the
 * bound type to its Binding, then to the slot, and runs the factory through Make when no instance
 * is there. Factories may ask for further services, so lookups and Make nest, and a shared stack
 * of the builds in progress tells nesting from a cycle.
 */
#include "src/Shared/ServiceLocator.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/core/Log.h"
#include "src/Shared/ServiceLocatorException.h"
#include "src/Shared/Utils/Extensions.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Common::Services {

namespace {

struct Binding {
    std::type_index implementation;
    std::string boundName;
    std::string implementationName;
    std::function<std::shared_ptr<void>()> make;  // empty for a ready instance
};

struct Tables {
    std::map<std::type_index, Binding> typeMap;
    // One slot per singleton binding, keyed by implementation; null until
    // given or built.
    std::map<std::type_index, std::shared_ptr<void>> singletons;
    // Implementations being built, outermost first (cycle detection).
    std::vector<const Binding*> building;
};

// Built on the first call, so a binding made during static initialisation elsewhere still finds
// the tables constructed.
Tables& State() {
    static Tables tables;
    return tables;
}

const Utils::Logger& ClassLogger() {
    static const Utils::Logger logger = Utils::Logger::GetLogger<ServiceLocator>();
    return logger;
}

std::shared_ptr<void> Make(const Binding& binding) {
    auto& s = State();
    // Compares implementations, not bound types, so a cycle through two interfaces of one class is
    // found too. With X, A and B in progress and A asked for again, the chain starts at A and
    // reads A -> B -> A, leaving X out.
    auto cycleAt = std::find_if(s.building.begin(), s.building.end(), [&](const Binding* b) {
        return b->implementation == binding.implementation;
    });
    if (cycleAt != s.building.end()) {
        std::string chain;
        for (auto it = cycleAt; it != s.building.end(); ++it) chain += (*it)->implementationName + " -> ";
        chain += binding.implementationName;
        std::string message = "ServiceLocator found a dependency cycle: " + chain;
        Engine::Log::Error("Error creating " + binding.implementationName + ": " + message);
        throw ServiceLocatorException(message);
    }
    // The stack points into typeMap; map nodes stay put on insertion, so a factory may add
    // bindings while it runs.
    s.building.push_back(&binding);
    // Pops on a throw as well; an entry left behind would make the next attempt look like a cycle.
    struct PopOnExit {
        Tables& s;
        ~PopOnExit() { s.building.pop_back(); }
    } pop{s};
    // Each level logs and rethrows: if A needs B and B's constructor throws, B's line comes first,
    // then A's.
    try {
        if (!binding.make) {
            throw ServiceLocatorException("ServiceLocator has no way to build " + binding.implementationName);
        }
        return binding.make();
    } catch (const ServiceLocatorException& e) {
        // A cycle is reported once, where it was found, and passed up as it is.
        if (e.Message().rfind("ServiceLocator found a dependency cycle", 0) != 0) {
            Engine::Log::Error("Error creating " + binding.implementationName + ": " + e.Message());
        }
        throw;
    } catch (const std::exception& e) {
        Engine::Log::Error("Error creating " + binding.implementationName + ": " + Utils::Extensions::GetMessage(e));
        throw;
    } catch (...) {
        Engine::Log::Error("Error creating " + binding.implementationName + ": unknown failure");
        throw;
    }
}

}  // namespace

void ServiceLocator::BindErased(const std::type_info& bound, const std::type_info& implementation,
                                Lifecycle lifecycle, Factory make, std::shared_ptr<void> instance) {
    auto& s = State();
    if (s.typeMap.count(bound)) {
        throw ServiceLocatorException("ServiceLocator cannot bind Type " + Utils::FullTypeName(bound) +
                                      " more than once.");
    }
    // Checked before anything is stored, so a refused binding leaves no
    // half-made mapping behind (it would read as a transient binding).
    if (lifecycle == Lifecycle::Singleton && s.singletons.count(implementation)) {
        throw ServiceLocatorException("ServiceLocator cannot bind Type " + Utils::FullTypeName(bound) +
                                      ": the implementation " + Utils::FullTypeName(implementation) +
                                      " already backs another singleton binding.");
    }
    s.typeMap.emplace(bound, Binding{implementation, Utils::FullTypeName(bound), Utils::FullTypeName(implementation),
                                     std::move(make)});
    // The lifecycle itself is not stored: having a slot, even a null one, is what marks a
    // singleton for GetErased.
    if (lifecycle == Lifecycle::Singleton) s.singletons.emplace(implementation, std::move(instance));
}

std::shared_ptr<void> ServiceLocator::GetErased(const std::type_info& type, bool warnWhenUnbound) {
    auto& s = State();
    auto found = s.typeMap.find(type);
    if (found == s.typeMap.end()) {
        if (warnWhenUnbound)
            ClassLogger().Warn("ServiceLocator has no binding for Type {0}", Utils::FullTypeName(type));
        return nullptr;
    }
    const Binding& binding = found->second;
    auto slot = s.singletons.find(binding.implementation);
    if (slot == s.singletons.end()) return Make(binding);
    if (slot->second) return slot->second;
    auto made = Make(binding);
    // The build may have changed the tables (a factory that binds): look again.
    auto again = s.singletons.find(binding.implementation);
    // A factory that returned null leaves the slot empty, so the next Get builds again.
    if (again != s.singletons.end() && !again->second) again->second = made;
    return again != s.singletons.end() ? again->second : made;
}

void ServiceLocator::RemoveErased(const std::type_info& type) {
    auto& s = State();
    auto found = s.typeMap.find(type);
    if (found == s.typeMap.end()) return;
    // The slot goes first because its key is read through found, which the next erase invalidates.
    s.singletons.erase(found->second.implementation);
    s.typeMap.erase(found);
}

void ServiceLocator::Clear() {
    auto& s = State();
    // Move out first: destructors of services may call back into the container.
    auto singletons = std::move(s.singletons);
    auto typeMap = std::move(s.typeMap);
    // A moved-from map is valid but not promised to be empty, hence the explicit clears. The
    // locals die afterwards in reverse order, factories before instances, so a service's
    // destructor that asks for another service meets empty tables.
    s.singletons.clear();
    s.typeMap.clear();
}

}  // namespace Quorvel::Common::Services
