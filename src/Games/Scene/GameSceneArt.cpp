/*
 * Builds the objects of a match's screen in code, one builder function per template, and registers
 * the builders and their component types by name. A builder creates a root under the given parent,
 * adds its component, lays out the children with Rect and Stretch, draws them with Fill and Label,
 * and stores pointers to the parts in the component's fields. Pieces that animate get their
 * controller from GamePieceAnimation::Attach, usually on a child called "AnimMover", so that
 * scaling leaves the root's own layout alone. Where a builder calls OnCreated, it does so after
 * those fields are set.
 */
#include "src/Games/Scene/GameSceneArt.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/Games/Scene/GameAsset.h"
#include "src/Games/Scene/GameComponentContainer.h"
#include "src/Games/Scene/GameHud.h"
#include "src/Games/Scene/GamePieceAnimation.h"
#include "src/Games/Scene/GuiTimer.h"
#include "src/Games/Scene/HudWidgets.h"
#include "src/Games/Scene/InGamePopupPanel.h"
#include "src/Games/Scene/PlayerHud.h"
#include "src/Shared/Components/Avatars/ProfilePictureAvatar.h"
#include "src/Shared/Components/Buttons/GradientButton.h"
#include "src/Shared/Sequencing/Components/SimpleAnimationBehaviors.h"

