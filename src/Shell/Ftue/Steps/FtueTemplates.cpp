/*
 * Builds the guide, its arrow and its tooltip as templates, and writes out the steps of the
 * tutorial. Register ties three keys to the builder functions; BuildGuide then fills an
 * FtueController with DefaultSteps and with the keys of the other two templates. The steps lead
 * through a first match, the tower, a second match and a farewell. Their order matters beyond the
 * story: several share a trigger, and mock data listed for loading in one step is listed for
 * unloading in a later one.
 */
#include "src/Shell/Ftue/Steps/FtueTemplates.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "src/Shared/Components/Buttons/GraphicButton.h"
#include "src/Shared/Components/Effects/RaycastOnlyGraphic.h"
#include "src/Shared/Components/Shapes/ShapeGraphic.h"
#include "src/Shared/Services/BottomBarScreens.h"
#include "src/Shared/Views/Dialogs/DialogButton.h"
#include "src/Shared/Views/Popup.h"
#include "src/Shared/Views/TemplateLayout.h"
#include "src/Shared/Views/ViewTemplates.h"
#include "src/Shell/Ftue/ActiveScreenCondition.h"
#include "src/Shell/Ftue/Doinker.h"
#include "src/Shell/Ftue/FtueController.h"
#include "src/Shell/Ftue/SpotlightScrim.h"
#include "src/Shell/Ftue/Steps/FtueConditions.h"
#include "src/Shell/Ftue/Steps/FtueElements.h"

