#include "src/Shared/FileIO/FileIOManager.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"

namespace Quorvel::Common::FileIO {

std::optional<ApplicationConfigData> FileIOManager::LoadServerConfigData(const std::string& location) {
    auto text = Engine::Resources::LoadText(location);
    if (!text) return std::nullopt;
    try {
        return ApplicationConfigData::FromJsonText(*text);
    } catch (const std::exception& e) {
        Engine::Log::Error("The settings asset " + location + " cannot be read: " + e.what());
        return std::nullopt;
    }
}

}  // namespace Quorvel::Common::FileIO