namespace Quorvel::Games::Common {
namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;
using Quorvel::Common::Components::SimpleAnimationBehaviors;

constexpr Vector2 kCentre{0.5f, 0.5f};

// Rect creates its objects with a RectTransform, so the cast fits them. Popup tests the result for
// the button and label, which GradientButton creates.
Engine::RectTransform* RT(GameObject* go) {
    return go->GetTransformAs<Engine::RectTransform>();
}

// Builds the tree that the match's assets hang in. The root has five branches: StaticBackground,
// FullScreen, Main, SafeArea and Debug; FullScreen and SafeArea have three more each. All eleven
// are stored in the GameComponentContainer, so a new branch needs both a line here and a field
// there. Only StaticBackground draws anything itself.
GameObject* Container(GameObject* parent) {
    auto* root = GameObject::Create<Engine::RectTransform>("GameComponentContainer", parent);
    root->AddComponent<Engine::Canvas>();
    root->AddComponent<Engine::CanvasScaler>();
    root->AddComponent<Engine::GraphicRaycaster>();
    auto* c = root->AddComponent<GameComponentContainer>();
    auto branch = [](GameObject* p, const char* name) { return GameSceneArt::Stretch(p, name); };
    auto* staticBackground = branch(root, "StaticBackground");
    GameSceneArt::Fill(staticBackground, GameSceneArt::BACKGROUND);
    auto* full = branch(root, "FullScreen");
    auto* nonSafeBackground = branch(full, "NonSafeBackground");
    auto* cabinet = branch(full, "CabinetArt");
    auto* nonSafeObjects = branch(full, "NonSafeSceneObjects");
    auto* main = branch(root, "Main");
    auto* safe = branch(root, "SafeArea");
    auto* safeBackground = branch(safe, "SafeBackground");
    auto* safeObjects = branch(safe, "SafeSceneObjects");
    auto* gui = branch(safe, "Gui");
    auto* debug = branch(root, "Debug");
    c->StaticBackground = &staticBackground->GetTransform();
    c->Main = &main->GetTransform();
    c->SafeArea = &safe->GetTransform();
    c->SafeBackground = &safeBackground->GetTransform();
    c->SafeSceneObjects = &safeObjects->GetTransform();
    c->Gui = &gui->GetTransform();
    c->Debug = &debug->GetTransform();
    c->FullScreen = &full->GetTransform();
    c->NonSafeBackground = &nonSafeBackground->GetTransform();
    c->NonSafeSceneObjects = &nonSafeObjects->GetTransform();
    c->CabinetArt = &cabinet->GetTransform();
    return root;
}

// One builder serves both players; left mirrors every horizontal anchor, pivot and offset. The
// left panel hangs by its top left corner, 40 units in from the edge and 150 down, and covers x 40
// to 510. The right one covers the same distances measured from the right edge.
PlayerHud* Panel(GameObject* parent, const char* name, bool left, Color color) {
    auto* go = GameSceneArt::Rect(parent, name, {left ? 0.0f : 1.0f, 1}, {left ? 0.0f : 1.0f, 1},
                                  {left ? 40.0f : -40.0f, -150}, {470, 200}, {left ? 0.0f : 1.0f, 1});
    auto* hud = go->AddComponent<PlayerHud>();
    // The PlayerHud stays on the outer object and only this child scales, with the tab and the
    // body inside it, so both appear and vanish together.
    auto* mover = GameSceneArt::Stretch(go, "AnimMover");
    mover->GetTransform().SetLocalScale({0, 0, 1});  // until the panel animates on
    hud->parentAnimController = GamePieceAnimation::Attach(mover);
    // The locked-in tab rests tucked under the panel; a holder scaled 3x
    // turns its short slide into a visible one.
    auto* holder = GameSceneArt::Rect(mover, "TabHolder", {0.5f, 0}, {0.5f, 0}, {0, 70}, {0, 0});
    holder->GetTransform().SetLocalScale({3, 3, 1});
    // The pivot is the tab's top edge, which lies on the holder's point 70 units above the panel's
    // bottom. At 3x the height of 22 becomes 66, so the tab ends 4 units above the bottom and is
    // wholly covered at rest. A change to its height, the holder's offset or the scale must keep
    // that sum.
    auto* tab = GameSceneArt::Rect(holder, "LockedIn", kCentre, kCentre, {0, 0}, {120, 22}, {0.5f, 1});
    GameSceneArt::Fill(tab, GameSceneArt::GOLD);
    auto* tabText = GameSceneArt::Rect(tab, "Label", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    GameSceneArt::Label(tabText, 13, GameSceneArt::BACKGROUND, "LOCKED IN");
    hud->lockedInPanel = RT(tab);
    // Created after the tab's holder, so that as the later sibling it is drawn over the tab and
    // hides it until it slides out.
    auto* body = GameSceneArt::Stretch(mover, "Body");
    GameSceneArt::Fill(body, color);
    // The avatar sits at the panel's outer end; name and score share the rest.
    auto* avatar = Quorvel::Common::Components::ProfilePictureAvatar::Create(body, "Avatar", 130);
    // The avatar comes with a layout of its own, so its anchors and position are set again here:
    // 85 units in from the panel's outer edge.
    auto* avatarRect = RT(&avatar->GetGameObject());
    avatarRect->SetAnchors({left ? 0.0f : 1.0f, 0.5f}, {left ? 0.0f : 1.0f, 0.5f});
    avatarRect->SetAnchoredPosition({left ? 85.0f : -85.0f, 8});
    avatar->SetRank(-1);
    avatar->xpRing->GetGameObject().SetActive(false);  // the HUD shows no experience
    hud->profilePicture = avatar;
    // Pushes the name and score away from the avatar, to the right on the left panel and to the
    // left on the right one. The name box is also 200 narrower than the body, 270 of 470 units,
    // which leaves the avatar's end free.
    const float shift = left ? 85.0f : -85.0f;
    auto* nameGo = GameSceneArt::Rect(body, "Username", {0, 1}, {1, 1}, {shift, -36}, {-200, 56});
    hud->playerUsernameText = GameSceneArt::Label(nameGo, 36, GameSceneArt::TEXT);
    auto* scoreGo = GameSceneArt::Rect(body, "Score", kCentre, kCentre, {shift, -6}, {260, 80});
    hud->scoreText = GameSceneArt::Label(scoreGo, 64, GameSceneArt::TEXT, "0");
    hud->scoreText->FitOnOneLine(16);  // any score, one line in its box below the name
    auto* backing = GameSceneArt::Rect(body, "BarBacking", {0, 0}, {1, 0}, {0, 26}, {-40, 22});
    GameSceneArt::Fill(backing, Color(0, 0, 0, 0.35f));
    // The pivot at the left end makes the bar grow from left to right when x is scaled. The
    // backing is 430 wide, so a scale of 0.5 covers its left 215 units; the bar starts at 0,
    // empty. Both players' bars fill in the same direction.
    auto* fill = GameSceneArt::Rect(backing, "ScoreFill", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0.5f});
    GameSceneArt::Fill(fill, GameSceneArt::GOLD);
    fill->GetTransform().SetLocalScale({0, 1, 1});
    hud->scoreFill = &fill->GetTransform();
    return hud;
}

// Puts the two player panels, the prize, the options button and the scrim under one GameHud, which
// reaches each of them through a field.
GameObject* Hud(GameObject* parent) {
    auto* root = GameSceneArt::Stretch(parent, "GameHud");
    auto* hud = root->AddComponent<GameHud>();
    hud->playerHud = Panel(root, "PlayerHud", true, GameSceneArt::PLAYER);
    hud->opponentHud = Panel(root, "OpponentHud", false, GameSceneArt::OPPONENT);

    // Below the panels' locked-in tabs when they are out.
    auto* prizeGo = GameSceneArt::Rect(root, "PrizeAmount", {0.5f, 1}, {0.5f, 1}, {0, -462}, {420, 80});
    auto* prize = prizeGo->AddComponent<PrizeAmount>();
    prize->canvasGroup = prizeGo->AddComponent<Engine::CanvasGroup>();
    GameSceneArt::Fill(prizeGo, GameSceneArt::PANEL);
    auto* prizeText = GameSceneArt::Rect(prizeGo, "Text", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    prize->prizeText = GameSceneArt::Label(prizeText, 40, GameSceneArt::GOLD);
    // The prize is the client's own formatted amount, with its token sprite.
    prize->prizeText->SetRichTextEnabled(true);
    auto* banner = GameSceneArt::Rect(prizeGo, "ReplayBanner", {0.5f, 0}, {0.5f, 0}, {0, -24}, {200, 40});
    GameSceneArt::Fill(banner, GameSceneArt::OPPONENT);
    GameSceneArt::Label(GameSceneArt::Stretch(banner, "Label"), 26, GameSceneArt::TEXT, "REPLAY");
    banner->SetActive(false);
    prize->replayBanner = banner;
    // Called by hand and last, because AddComponent returned before the canvas group, text and
    // banner were assigned. The options button below is treated the same way.
    prize->OnCreated();
    hud->prizeAmount = prize;

    auto* optionsGo = GameSceneArt::Rect(root, "InGameOptions", {1, 1}, {1, 1}, {-30, -30}, {96, 96}, {1, 1});
    auto* options = optionsGo->AddComponent<InGameOptions>();
    // The image must take raycasts here: it is the graphic that the Button on the same object is
    // pressed through. Label turns raycasts off for the "=" sign, so the sign does not get in the
    // way.
    GameSceneArt::Fill(optionsGo, GameSceneArt::PANEL, true);
    options->optionsToggleButton = optionsGo->AddComponent<Engine::Button>();
    options->canvasGroup = optionsGo->AddComponent<Engine::CanvasGroup>();
    GameSceneArt::Label(GameSceneArt::Stretch(optionsGo, "Label"), 56, GameSceneArt::TEXT, "=");
    options->OnCreated();
    hud->gameOptions = options;

    // The last child of the HUD, so it lies over the panels, the prize and the options button when
    // it is switched on.
    auto* scrim = GameSceneArt::Stretch(root, "Scrim");
    hud->scrim = GameSceneArt::Fill(scrim, Color(0, 0, 0, 0.55f));
    scrim->SetActive(false);
    return root;
}

GameObject* OffScreen(GameObject* parent) {
    auto* root = GameSceneArt::Stretch(parent, "OffScreenPoints");
    auto* points = root->AddComponent<OffScreenPoints>();
    // Each point is an empty object of no size whose anchor is an edge or the centre, so it
    // follows the parent when the screen size changes. Under a parent 1000 units wide, Left stands
    // at x -300 and Right at 1300, each 300 outside.
    auto point = [root](const char* name, Vector2 anchor, Vector2 offset) {
        return &GameSceneArt::Rect(root, name, anchor, anchor, offset, {0, 0})->GetTransform();
    };
    points->TopSideOffScreenPoint = point("Top", {0.5f, 1}, {0, 300});
    points->BottomOffScreenPoint = point("Bottom", {0.5f, 0}, {0, -300});
    points->LeftOffScreenPoint = point("Left", {0, 0.5f}, {-300, 0});
    points->RightOffscreenPoint = point("Right", {1, 0.5f}, {300, 0});
    points->CenterScreenPoint = point("Center", kCentre, {0, 0});
    return root;
}

// Puts the animator, its bridge and the behaviors on the same object, which is therefore the one
// that scales. Call it once per object, since each call adds new components.
SimpleAnimationBehaviors* Behaviors(GameObject* mover) {
    auto* b = mover->AddComponent<SimpleAnimationBehaviors>();
    b->myAnimCtrler = GamePieceAnimation::Attach(mover);
    return b;
}

GameObject* Cabinet(GameObject* parent) {
    auto* root = GameSceneArt::Stretch(parent, "CabinetArt");
    auto* art = root->AddComponent<CabinetArt>();
    // A frame around the play area; the game's cabinet sprite goes on it.
    auto* frame = GameSceneArt::Rect(root, "Frame", {0, 0}, {1, 1}, {0, 0}, {-24, -24});
    art->Image = GameSceneArt::Fill(frame, Color(0.2f, 0.22f, 0.4f, 0.35f));
    art->AnimationBehaviors = Behaviors(root);
    return root;
}

GameObject* Backgrounds(GameObject* parent) {
    auto* root = GameSceneArt::Stretch(parent, "RoundBackground");
    auto* backgrounds = root->AddComponent<RoundBackground>();
    // Both glows start at scale 0 and so are invisible until their animation grows them. Each has
    // its own animator, so the win and the loss glow can be played independently.
    auto glow = [root](const char* name, Color color) {
        auto* go = GameSceneArt::Rect(root, name, kCentre, kCentre, {0, 0}, {1000, 1000});
        GameSceneArt::Fill(go, color);
        go->GetTransform().SetLocalScale({0, 0, 1});
        return Behaviors(go);
    };
    backgrounds->WinBackground = glow("WinBackground", Color(0.2f, 0.75f, 0.35f, 0.35f));
    backgrounds->LossBackground = glow("LossBackground", Color(0.8f, 0.2f, 0.25f, 0.35f));
    return root;
}

// The instructions hang from the top of the box and the bar stands at its bottom. The bar lies
// beside its backing under the mover, not inside it, so scaling the bar leaves the backing at full
// length. On a box 880 wide the bar is 840, from x 20 to 860, and at a scale of 0.5 it ends at
// 440.
GameObject* Timer(GameObject* parent) {
    auto* root = GameSceneArt::Rect(parent, "GuiTimer", kCentre, kCentre, {0, 260}, {880, 170});
    auto* timer = root->AddComponent<GuiTimer>();
    auto* mover = GameSceneArt::Stretch(root, "AnimMover");
    mover->GetTransform().SetLocalScale({0, 0, 1});
    timer->parentAnimController = GamePieceAnimation::Attach(mover);
    auto* text = GameSceneArt::Rect(mover, "Instructions", {0, 1}, {1, 1}, {0, -45}, {0, 90});
    timer->myText = GameSceneArt::Label(text, 52, GameSceneArt::TEXT);
    auto* backing = GameSceneArt::Rect(mover, "TimerBacking", {0, 0}, {1, 0}, {0, 35}, {-40, 40});
    GameSceneArt::Fill(backing, Color(0, 0, 0, 0.45f));
    // Pivot at the bar's left end: scaling x shrinks it towards the left.
    auto* bar = GameSceneArt::Rect(mover, "TimerBar", {0, 0}, {1, 0}, {20, 35}, {-40, 40}, {0, 0.5f});
    GameSceneArt::Fill(bar, GameSceneArt::GOLD);
    timer->timerBacking = &backing->GetTransform();
    timer->normalTimerParent = &bar->GetTransform();
    timer->timerHurrySFX = "Sounds/TimerHurry";
    timer->timerExpiredSFX = "Sounds/TimeUp";
    return root;
}

// Shared by the main and the smaller text line, which differ in name, height and font size. The
// box height follows the font: 96 gives 172.8 units and 56 gives 100.8. The label sits on the
// mover itself, so the text scales with the animation.
GameObject* Banner(GameObject* parent, const char* name, float y, float fontSize) {
    auto* root = GameSceneArt::Rect(parent, name, kCentre, kCentre, {0, y}, {1000, fontSize * 1.8f});
    auto* central = root->AddComponent<CentralText>();
    auto* mover = GameSceneArt::Stretch(root, "AnimMover");
    mover->GetTransform().SetLocalScale({0, 0, 1});
    central->parentAnimController = GamePieceAnimation::Attach(mover);
    central->myText = GameSceneArt::Label(mover, fontSize, GameSceneArt::TEXT);
    return root;
}

GameObject* Dots(GameObject* parent) {
    auto* root = GameSceneArt::Rect(parent, "WaitingDots", kCentre, kCentre, {0, -120}, {260, 60});
    auto* dots = root->AddComponent<WaitingDots>();
    auto* mover = GameSceneArt::Stretch(root, "AnimMover");
    dots->myAnimator = GamePieceAnimation::Attach(mover);
    // i - 1 runs from -1 to 1, so the dots stand at x -80, 0 and 80 with gaps of 40 between them.
    // All three have the same name, so they can be told apart only by their order under the mover.
    for (int i = 0; i < 3; ++i) {
        auto* dot =
            GameSceneArt::Rect(mover, "Dot", kCentre, kCentre, {static_cast<float>(i - 1) * 80, 0}, {40, 40});
        GameSceneArt::Fill(dot, GameSceneArt::TEXT);
    }
    dots->animationTime = 0.25f;
    return root;
}

GameObject* Popup(GameObject* parent) {
    auto* root = GameSceneArt::Stretch(parent, "PopupPanel");
    auto* popup = root->AddComponent<InGamePopupPanel>();
    popup->panel = root->AddComponent<Engine::CanvasGroup>();
    auto* content = GameSceneArt::Rect(root, "Content", kCentre, kCentre, {0, -80}, {860, 420});
    GameSceneArt::Fill(content, GameSceneArt::PANEL);
    popup->content = &content->GetTransform();
    auto* top = GameSceneArt::Rect(content, "MessageTop", {0, 1}, {1, 1}, {0, -60}, {-60, 80});
    popup->messageTopText = GameSceneArt::Label(top, 40, GameSceneArt::GOLD);
    auto* bottom = GameSceneArt::Rect(content, "MessageBottom", {0, 1}, {1, 1}, {0, -150}, {-60, 100});
    popup->messageBottomText = GameSceneArt::Label(bottom, 48, GameSceneArt::TEXT);
    // This holder sets the button's size: the button is anchored to its corners with no extra size
    // and so fills the 420 by 120 box. The holder is stored as options, and switching it off hides
    // the button with it.
    auto* options = GameSceneArt::Rect(content, "Options", {0.5f, 0}, {0.5f, 0}, {0, 100}, {420, 120});
    popup->options = options;
    auto* button = Quorvel::Common::Components::GradientButton::Create(options, "Button");
    if (auto* rt = RT(&button->GetGameObject())) {
        rt->SetAnchors({0, 0}, {1, 1});
        rt->SetSizeDelta({0, 0});
    }
    // Its texts differ in length ("NEXT ROUND", "See Opponent's Choice"):
    // one line that shrinks to fit, clear of the button's ends.
    if (auto* label = button->label) {
        label->SetFontSize(48);
        label->FitOnOneLine(24);
        if (auto* rt = RT(&label->GetGameObject())) {
            rt->SetOffsetMin({24, 0});
            rt->SetOffsetMax({-24, 0});
        }
    }
    popup->button = button;
    // Must stay after the assignments above, so that the panel, texts, options and button are all
    // in place when it runs.
    popup->OnCreated();
    return root;
}

}  // namespace

// Where the two anchors are equal, size is the extent itself; where they differ, it is added to
// the distance between them. "BarBacking" spans x 0 to 1 of a body 470 wide with a size of -40,
// which makes it 430 wide, while its y anchors are equal and 22 is its height. The position moves
// the pivot relative to the anchors.
GameObject* GameSceneArt::Rect(GameObject* parent, const std::string& name, Vector2 anchorMin,
                               Vector2 anchorMax, Vector2 position, Vector2 size, Vector2 pivot) {
    auto* go = GameObject::Create<Engine::RectTransform>(name, parent);
    auto* rt = RT(go);
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return go;
}

// Anchored to all four corners with no offset, so the child keeps the parent's size when that
// changes.
GameObject* GameSceneArt::Stretch(GameObject* parent, const std::string& name) {
    return Rect(parent, name, {0, 0}, {1, 1}, {0, 0}, {0, 0});
}

Engine::Image* GameSceneArt::Fill(GameObject* go, Color color, bool raycast) {
    auto* image = go->AddComponent<Engine::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(raycast);
    return image;
}

// The text is centred, takes no raycasts and shows markup as plain characters. A caller that needs
// markup must enable it after this call, as Hud does for the prize.
Engine::Text* GameSceneArt::Label(GameObject* go, float fontSize, Color color, const std::string& text) {
    auto* label = go->AddComponent<Engine::Text>();
    label->SetRichTextEnabled(false);  // names and texts here may come from the server
    label->SetAlignment(Engine::TextAnchor::MiddleCenter);
    label->SetFontSize(fontSize);
    label->SetColor(color);
    label->SetRaycastTarget(false);
    label->SetText(text);
    return label;
}

// Stores builders only; no object is created here. Each template takes just a parent, so the two
// banners are wrapped in lambdas that supply the remaining arguments. Apart from the container,
// the root names match the entries of SHARED_NAMES in GameLoadingConfig, so a rename must be made
// in both places.
void GameSceneArt::Register() {
    Engine::Templates::Register("Games/GameComponentContainer", Container);
    Engine::Templates::Register("Games/GameHud", Hud);
    Engine::Templates::Register("Games/OffScreenPoints", OffScreen);
    Engine::Templates::Register("Games/CabinetArt", Cabinet);
    Engine::Templates::Register("Games/RoundBackground", Backgrounds);
    Engine::Templates::Register("Games/GuiTimer", Timer);
    Engine::Templates::Register("Games/SharedCentralText",
                                [](GameObject* p) { return Banner(p, "SharedCentralText", 0, 96); });
    Engine::Templates::Register("Games/CentralSubText",
                                [](GameObject* p) { return Banner(p, "CentralSubText", -130, 56); });
    Engine::Templates::Register("Games/WaitingDots", Dots);
    Engine::Templates::Register("Games/PopupPanel", Popup);
    // Component types go by class name, not by template name: both banners share "CentralText",
    // and the popup's template is "PopupPanel" while its type is "InGamePopupPanel".
    GameComponentTypes::Register<GameComponentContainer>("GameComponentContainer");
    GameComponentTypes::Register<GameHud>("GameHud");
    GameComponentTypes::Register<OffScreenPoints>("OffScreenPoints");
    GameComponentTypes::Register<CabinetArt>("CabinetArt");
    GameComponentTypes::Register<RoundBackground>("RoundBackground");
    GameComponentTypes::Register<GuiTimer>("GuiTimer");
    GameComponentTypes::Register<CentralText>("CentralText");
    GameComponentTypes::Register<WaitingDots>("WaitingDots");
    GameComponentTypes::Register<InGamePopupPanel>("InGamePopupPanel");
}

}  // namespace Quorvel::Games::Common
