#pragma once
// BaseFriendThreadCell: the base of the head-to-head screen's rows with one
// opponent: the amount on a gradient backing, a status or time line, the
// two score tokens and the game's icon (one counted reference to the last
// icon set, released when the icon changes and when the row goes).

#include <memory>
#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGradient.h"
#include "src/Shared/Components/Colours/ColorScheme.h"
#include "src/Shared/Sequencing/Components/QuorvelComponent.h"
#include "src/Shared/Services/IAssetService.h"
#include "src/Shared/Services/Implementations/MatchupService.h"

namespace Quorvel::Common::Views {

class BaseFriendThreadCell : public Components::QuorvelComponent {
public:
    // The colours of the row: the amount text's plain colour and the
    // gradients of the amount backing: the player won (primary), the
    // opponent won (secondary), a tie (tertiary).
    static ColorScheme DefaultCellColors();
    static constexpr const char* ICONS_FOLDER = "Icons/";

    ColorScheme CellColors = DefaultCellColors();
    Engine::Ref<Engine::Text> WinningsText;
    Engine::Ref<Engine::Text> TimestampText;
    Engine::Ref<Engine::UIGradient> AmountBacking;
    float TokenDisabledAlpha = 0.5f;
    float TokenActiveAlpha = 1.0f;
    Engine::Ref<Engine::CanvasGroup> PlayerTokenCanvasGroup;
    Engine::Ref<Engine::CanvasGroup> OpponentTokenCanvasGroup;
    Engine::Ref<Engine::Text> PlayerTokenText;
    Engine::Ref<Engine::Text> OpponentTokenText;
    Engine::Ref<Engine::Image> GameImage;
    Engine::Ref<Engine::GameObject> GameImageBacking;

    void SetPlayerScore(const std::string& text);
    void SetOpponentScore(const std::string& text);
    void SetGameIcon(const std::string& gameId);
    void SetBacking(const Themes::ColorPair& colors);
    const std::string& GameId() const { return gameId; }

protected:
    void Awake() override { OnCreated(); }
    void OnDestroy() override { OnTeardown(); }
    bool WantsUpdate() const override { return false; }
    virtual void OnCreated();
    virtual void OnTeardown();

    std::shared_ptr<Services::IAssetService> AssetService;
    std::shared_ptr<Services::MatchupService> MatchupService;

private:
    std::string gameId;
};

}  // namespace Quorvel::Common::Views
