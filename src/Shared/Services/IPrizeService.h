#pragma once
// IPrizeService: the prize catalogue of the app data. Each prize kind keeps
// its definition and, when it has an icon, one glyph of the run-time sprite
// atlas "DynamicIcons", into which the icon is painted at start-up; texts
// that show prizes inline take that atlas as their sprite set.

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Task.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "src/Shared/Networking/Records/NWPrize.h"
#include "src/Shared/Networking/Records/PrizeType.h"

namespace Quorvel::Common::Services {

// The kind of spin wheel the awards screen shows.
enum class AwardTokensType { Basic = 0, Mega = 1 };

// The help dialogs and screens that a prize's help opens, as the views
// provide them (bound in the service container by the view layer).
class IPrizeHelpPresenter {
public:
    using Action = std::function<void()>;
    virtual ~IPrizeHelpPresenter() = default;
    virtual void ShowItemHelp(const std::string& title, const std::string& description,
                              std::shared_ptr<Engine::Sprite> sprite) = 0;
    virtual void ShowSecondaryCurrencyHelp(Action action) = 0;
    virtual void ShowMegaJumpHelp(Action action) = 0;
    virtual void ShowBasicSpinHelp(Action action) = 0;
    virtual void ShowGemHelp(Action action) = 0;
    // The screen stack: closes the current group; shows a screen with a state.
    virtual void DismissCurrentGroup() = 0;
    virtual void ShowScreen(const std::string& screenKey, const std::any& state) = 0;
};

class IPrizeService {
public:
    virtual ~IPrizeService() = default;
    // Builds the catalogue again; ends when every icon is painted.
    virtual Engine::Task<void> Init() = 0;
    // Rich text of a prize with its amount (server texts escaped); none for
    // an unknown prize without an override text.
    virtual std::optional<std::string> GetInlineSpriteStringFor(const Networking::NWPrize& prize) const = 0;
    virtual std::shared_ptr<Engine::Sprite> GetSpriteFor(const Networking::NWPrize& prize,
                                                         bool useFallback) const = 0;
    virtual std::shared_ptr<Engine::Sprite> GetSpriteFor(const std::string& prizeName,
                                                         bool useFallback) const = 0;
    virtual std::shared_ptr<Engine::Sprite> GetBoxSpriteFor(const Networking::NWPrize& prize) const = 0;
    virtual Networking::PrizeType GetPrizeTypeFor(const Networking::NWPrize& prize) const = 0;
    virtual void ShowDialogForPrizeType(const std::string& prizeName) = 0;
    virtual std::shared_ptr<Engine::Sprite> GetSpriteForItemParts() const = 0;
    virtual std::string GetInlineSpriteStringForItemParts() const = 0;
    // The sprite set of the inline prize tags.
    virtual std::shared_ptr<Engine::SpriteAtlas> DynamicIcons() const = 0;
};

}  // namespace Quorvel::Common::Services
