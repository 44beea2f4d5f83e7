/*
 * Resolves a constant's name to its value through the virtual Lookup and caches the result;
 * exceptions derived from std::exception are logged, not passed on.
 */
#include "src/Shared/Views/StringKey.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "src/Shared/Services/BottomBarScreens.h"
#include "src/Shared/Utils/Format.h"

namespace Quorvel::Common::Views {

std::string StringKey::GetString() {
    // Once a value is cached, a later change to Field has no effect.
    if (!value.empty()) return value;
    try {
        // Counted before the call, so failed lookups count too.
        ++lookups;
        auto found = Lookup(Field);
        if (!found) throw std::out_of_range("No constant named '" + Field + "'");
        value = std::string(*found);
    } catch (const std::exception& e) {
        Engine::Log::Error(Utils::Format("Error with GetString {0}", std::string(e.what())));
    }
    return value;
}

// GetString catches this, so a key of the base type logs an error.
std::optional<std::string_view> StringKey::Lookup(std::string_view) const {
    throw std::logic_error("The method or operation is not implemented.");
}

std::optional<std::string_view> BottomBarScreenKey::Lookup(std::string_view field) const {
    return Services::BottomBarScreens::Resolve(field);
}

}  // namespace Quorvel::Common::Views