namespace Quorvel::Shell::Ftue {

namespace {

using Engine::Color;
using Engine::GameObject;
namespace Layout = Common::Views::Layout;

// Anchors on the parent's opposite corners with a zero size delta keep the child exactly as large
// as its parent, also after a resize.
GameObject* Stretched(const std::string& name, GameObject* parent) {
    auto* go = GameObject::Create<Engine::RectTransform>(name, parent);
    auto* rt = go->GetTransformAs<Engine::RectTransform>();
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    return go;
}

// Switches the arrow on, which FtueElement leaves off by default. Arg and the arrow's angle keep
// their defaults, so a caller that needs others sets them on the returned element.
template <typename TElement>
std::shared_ptr<TElement> Pointed(Engine::Vector2 doinkerOffset, float padding = 20) {
    auto e = std::make_shared<TElement>();
    e->hasDoinker = true;
    e->doinkerOffset = doinkerOffset;
    e->spotlightPadding = padding;
    return e;
}

// The argument is the charge's value, not its place in the row: Charge(6) asks the apparatus for
// button 6.
std::shared_ptr<MagnetButtonRef> Charge(int value) {
    auto e = Pointed<MagnetButtonRef>({0, 130}, 16);
    e->Arg = value;
    return e;
}

// The parent argument is ignored: the guide is a root object with its own canvas and sorting
// order, independent of the screen below it.
GameObject* BuildGuide(GameObject*) {
    auto* root = GameObject::Create<Engine::RectTransform>(FtueController::TEMPLATE_KEY);
    root->AddComponent<Engine::Canvas>()->SetSortingOrder(FtueTemplates::SORTING_ORDER);
    root->AddComponent<Engine::CanvasScaler>();
    root->AddComponent<Engine::GraphicRaycaster>();
    auto* scrimObject = Stretched("Scrim", root);
    auto* scrim = scrimObject->AddComponent<SpotlightScrim>();
    // Alpha 0 keeps the scrim invisible at first, and SpotlightScrim also lets touches through at
    // that alpha, so the screen below stays usable until the scrim is faded in.
    scrim->SetColor(Color{0.02f, 0.03f, 0.08f, 0});
    auto* container = Stretched("Container", root);
    auto* guide = root->AddComponent<FtueController>();
    guide->ftueKey = FtueTemplates::FTUE_KEY;
    guide->ftueVersion = 1;
    guide->Steps = FtueTemplates::DefaultSteps();
    guide->scrim = scrim;
    // No vector is set on it, so "_shapeProps" reads as four zeros, and a radius of 0 means no
    // hole.
    guide->scrimMaterial = std::make_shared<SpotlightMaterial>();
    guide->container = container->GetTransformAs<Engine::RectTransform>();
    guide->tooltipTemplate = FtueTemplates::TOOLTIP;
    guide->doinkerTemplate = FtueTemplates::DOINKER;
    return root;
}

// The hit box and the arrow are siblings, and the arrow is no raycast target. Taps therefore count
// on the hit box alone, and moving the arrow object does not move the area that takes them.
GameObject* BuildDoinker(GameObject* parent) {
    auto* root = Layout::Box("Doinker", parent, {0, 0}, {0, 0});
    auto* hit = Layout::Box("HitBox", root, {0, 0}, {10, 10});
    auto* hitGraphic = hit->AddComponent<Common::Components::RaycastOnlyGraphic>();
    auto* hitButton = hit->AddComponent<Common::Components::GraphicButton>();
    hitButton->Target = hitGraphic;
    auto* arrowObject = Layout::Box("Arrow", root, {0, 0}, {90, 70});
    auto* shape = arrowObject->AddComponent<Common::Components::ShapeGraphic>();
    shape->SetKind(Common::Components::ShapeGraphic::Kind::Triangle);
    shape->SetColor(Color::FromRgba32(255, 214, 64));
    shape->SetRaycastTarget(false);
    auto* doinker = root->AddComponent<Doinker>();
    doinker->arrow = arrowObject->GetTransformAs<Engine::RectTransform>();
    doinker->hitBox = hitButton;
    doinker->bounceOffset = 24;
    doinker->bounceSpeed = 6;
    return root;
}

GameObject* BuildTooltip(GameObject* parent) {
    auto* root = Layout::Box("Tooltip", parent, {0, 0}, {900, 330});
    Layout::Fill(root, Color::FromRgba32(32, 36, 58, 245));
    auto* text = Layout::Label(root, "Text", {0, 50}, {840, 190}, 44);
    text->SetWrapping(true);
    text->SetRichTextEnabled(false);
    auto* popup = root->AddComponent<Common::Views::Popup>();
    popup->textField = text;
    // If the button template cannot be instantiated, the tooltip is still built, just without a
    // button. A button that was made starts inactive, because a step with an empty ButtonText
    // shows none.
    if (auto* made = Engine::Templates::Instantiate(Common::Views::ViewTemplates::PRIMARY_BUTTON, root)) {
        Layout::Place(made, {0, -95});
        made->SetActive(false);
        popup->button = made->GetComponent<Common::Views::DialogButton>();
    }
    return root;
}

}  // namespace

// Every step starts from a fresh FtueStepData, so whatever a block leaves out keeps its default.
// The steps without an ActiveElement have no arrow to tap, so each of them sets a ButtonText; keep
// that pairing when adding steps, or the player has nothing to tap.
std::vector<FtueStepData> FtueTemplates::DefaultSteps() {
    std::vector<FtueStepData> steps;
    auto on = [](const char* screen) { return std::make_shared<ActiveScreenCondition>(screen); };
    {
        FtueStepData s;
        s.Id = "Intro";
        s.Trigger = on("HomeScreen");
        s.StartDelay = 0.5f;
        s.InstructionText =
            "Welcome! Win head-to-head matches to climb the ranks. Let's play your first one.";
        s.InstructionPosition = {0.5f, 0.6f};
        s.ButtonText = "LET'S GO";
        // Stays listed until Outro unloads it, so it spans both matches, while each match's own
        // key is loaded and unloaded in between.
        s.MockDataKeysToLoad = {"TutorialUser"};
        steps.push_back(std::move(s));
    }
    {
        FtueStepData s;
        s.Id = "Play";
        // This is the condition Intro waited for, so it still holds if the player stayed on the
        // home screen, and no further delay is set.
        s.Trigger = on("HomeScreen");
        s.InstructionText = "Tap PLAY to find an opponent.";
        s.InstructionPosition = {0.5f, 0.62f};
        s.ActiveElement = Pointed<PlayButtonRef>({0, 85}, 10);
        steps.push_back(std::move(s));
    }
    {
        FtueStepData s;
        s.Id = "Match-1-search";
        s.Trigger = on("MatchmakingScreen");
        s.StartDelay = 1;
        s.InstructionText = "We look for an opponent who plays at your level.";
        s.InstructionPosition = {0.5f, 0.3f};
        s.ButtonText = "OK";
        s.MockDataKeysToLoad = {"Tutorial1"};
        steps.push_back(std::move(s));
    }
    struct Round {
        const char* id;
        int round;
        int charge;
        const char* text;
    };
    // Makes one step per round: round goes to the trigger and charge to the element.
    // Round{"Match-1-round-2", 2, 3, ...} waits until round 2 takes a charge, then points at the
    // button of value 3. The text names the charge again in words, so change both together.
    auto rounds = [&](std::initializer_list<Round> list) {
        for (const Round& r : list) {
            FtueStepData s;
            s.Id = r.id;
            s.Trigger = std::make_shared<MagnetRoundBeginCondition>(r.round);
            s.StartDelay = 0.6f;  // the charges settle into their row
            s.InstructionText = r.text;
            s.InstructionPosition = {0.5f, 0.72f};
            s.ActiveElement = Charge(r.charge);
            steps.push_back(std::move(s));
        }
    };
    // Arg is left at 0, so the arrow points at the summary's first button. matchKey must be the
    // key that the preceding search step loaded, or that match's data stays loaded.
    auto summary = [&](const char* id, const char* text, const char* matchKey) {
        FtueStepData s;
        s.Id = id;
        s.Trigger = on("GameSummaryScreen");
        s.StartDelay = 0.5f;
        s.InstructionText = text;
        s.InstructionPosition = {0.5f, 0.7f};
        s.ActiveElement = Pointed<GameSummaryButtonRef>({0, 80}, 10);
        s.MockDataKeysToUnload = {matchKey};
        steps.push_back(std::move(s));
    };
    rounds({Round{"Match-1", 1, 6, "The higher charge wins the round's prize. Play your 6!"},
            Round{"Match-1-round-2", 2, 3, "A small prize: keep your big charges and play the 3."},
            Round{"Match-1-round-3", 3, 7, "Finish it with your 7!"}});
    summary("Summary", "You won your first match! Tap to go on.", "Tutorial1");
    {
        FtueStepData s;
        s.Id = "Tower";
        // Intro, Play, Tower and Outro all wait for the home screen; only their place in the list
        // tells them apart.
        s.Trigger = on("HomeScreen");
        s.StartDelay = 0.5f;
        s.InstructionText = "Now the tower: stake some of your balance on a level to win more. Tap Tower.";
        s.InstructionPosition = {0.5f, 0.45f};
        auto bar = Pointed<BarButtonRef>({0, 120}, 10);
        bar->Arg = std::string(Common::Services::BottomBarScreens::TOWER);
        s.ActiveElement = std::move(bar);
        steps.push_back(std::move(s));
    }
    // The tower's ladder, only while the tower is on top and waits for a level.
    auto atTower = [&] {
        // The screen is asked first, and AllConditions stops there if it is not on top, so the
        // tower's state is not looked up needlessly. Each call makes new conditions, so the two
        // ladder steps share no cached instance.
        return std::make_shared<AllConditions>(std::vector<std::shared_ptr<ITriggerCondition>>{
            on("TowerScreen"), std::make_shared<TowerStateCondition>(Tower::TowerState::DEFAULT)});
    };
    auto ladder = [](bool play) {
        // The ladder's rows touch: the arrow points at a row from its left.
        auto e = play ? Pointed<TowerButtonRef>({0, 110}, 10) : Pointed<TowerButtonRef>({-215, 0}, 10);
        // An angle of 0 goes with the upward offsets of the other elements. The row's offset is
        // sideways, so its arrow has to be turned as well.
        if (!play) e->doinkerAngle = 90;
        // Both ladder steps and the search step after them say "level 2" in their texts, so a
        // change of TUTORIAL_TOWER_LEVEL needs new texts too.
        e->Arg = TowerButtonRef::Args{TUTORIAL_TOWER_LEVEL, play};
        return e;
    };
    {
        FtueStepData s;
        s.Id = "Tower-level";
        s.Trigger = atTower();
        s.StartDelay = 1;  // the ladder scrolls to the player's level
        s.InstructionText = "Your first win brought you $0.25 to stake. Tap level 2 for a training match.";
        s.InstructionPosition = {0.5f, 0.8f};
        s.ActiveElement = ladder(false);
        steps.push_back(std::move(s));
    }
    {
        FtueStepData s;
        s.Id = "Tower-play";
        s.Trigger = atTower();
        s.StartDelay = 0.6f;  // the level's button opens
        s.InstructionText = "Tap PLAY to play level 2 as training.";
        s.InstructionPosition = {0.5f, 0.8f};
        s.ActiveElement = ladder(true);
        steps.push_back(std::move(s));
    }
    {
        FtueStepData s;
        s.Id = "Match-2-search";
        s.Trigger = on("MatchmakingScreen");
        s.StartDelay = 1;
        s.InstructionText = "This time we look for an opponent at level 2.";
        s.InstructionPosition = {0.5f, 0.3f};
        s.ButtonText = "OK";
        // Summary, earlier in the list, already names Tutorial1 for unloading, so the two matches'
        // data are not meant to be loaded together.
        s.MockDataKeysToLoad = {"Tutorial2"};
        steps.push_back(std::move(s));
    }
    // These texts quote prizes and the opponent's remaining 7, so they fit only a match that plays
    // out in exactly this order. The charges 6, 2, 5, 1 and 7 are all different; keep them so, as
    // a repeated value would point at a charge already played.
    rounds({Round{"Match-2", 1, 6, "Play your 6 for these 4!"},
            Round{"Match-2-round-2", 2, 2, "Only 2 to win: spend a low charge, your 2."},
            Round{"Match-2-round-3", 3, 5, "Take these 3 with your 5."},
            Round{"Match-2-round-4", 4, 1, "Astro still holds a 7: let this one go with your 1."},
            Round{"Match-2-round-5", 5, 7, "Now nothing beats your 7. Win it!"}});
    summary("Summary-2", "You won at level 2! Tap to go on.", "Tutorial2");
    {
        FtueStepData s;
        s.Id = "Outro";
        s.Trigger = on("HomeScreen");
        s.StartDelay = 0.5f;
        s.InstructionText = "That's it: you're ready to play for real. Good luck!";
        s.InstructionPosition = {0.5f, 0.6f};
        s.ButtonText = "DONE";
        s.MockDataKeysToUnload = {"TutorialUser"};
        steps.push_back(std::move(s));
    }
    return steps;
}

// The three belong together: BuildGuide gives the controller the DOINKER and TOOLTIP keys, so
// registering the guide alone would leave it without an arrow and a tooltip to make.
void FtueTemplates::Register() {
    Engine::Templates::Register(FtueController::TEMPLATE_KEY, &BuildGuide);
    Engine::Templates::Register(DOINKER, &BuildDoinker);
    Engine::Templates::Register(TOOLTIP, &BuildTooltip);
}

}  // namespace Quorvel::Shell::Ftue
