#pragma once
// ReplayableGameDataCell<T>: a player row about one game (a recent game, a
// feed item): besides the player it shows a time stamp, the game's icon on a
// gradient backing in the game's colours, and a watch-game button that
// raises OnReplay with the row's record.
//
// The row holds one counted reference to the icon it shows, released when
// the game changes and when the row is destroyed. An unknown game shows no
// icon and holds none. The watch button shows only for a record that names
// a game to replay.

#include <boost/describe/enum_to_string.hpp>
#include <memory>
#include <optional>
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGradient.h"
#include "src/Shared/Components/Buttons/ColorButtonBase.h"
#include "src/Shared/Components/Colours/Colors.h"
#include "src/Shared/Components/Texts/TextScoreExtensions.h"
#include "src/Shared/Networking/Records/GameTypes.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/ITimeService.h"
#include "src/Shared/Views/Cells/DataCell.h"

namespace Quorvel::Common::Views {

template <typename T>
class ReplayableGameDataCell : public DataCell<T> {
public:
    using OnClickDelegate = typename DataCell<T>::OnClickDelegate;
    using GameTypes = Games::Common::GameTypes;
    static constexpr const char* ICONS_FOLDER = "Icons/";

    Engine::Ref<Engine::Text> TimestampText;
    // Two colours, top and bottom, from the game's theme.
    Engine::Ref<Engine::UIGradient> GameIconBacking;
    Engine::Ref<Engine::Image> GameIcon;
    // Optional.
    Engine::Ref<Components::ColorButtonBase> WatchGameButton;
    GameTypes Game = GameTypes::Unknown;
    std::shared_ptr<Services::ITimeService> TimeService;
    OnClickDelegate OnReplay;

    using DataCell<T>::Populate;
    // Fills the row, writing its value with `scoreRendererMethod`; runs to
    // its end on its own.
    virtual void Populate(T user, Components::ValueSetDelegate scoreRendererMethod, OnClickDelegate onClick,
                          bool interactive, std::shared_ptr<Engine::Sprite> defaultAvatar,
                          OnClickDelegate onReplay) = 0;

    void SetGameIcon(GameTypes gameType) {
        if (gameType == Game || !GameIcon || !GameIconBacking) return;
        std::shared_ptr<Engine::Sprite> sprite;
        const std::string key = IconKey(gameType);
        auto assets = BaseDataCell::AssetService();
        // An unknown game has no icon to load (and none to give back later).
        if (gameType != GameTypes::Unknown && assets)
            sprite = assets->template GetAsset<Engine::Sprite>(key, ICONS_FOLDER);
        UnloadGameIcon();
        GameIcon->SetSprite(sprite);
        const Themes::ColorPair colors = Themes::Colors::FromGameId(gameType);
        // The gradient runs from Color1 at the bottom to Color2 at the top.
        GameIconBacking->SetColors(colors.Second.ToColor(), colors.First.ToColor());
        Game = gameType;
    }

    void SetReplayButton(const std::optional<std::string>& gameId, OnClickDelegate onReplay) {
        const bool replayable = gameId && !gameId->empty();
        if (WatchGameButton) WatchGameButton->GetGameObject().SetActive(replayable);
        if (replayable) OnReplay = std::move(onReplay);
    }

    void UnloadGameIcon() {
        if (Game == GameTypes::Unknown) return;
        if (auto assets = BaseDataCell::AssetService()) assets->UnloadAsset(IconKey(Game), ICONS_FOLDER);
    }

    void OnReplayClicked() {
        if (OnReplay) OnReplay(this->User);
    }

    static std::string IconKey(GameTypes gameType) {
        const char* name = boost::describe::enum_to_string(gameType, nullptr);
        return name ? std::string(name) : std::string();
    }

protected:
    void OnCreated() override {
        DataCell<T>::OnCreated();
        TimeService = Services::ServiceLocator::Get<Services::ITimeService>();
        if (WatchGameButton) replayClick = WatchGameButton->OnClick().Add([this] { OnReplayClicked(); });
    }

    void OnTeardown() override {
        DataCell<T>::OnTeardown();
        replayClick.Reset();
        UnloadGameIcon();
        Game = GameTypes::Unknown;
    }

    // The time-ago text of a moment ("5m"), empty without a time service.
    std::string TimeAgo(Engine::DateTime moment) const {
        return TimeService ? TimeService->ConvertToTimeAgoString(moment) : std::string();
    }

private:
    Engine::Subscription replayClick;
};

}  // namespace Quorvel::Common::Views
