/*
 * Builds the match's options dialog in code and turns its presses into muting, leaving the match
 * or showing the instruction cards. Register files the builder under the template key, so it has
 * to run before Open names that key to the dialog manager. Open packs the match and its music into
 * a state; SetState keeps both and derives the buttons from the session type in the global active
 * game data. The button callbacks hold the dialog by a Ref and test it first, since they can fire
 * once it is gone.
 */
#include "src/Games/Scene/InGameOptionsDialog.h"

#include "engine/core/Runtime.h"
#include "engine/io/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/Games/Shared/GameManager.h"
#include "src/Shared/Networking/EnumTraits.h"
#include "src/Shared/Networking/Records/ActiveGameData.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/IAssetService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/SoundManager.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"
#include "src/Shared/Views/Goals/TutorialConfig.h"
#include "src/Shared/Views/ViewTemplates.h"

namespace Quorvel::Games::Common {

namespace Net = Quorvel::Common::Networking;
namespace Views = Quorvel::Common::Views;
using Quorvel::Common::Services::ServiceLocator;

namespace {

// Both anchors and the pivot share one point, so `at` runs from that point of the parent to the
// same point of the box, and the size delta is the box's full size. With anchor {1, 0.5} and `at`
// {-60, 0}, the box's right edge lies 60 units inside the parent's right edge.
Engine::GameObject* Box(Engine::GameObject* parent, const char* name, Engine::Vector2 anchor,
                        Engine::Vector2 at, Engine::Vector2 size) {
    auto* go = Engine::GameObject::Create<Engine::RectTransform>(name, parent);
    auto* rt = go->GetTransformAs<Engine::RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(anchor);
    rt->SetAnchoredPosition(at);
    rt->SetSizeDelta(size);
    return go;
}

// The dialog's layout: the standard dialog with a sound row as its child.
Engine::GameObject* Build(Engine::GameObject* parent) {
    // Filled by the lambda below, which captures it by reference. The layout builder must
    // therefore run the lambda before it returns, as the code after it dereferences the pointer
    // unchecked.
    InGameOptionsDialog* dialog = nullptr;
    auto* root = Views::ViewTemplates::BuildDialogLayout(parent, InGameOptionsDialog::TEMPLATE_KEY,
                                                         [&dialog](Engine::GameObject& go) {
                                                             dialog = go.AddComponent<InGameOptionsDialog>();
                                                             return dialog;
                                                         });
    auto* row = dialog->childContainer.Get();
    row->SetActive(true);
    // A height of 120 leaves 15 units above and below the 90-unit switch.
    row->GetComponent<Engine::LayoutElement>()->SetPreferredHeight(120);

    auto* label = Quorvel::Common::Components::LabelButton::Create(row, "SoundLabel", {420, 70});
    auto* labelRect = label->GetGameObject().GetTransformAs<Engine::RectTransform>();
    labelRect->SetAnchors({0, 0.5f}, {0, 0.5f});
    labelRect->SetPivot({0, 0.5f});
    labelRect->SetAnchoredPosition({60, 0});
    label->Target->SetAlignment(Engine::TextAnchor::MiddleLeft);
    label->Target->SetFontSize(48);
    // The label only names the row: its text catches no touches, which leaves tapping to the
    // switch.
    label->Target->SetRaycastTarget(false);
    label->DefaultColors = {Engine::Color32{255, 255, 255, 255}};
    dialog->soundButton = label;

    // The switch: a track the knob slides along, tapped anywhere.
    auto* track = Box(row, "SoundToggle", {1, 0.5f}, {-60, 0}, {200, 90});
    auto* trackImage = track->AddComponent<Engine::Image>();
    trackImage->SetColor(Engine::Color{0, 0, 0, 0.25f});
    // The numbers belong together: 6 + 78 + 6 fills the track's height of 90, and along its width
    // of 200 the knob has 200 - 78 - 12 = 110 units to travel. The inset of 6 is repeated as the
    // toggle's Padding below, so change both together.
    auto* knob = Box(track, "Knob", {0, 0.5f}, {6, 0}, {78, 78});
    auto* knobImage = knob->AddComponent<Engine::Image>();
    knobImage->SetColor(Engine::Color::White());
    // A tap on the knob has to reach the track beneath it, which carries the ToggleButton.
    knobImage->SetRaycastTarget(false);
    auto* toggle = track->AddComponent<Quorvel::Common::Components::ToggleButton>();
    toggle->Target = knobImage;
    toggle->BackgroundElement = trackImage;
    toggle->Padding = 6;
    toggle->DefaultColors = {Engine::Color32{255, 255, 255, 255}};
    dialog->soundToggle = toggle;
    return root;
}

}  // namespace

// SetState adds buttons in the order of this list, so reordering it reorders the dialog. Types
// without a case, unknown among them, get an empty list and leave the sound switch as the dialog's
// only option.
std::vector<InGameOptionsDialog::Entry> InGameOptionsDialog::EntriesFor(Net::UserPlaySessionType type) {
    switch (type) {
        case Net::UserPlaySessionType::challenge:
            return {Entry::ExitGame, Entry::HowToPlay};
        case Net::UserPlaySessionType::watchable:
            return {Entry::ExitGame};
        default:
            return {};
    }
}

void InGameOptionsDialog::Register() {
    Engine::Templates::Register(TEMPLATE_KEY, &Build);
}

bool InGameOptionsDialog::Open(GameManager& manager, std::optional<std::string> backgroundMusic) {
    auto dialogs = ServiceLocator::Get<Views::DialogManager>();
    if (!dialogs) return false;
    dialogs->ShowWithState<InGameOptionsDialog, InGameOptionsState>(
        TEMPLATE_KEY, InGameOptionsState{Engine::Ref<GameManager>(&manager), std::move(backgroundMusic)});
    return true;
}

// Either lookup may come back empty; ShowGameCards tests both pointers before using them.
void InGameOptionsDialog::OnCreated() {
    SimpleDialog::OnCreated();
    assetService = ServiceLocator::Get<Quorvel::Common::Services::IAssetService>();
    dialogManager = ServiceLocator::Get<Views::DialogManager>();
}

void InGameOptionsDialog::SetState(InGameOptionsState state) {
    gameManager = state.Manager;
    backgroundMusic = std::move(state.BackgroundMusic);
    SetUseCloseButton(true);
    if (soundButton) soundButton->SetLabel(SOUND_LABEL);
    auto sound = Quorvel::Common::SoundManager::Instance;
    if (soundToggle) {
        // The switch shows "sound on", the inverse of muted. Without a sound manager it shows on.
        soundToggle->SetSelected(!(sound && sound->IsMuted()), true);
        Engine::Ref<InGameOptionsDialog> self(this);
        // The subscription is kept in a member because it has to outlast this call.
        toggled = soundToggle->OnClick().Add([self] {
            if (self) self->ToggleSound();
        });
    }
    std::vector<Views::ButtonData> buttons;
    const auto& active = Quorvel::Common::StateData::ActiveGameData;
    // With no active game the type falls back to unknown, for which EntriesFor gives no buttons.
    const auto type = active ? active->PlaySessionType : Net::UserPlaySessionType::unknown;
    Engine::Ref<InGameOptionsDialog> self(this);
    for (Entry entry : EntriesFor(type)) {
        auto button = Views::ButtonData::WithLabel(entry == Entry::ExitGame ? EXIT_LABEL : HOW_TO_PLAY_LABEL);
        if (entry == Entry::ExitGame) {
            button.Callback = [self] {
                if (self) self->ExitGame();
            };
        } else {
            button.Callback = [self] {
                // Spawn lets the callback return at once while the coroutine carries on by itself.
                if (self) Engine::Spawn(self->ShowGameCards());
            };
        }
        buttons.push_back(std::move(button));
    }
    Init(TITLE, "", false, buttons);
}

bool InGameOptionsDialog::HandleBackButton() {
    // Once: a dialog on its way out is not dismissed again.
    if (!LifetimeTask().IsCompleted()) DismissWithButton(-1);
    return true;
}

// Without a sound manager nothing changes, the stored preference included. Otherwise the switch
// and the preference both follow the state ToggleAllAudio returns rather than a flag of their own,
// so they cannot drift from the real one. The music is requested after the toggle, in both
// directions.
void InGameOptionsDialog::ToggleSound() {
    auto sound = Quorvel::Common::SoundManager::Instance;
    if (!sound) return;
    const bool muted = sound->ToggleAllAudio();
    if (soundToggle) soundToggle->SetSelected(!muted, false);
    Engine::Preferences::SetInt("AudioMuted", muted ? 1 : 0);
    sound->PlayBackgroundMusic(backgroundMusic);
}

void InGameOptionsDialog::ExitGame() {
    // One way out per dialog; the match itself also leaves only once.
    if (exitRequested) return;
    // Set before the call, so that a second press arriving while LeaveGame runs already returns
    // above.
    exitRequested = true;
    if (auto* manager = gameManager.Get()) manager->LeaveGame();
}

// Members are read only before the delay. After it the coroutine works on its own copies, as
// `this` may no longer exist by then; any new code below the co_await has to keep to that.
Engine::Task<void> InGameOptionsDialog::ShowGameCards() {
    // What the cards need outlives the dialog, which closes meanwhile.
    Engine::Ref<GameManager> manager = gameManager;
    auto assets = assetService;
    auto dialogs = dialogManager;
    auto log = logger;
    if (!manager || !assets) co_return;
    const std::string gameType = Net::EnumToString(manager->GameType());
    std::optional<Views::TutorialConfig> config;
    try {
        // A load that throws leaves config empty and so ends at the check below, which means it
        // logs two warnings: the cause here and the game id there.
        config = Views::TutorialConfig::Load(*assets, gameType);
    } catch (const std::exception& e) {
        log.Warn("The tutorial of {0} does not read: {1}", gameType, e);
    }
    // The cards are copied out; the asset is not kept.
    assets->UnloadAsset(gameType, Views::TutorialConfig::FOLDER);
    // Tested only after the unload, so the failing path releases the asset too.
    if (!config) {
        log.Warn("Could not load tutorial data for game id {0}", gameType);
        co_return;
    }
    co_await Engine::DelaySeconds(CARDS_DELAY_SECONDS);
    // The match is tested again because it can end during the delay; the cards are then dropped.
    if (dialogs && manager) dialogs->ShowCards(config->Data);
}

}  // namespace Quorvel::Games::Common
