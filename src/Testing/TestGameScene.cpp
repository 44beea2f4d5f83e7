/*
 * Lays out the test scene in code and wires its buttons to the manager that does the work.
 * Register hands the scene manager a builder, which makes the canvas, then a root object with the
 * manager, then the controls as children of that root. Each control the manager needs is stored in
 * one of its fields while the column is built, so all of them are set by the time the click
 * handlers are bound.
 */
#include "src/Testing/TestGameScene.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Buttons/ImageButton.h"
#include "src/Testing/TestWidgets.h"

namespace Quorvel::Testing {

namespace {

using Engine::GameObject;
using Engine::RectTransform;
using W = TestWidgets;

// Height of one info label and also the step to the next, so the labels touch without overlapping.
constexpr float LINE = 46;

// Holds the clicks the scene binds to the manager, for the scene's life.
class TestGameSceneBindings : public Engine::Component {
public:
    std::vector<Engine::Subscription> clicks;
};

// The background is created first and stretched over the canvas; Build adds the controls' root
// after it.
GameObject* Canvas() {
    auto* go = GameObject::Create<RectTransform>("TestGameSceneCanvas");
    go->AddComponent<Engine::Canvas>();
    go->AddComponent<Engine::CanvasScaler>();
    go->AddComponent<Engine::GraphicRaycaster>();
    auto* background = GameObject::Create<RectTransform>("Background", go);
    background->GetTransformAs<RectTransform>()->Stretch();
    background->AddComponent<Engine::Image>()->SetColor(W::PAGE);
    return go;
}

void Build(Engine::Scene&) {
    auto* canvas = Canvas();
    auto* root = GameObject::Create<RectTransform>("TestGames", canvas);
    root->GetTransformAs<RectTransform>()->Stretch();
    // The manager sets itself up when it starts, from the fields filled here.
    auto* m = root->AddComponent<TestGamesManager>();
    m->gamesToRequest = TestGameScene::OfferedGames();
    m->timeBetweenRequests = 1;

    // Held by its two equal anchors instead of the column's y, so changes to the rows below do not
    // move it.
    auto* back = Common::Components::ImageButton::Create(root, TestGameScene::BACK_BUTTON, {120, 120});
    auto* backRect = back->GetGameObject().GetTransformAs<RectTransform>();
    backRect->SetAnchors({0, 1}, {0, 1});
    backRect->SetAnchoredPosition({100, -100});
    back->SetColors({{70, 74, 96, 255}});
    back->ApplyColors(back->DefaultColors);
    W::Label(&back->GetGameObject(), "Arrow", {0, 0}, {120, 120}, 70, "<")->SetAlignment(Engine::TextAnchor::MiddleCenter);
    m->backButton = back;
    W::Label(root, "Title", {60, 860}, {700, 100}, 64, "Test Games");

    // The running height of the column: each row is placed at y, then y drops by the distance to
    // the next. The status line sits at 740 and the first info label at 650.
    float y = 740;
    m->statusField = W::Label(root, "Status", {0, y}, {960, 110}, 48);
    m->statusField->SetAlignment(Engine::TextAnchor::MiddleCenter);
    m->statusField->SetColor(W::PRIMARY);
    y -= 90;
    // The list holds the addresses of the manager's fields, so each pass creates a label and
    // stores it in one of them. Its order is the order on screen: five steps of 46 take y from 650
    // to 420.
    for (auto* label : {&m->serverStatus, &m->serverVersion, &m->minServerVersion, &m->clientVersion,
                        &m->minClientVersion}) {
        *label = W::Label(root, "Info", {0, y}, {960, LINE}, 34);
        y -= LINE;
    }
    y -= 40;
    m->serverDropdown = W::Dropdown(root, "Server", {0, y}, {960, 90});
    y -= 130;
    // Taken as centres, x -170 with width 620 and x 330 with width 300 cover -480 to 140 and 180
    // to 480, which together fill the 960 of the full-width rows. A new width needs a new x.
    m->phoneNumberInputField = W::Field(root, "PhoneNumber", {-170, y}, {620, 110}, "Phone number");
    m->beginLoginButton = W::Button(root, "Login", {330, y}, {300, 110}, "LOG IN");
    y -= 140;
    m->otpCodeInputField = W::Field(root, "Code", {-170, y}, {620, 110}, "SMS code");
    m->otpCodeInputField->SetContentType(Engine::ContentType::IntegerNumber);
    y -= 140;
    m->gameDropdown = W::Dropdown(root, "Game", {-170, y}, {620, 100});
    m->matchBotsToggle = W::Switch(root, "BotsOnly", {220, y}, "Bots only");
    y -= 140;
    // Two equal halves with a gap of 20: again as centres, they cover -480 to -10 and 10 to 480.
    m->requestLevelButton = W::Button(root, "RequestLevel", {-245, y}, {470, 120}, "REQUEST LEVEL");
    m->playGameButton = W::Button(root, "PlayGame", {245, y}, {470, 120}, "PLAY");
    y -= 160;
    m->penniesInput = W::Field(root, "Pennies", {-170, y}, {620, 110}, "Balance (cents)");
    m->setBalance = W::Button(root, "SetBalance", {330, y}, {300, 110}, "SET BALANCE", false);
    y -= 140;
    m->xpInput = W::Field(root, "Xp", {-170, y}, {620, 110}, "XP");
    m->setXp = W::Button(root, "SetXp", {330, y}, {300, 110}, "SET XP", false);
    y -= 150;
    m->verboseLoggingToggle = W::Switch(root, "VerboseLogging", {-435, y}, "Verbose logging");
    // Kept in a local only, as the manager has no part in it beyond the handler bound below.
    auto* quit = W::Button(root, "Quit", {330, y}, {300, 100}, "QUIT", false);

    // The handlers the scene's data binds, for the scene's life.
    auto* bindings = root->AddComponent<TestGameSceneBindings>();
    // The handlers capture the bare manager pointer. The subscriptions sit in a component on the
    // manager's own object, which ties the two lifetimes together.
    bindings->clicks.push_back(m->beginLoginButton->OnClick().Add([m] { m->BeginLoginButtonPressed(); }));
    bindings->clicks.push_back(m->requestLevelButton->OnClick().Add([m] { m->RequestLevelButtonPressed(); }));
    bindings->clicks.push_back(m->playGameButton->OnClick().Add([m] { m->PlayGameButtonPressed(); }));
    bindings->clicks.push_back(m->setBalance->OnClick().Add([m] { m->SetUserBalance(); }));
    bindings->clicks.push_back(quit->OnClick().Add([m] { m->QuitApp(); }));
}

}  // namespace

// Build copies this list into the manager's gamesToRequest, so a game is added to the scene by
// adding its pair here.
std::vector<AvailableGameData> TestGameScene::OfferedGames() {
    return {{"Game", "TemplateGame"},
            {"Game", "MagnetGame"},
            {"Game", "OmbritGame"},
            {"Game", "ShootingGalleryGame"},
            {"Game", "AsteroidGame"}};
}

void TestGameScene::Register() {
    // The lambda defers the work: registering creates no objects, and Build runs when the scene
    // manager calls it. Build ignores its scene argument.
    Engine::SceneManager::Register(SCENE, [](Engine::Scene& scene) { Build(scene); });
}

}  // namespace Quorvel::Testing
