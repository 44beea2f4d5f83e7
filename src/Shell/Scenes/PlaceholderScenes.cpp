#include "src/Shell/Scenes/PlaceholderScenes.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "engine/ui/RectTransform.h"
#include "src/Matchmaking/MatchmakingScreen.h"
#include "src/Shared/Navigation/Navigator.h"
#include "src/Shared/Navigation/ShellTransitionData.h"
#include "src/Shared/Components/Buttons/GradientButton.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Views/Screens/ScreenManager.h"
#include "src/Shell/Scenes/SceneLayout.h"

namespace Quorvel::Shell::Scenes {

namespace {

// Holds the play button's click for the button's life.
class PlayEntry : public Engine::Component {
public:
    Engine::Subscription click;
};

// The shell's play entry, until the home screen: a live match without stake,
// of the player's onboarding game when the record names one.
void AddPlayEntry(Engine::GameObject* canvas) {
    auto* button = Common::Components::GradientButton::Create(canvas, PlaceholderScenes::PLAY_BUTTON);
    auto* rt = button->GetGameObject().GetTransformAs<Engine::RectTransform>();
    rt->SetAnchors({0.5f, 0.3f}, {0.5f, 0.3f});
    rt->SetSizeDelta({700, 160});
    button->SetColors({{8, 207, 180, 255}, {4, 160, 150, 255}, {255, 255, 255, 255}});
    button->ApplyColors(button->DefaultColors);
    if (button->label) button->label->SetFontSize(60);
    button->SetLabel("PLAY");
    button->GetGameObject().AddComponent<PlayEntry>()->click =
        button->OnClick().Add([] { PlaceholderScenes::OpenMatchmaking(); });
}

// After a tower match the shell opens the tower with the match's exit data,
// below the game summary that the navigator has put on top.
void OpenTowerAfterMatch() {
    // Any other hand-over stays for whoever takes it.
    auto data = Common::Navigator::PeekStateTransitionData<ShellTransitionData>();
    if (!data || !data->GameExitTransitionData ||
        data->GameExitTransitionData->PlaySessionType != Common::Networking::UserPlaySessionType::tower)
        return;
    data = Common::Navigator::GetStateTransitionData<ShellTransitionData>();
    auto screens = Common::Services::ServiceLocator::Get<Common::Views::ScreenManager>();
    if (!screens || !Engine::Templates::Has("TowerScreen")) return;
    using Transition = std::shared_ptr<ShellTransitionData>;
    Engine::Spawn(screens->InsertViewAsync<Common::Views::ScreenView<Transition>, Transition>("TowerScreen", data));
}

}  // namespace

void PlaceholderScenes::OpenMatchmaking() {
    using Common::Views::MatchmakingScreen;
    auto screens = Common::Services::ServiceLocator::Get<Common::Views::ScreenManager>();
    if (!screens) return;
    MatchmakingScreen::Config config;
    config.MatchType = Common::Networking::UserPlaySessionType::live;
    config.LevelData.Level = 0;
    config.LevelData.Amount = 0;
    const auto& onboarding = Common::StateData::LastUser().OnboardingGame;
    if (onboarding && !onboarding->empty()) config.OverrideGameType = *onboarding;
    screens->ShowWithState<MatchmakingScreen, MatchmakingScreen::Config>(MatchmakingScreen::TEMPLATE_KEY,
                                                                         std::move(config));
}

void PlaceholderScenes::Register() {
    for (const char* name : {"Shell", "Game"}) {
        Engine::SceneManager::Register(name, [scene = std::string(name)](Engine::Scene&) {
            auto* canvas = SceneLayout::Canvas(scene + "Canvas", Engine::Color::FromRgba32(24, 28, 48));
            SceneLayout::Label(canvas, "SceneName", {0, 0.45f}, {1, 0.55f}, 96, scene);
            if (scene == "Shell") {
                AddPlayEntry(canvas);
                OpenTowerAfterMatch();
            }
        });
    }
}

}  // namespace Quorvel::Shell::Scenes
