// The games the local server plays, by their wire names.
#include <charconv>

#include "tools/localserver/games/AsteroidRules.h"
#include "tools/localserver/games/GameRules.h"
#include "tools/localserver/games/OmbrithRules.h"
#include "tools/localserver/games/ShootingGalleryRules.h"
#include "tools/localserver/games/TemplateRules.h"

namespace Quorvel::LocalServer {

// A value outside the range gives the fallback, not the nearest limit. The whole text must be a
// number: "7x", " 7", "+7" and an empty text are all refused, as is a number too large for an int.
// The fallback itself is not checked against the range.
int GameSetup::IntOption(const std::string& name, int fallback, int low, int high) const {
    auto found = options.find(name);
    if (found == options.end()) return fallback;
    int value = 0;
    const auto& text = found->second;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) return fallback;
    return value;
}

std::unique_ptr<GameRules> MakeGameRules(const std::string& gameType, const GameSetup& setup) {
    // Each game adds its line here.
    if (gameType == "OmbritGame") return std::make_unique<OmbrithRules>(setup);
    if (gameType == "ShootingGalleryGame") return std::make_unique<ShootingGalleryRules>(setup);
    if (gameType == "AsteroidGame") return std::make_unique<AsteroidRules>(setup);
    // The result is never null, so a misspelt name starts a template match instead of failing.
    return std::make_unique<TemplateRules>(setup);
}

}  // namespace Quorvel::LocalServer
