/*
 * Builds the game's pieces as object trees and registers each builder under a template name, so
 * that other code can create them by string. Every builder makes a root, hangs shapes below it and
 * wires the parts into the component that will drive them. Both sides share one builder, with the
 * x positions mirrored by a sign. Names tie the pieces together: the board names the stack
 * template and the prize settings name the token template, so a name changed in Register must
 * change there too. Sprite serves token images from a small cache.
 */
#include "src/Games/Jabberlow/Game/ShootingGalleryArt.h"

#include <map>
#include <memory>

#include "engine/anim/ParticleEmitter.h"
#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/Games/Jabberlow/Game/CannonElements.h"
#include "src/Games/Jabberlow/Game/Monkey.h"
#include "src/Games/Jabberlow/Game/PrizeManager.h"
#include "src/Games/Scene/GameAsset.h"
#include "src/Games/Scene/GameButton.h"
#include "src/Games/Scene/GameEffectsArt.h"
#include "src/Games/Scene/GamePieceAnimation.h"
#include "src/Games/Scene/GameSceneArt.h"
#include "src/Games/Scene/HudWidgets.h"
#include "src/Shared/Components/Shapes/ShapeGraphic.h"

namespace Quorvel::Games::ShootingGallery {
namespace {

using Common::GameSceneArt;
using Engine::Color;
using Engine::GameObject;
using Quorvel::Common::Components::ShapeGraphic;

// Passed as both anchor corners, this makes a piece's position an offset from the centre of its
// parent.
constexpr Engine::Vector2 kCentre{0.5f, 0.5f};
constexpr Color kWater{0.25f, 0.65f, 0.95f};
constexpr Color kTrunk{0.45f, 0.3f, 0.18f};
constexpr Color kLeaves{0.2f, 0.5f, 0.25f};

// Where each side's pieces stand (x of the player's side; the opponent's is mirrored).
constexpr float kMeterX = 480;
// Trunk, monkey and target all take their x from this value, which keeps the target above the tree
// when it changes.
constexpr float kTreeX = 360;
constexpr float kGroundY = -520;
constexpr float kTreeHeight = 300;  // three world units

// Raycasts are turned off so that a decorative shape does not take a tap meant for something
// beneath it.
ShapeGraphic* Disc(GameObject* go, Color color) {
    auto* shape = go->AddComponent<ShapeGraphic>();
    shape->SetColor(color);
    shape->SetRaycastTarget(false);
    return shape;
}

// A point is an empty rectangle of zero size that exists for its transform alone. The components
// keep the pointer and read the position from it, so moving the point moves the behaviour.
Engine::Transform* Point(GameObject* parent, const std::string& name, Engine::Vector2 at) {
    return &GameSceneArt::Rect(parent, name, kCentre, kCentre, at, {0, 0})->GetTransform();
}

GameObject* Elements(GameObject* parent, bool player) {
    // The player stands on the left (-1) and the opponent on the right (+1). The meter's x is
    // therefore -480 for one and 480 for the other.
    const float side = player ? -1.0f : 1.0f;
    const Color colour = player ? GameSceneArt::PLAYER : GameSceneArt::OPPONENT;
    auto* root = GameSceneArt::Stretch(parent, player ? "PlayerElements" : "OpponentElements");
    auto* elements = root->AddComponent<CannonElements>();

    // The meter: a frame, the water column (anchored at its base), the trim, the marker and its bar.
    constexpr float kMeterHeight = 480;
    // The frame is 16 taller than the water column, and the column starts 8 above its base, which
    // leaves a margin of 8 at both ends. Its centre lies at y -520 - 40 + 240 = -320.
    auto* frame =
        GameSceneArt::Rect(root, "Meter", kCentre, kCentre,
                           {side * kMeterX, kGroundY - 40 + kMeterHeight / 2}, {70, kMeterHeight + 16});
    GameSceneArt::Fill(frame, GameSceneArt::PANEL);
    auto* meter = frame->AddComponent<WaterMeter>();
    auto* mover = GameSceneArt::Stretch(frame, "AnimMover");
    meter->myAnimController = Common::GamePieceAnimation::Attach(mover);
    // Anchors and pivot sit at the bottom centre, so a change of height grows the column upwards
    // from a fixed base. The trim uses the same base and height, so the two line up.
    auto* column =
        GameSceneArt::Rect(mover, "Water", {0.5f, 0}, {0.5f, 0}, {0, 8}, {50, kMeterHeight}, {0.5f, 0});
    GameSceneArt::Fill(column, kWater);
    meter->currentWaterLevelRect = column->GetTransformAs<Engine::RectTransform>();
    auto* trim =
        GameSceneArt::Rect(mover, "Trim", {0.5f, 0}, {0.5f, 0}, {0, 8}, {66, kMeterHeight}, {0.5f, 0});
    meter->waterTrimImage = GameSceneArt::Fill(trim, GameSceneArt::GOLD.WithAlpha(0.55f));
    meter->waterMeterTrim = trim->GetTransformAs<Engine::RectTransform>();
    auto* bar = GameSceneArt::Rect(mover, "Bar", {0.5f, 0}, {0.5f, 0}, {0, 8}, {96, 8});
    meter->waterLevelBar = GameSceneArt::Fill(bar, GameSceneArt::TEXT);
    // The marker goes on the side facing the middle of the board: x 70 for the player, -70 for the
    // opponent.
    auto* arrow = GameSceneArt::Rect(mover, "Marker", {0.5f, 0}, {0.5f, 0}, {-side * 70, 8}, {54, 54});
    auto* tip = arrow->AddComponent<ShapeGraphic>();
    tip->SetColor(GameSceneArt::GOLD);
    // The two start values lie 180 degrees apart, because the markers stand on opposite sides of
    // their columns and have to face opposite ways.
    tip->SetSector(player ? 60 : 240, 60);  // a wedge pointing at the column
    tip->SetRaycastTarget(false);
    meter->waterLevelIcon = tip;

    // The target stands at the top of the tree; the cannon at its foot, beside the meter.
    auto* targetGo = GameSceneArt::Rect(root, "Target", kCentre, kCentre,
                                        {side * kTreeX, kGroundY + kTreeHeight + 110}, {120, 120});
    // The target's centre is at y -520 + 300 + 110 = -110, which is 110 above the point where a
    // winning monkey stops.
    Disc(targetGo, GameSceneArt::TEXT);
    // With stretched anchors the size is relative to the parent, so -30 gives a ring of 90 inside
    // the disc of 120. The bull's 30 is an absolute size, as its anchors coincide.
    auto* ring = GameSceneArt::Rect(targetGo, "Ring", {0, 0}, {1, 1}, {0, 0}, {-30, -30});
    Disc(ring, colour);
    auto* bull = GameSceneArt::Rect(targetGo, "Bull", kCentre, kCentre, {0, 0}, {30, 30});
    Disc(bull, GameSceneArt::TEXT);
    auto* notch = GameSceneArt::Rect(targetGo, "Notch", kCentre, kCentre, {0, 42}, {12, 24});
    GameSceneArt::Fill(notch, GameSceneArt::BACKGROUND);  // shows the spin
    auto* target = targetGo->AddComponent<WaterTarget>();
    // The opponent's target turns the other way, in keeping with the mirrored layout.
    target->spinClockwise = player;

    auto* cannonGo =
        GameSceneArt::Rect(root, "Cannon", kCentre, kCentre, {side * 170, kGroundY - 20}, {0, 0});
    auto* barrel = GameSceneArt::Rect(cannonGo, "Barrel", kCentre, kCentre, {0, 0}, {70, 70});
    Disc(barrel, Color(0.55f, 0.58f, 0.65f));
    // The pivot is at the beam's lower end, so scaling or turning it leaves that end fixed at the
    // cannon.
    auto* beam = GameSceneArt::Rect(cannonGo, "Spray", kCentre, kCentre, {0, 0}, {18, 100}, {0.5f, 0});
    GameSceneArt::Fill(beam, kWater.WithAlpha(0.8f));
    // The beam was created after the barrel; moving it to the front of the child list puts it
    // behind the barrel when drawn.
    beam->GetTransform().SetAsFirstSibling();
    auto* cannon = cannonGo->AddComponent<WaterCannon>();
    cannon->spray = beam;
    auto* emitter = cannonGo->AddComponent<Engine::ParticleEmitter>();
    // Spraying is switched on and off through the cannon during a round, so the emitter must not
    // start by itself.
    emitter->playOnAwake = false;
    emitter->rateOverTime = 30;
    emitter->startSpeed = 600;
    emitter->startColor = kWater;
    cannon->cannonPS = emitter;

    // ShootingGalleryManager::SetReferences reads these three fields and throws if one of them is
    // null.
    elements->WaterMeter = meter;
    elements->WaterTarget = target;
    elements->WaterCannon = cannon;
    return root;
}

GameObject* MonkeyArt(GameObject* parent, bool player) {
    const float x = (player ? -1.0f : 1.0f) * kTreeX;
    const Color colour = player ? GameSceneArt::PLAYER : GameSceneArt::OPPONENT;
    auto* root = GameSceneArt::Stretch(parent, player ? "PlayerMonkey" : "OpponentMonkey");
    auto* monkey = root->AddComponent<Monkey>();
    // The trunk is 380 high and centred at y -330, so it runs from the ground at -520 up to -140
    // and ends inside the crown.
    auto* trunk = GameSceneArt::Rect(root, "Trunk", kCentre, kCentre, {x, kGroundY + (kTreeHeight + 80) / 2},
                                     {34, kTreeHeight + 80});
    GameSceneArt::Fill(trunk, kTrunk);
    auto* crown =
        GameSceneArt::Rect(root, "Crown", kCentre, kCentre, {x, kGroundY + kTreeHeight + 50}, {160, 100});
    Disc(crown, kLeaves);
    // At y -1020 the point is 60 below the lower edge of the 1920 high canvas. The body is 90
    // high, so its upper edge, at -975, is hidden as well.
    monkey->offScreenPosition = Point(root, "OffScreen", {x, kGroundY - 500});
    monkey->onScreenPosition = Point(root, "Foot", {x, kGroundY});
    monkey->winPosition = Point(root, "Top", {x, kGroundY + kTreeHeight});
    // The body starts at the foot of the tree. It is the part that travels, while the nested mover
    // belongs to the animator, so a climb and an animation do not write to the same transform.
    auto* body = GameSceneArt::Rect(root, "Body", kCentre, kCentre, {x, kGroundY}, {90, 90});
    auto* mover = GameSceneArt::Stretch(body, "AnimMover");
    // Its own controller: the climb is a loop held by the "Enact" flag, the
    // win a loop held by "Winning" (the shared piece animator has "Enact" as
    // a trigger and no "Winning").
    monkey->myAnimatorController = Common::GamePieceAnimation::Attach(mover, "Animators/GalleryMonkey");
    Disc(mover, Color(0.55f, 0.36f, 0.2f));
    auto* face = GameSceneArt::Rect(mover, "Face", kCentre, kCentre, {0, -6}, {58, 50});
    Disc(face, Color(0.93f, 0.78f, 0.6f));
    auto* band = GameSceneArt::Rect(mover, "Band", kCentre, kCentre, {0, 34}, {70, 14});
    GameSceneArt::Fill(band, colour);
    monkey->monkeyTransform = &body->GetTransform();
    return root;
}

GameObject* Token(GameObject* parent) {
    auto* go = GameSceneArt::Rect(parent, "Token", kCentre, kCentre, {0, 0}, {64, 64});
    auto* image = go->AddComponent<Engine::Image>();
    image->SetSprite(ShootingGalleryArt::Sprite("Sprites/Coin"));
    image->SetRaycastTarget(false);
    return go;
}

std::shared_ptr<const ShootingGalleryPrizeSO> PrizeSettings() {
    auto so = std::make_shared<ShootingGalleryPrizeSO>();
    // This has to match the name under which Register stores Token.
    so->PrizeParticleTemplate = "ShootingGallery/Token";
    so->BaseSprite = "Sprites/Coin";
    so->MysterySprite = "Sprites/Token";
    so->DefaultTextColor = GameSceneArt::TEXT;
    so->MysteryValueTextColor = Color(0.3f, 0.1f, 0.5f);  // dark on the green mystery token
    so->TimeToDropTokens = 0.8f;
    so->TimeToSpread = 0.5f;
    so->TimeToMoveToHud = 0.7f;
    so->YOffscreenClawDistance = 1.5f;
    so->MoveClawOffscreenTime = 0.5f;
    so->YSpaceBewteenPrizes = -0.22f;
    so->OriginalParticleScale = {1, 1, 1};
    return so;
}

GameObject* Stack(GameObject* parent) {
    // Built on the first call and then shared by every stack. The settings are const, so one stack
    // cannot change them for the others.
    static const auto settings = PrizeSettings();
    // The width of 150 stays below the board's column spacing of 190, which leaves 40 between
    // neighbouring stacks.
    auto* root = GameSceneArt::Rect(parent, "PrizeStack", kCentre, kCentre, {0, 0}, {150, 200});
    auto* prize = root->AddComponent<Prize>();
    prize->sharedData = settings;
    auto* clawGo = GameSceneArt::Rect(root, "Claw", kCentre, kCentre, {0, 0}, {0, 0});
    auto* clawMover = GameSceneArt::Stretch(clawGo, "AnimMover");
    auto* claw = clawGo->AddComponent<Claw>();
    claw->myAnimationController = Common::GamePieceAnimation::Attach(clawMover);
    auto* cable = GameSceneArt::Rect(clawMover, "Cable", kCentre, kCentre, {0, 110}, {8, 80});
    GameSceneArt::Fill(cable, Color(0.6f, 0.62f, 0.7f));
    for (float dx : {-38.0f, 38.0f}) {
        auto* prong = GameSceneArt::Rect(clawMover, "Prong", kCentre, kCentre, {dx, 60}, {12, 60});
        GameSceneArt::Fill(prong, Color(0.6f, 0.62f, 0.7f));
    }
    auto* head = GameSceneArt::Rect(clawMover, "Head", kCentre, kCentre, {0, 88}, {90, 14});
    GameSceneArt::Fill(head, Color(0.6f, 0.62f, 0.7f));
    // Tokens and label share the same offset. The label is created after the token parent so that
    // the value is drawn over the coins.
    auto* tokens = GameSceneArt::Rect(root, "Tokens", kCentre, kCentre, {0, 40}, {0, 0});
    prize->prizeTextureParent = &tokens->GetTransform();
    auto* labelGo = GameSceneArt::Rect(root, "Label", kCentre, kCentre, {0, 40}, {120, 70});
    prize->prizeText = GameSceneArt::Label(labelGo, 44, GameSceneArt::TEXT);
    prize->prizeText->FitOnOneLine(10);  // any value, one line over its own stack
    auto* fan = GameSceneArt::Rect(root, "FanOut", kCentre, kCentre, {0, 0}, {320, 200});
    prize->fanOutRect = fan->GetTransformAs<Engine::RectTransform>();
    prize->myClaw = claw;
    return root;
}

GameObject* Board(GameObject* parent) {
    auto* root = GameSceneArt::Stretch(parent, "PrizeManager");
    auto* belt = GameSceneArt::Rect(root, "Belt", kCentre, kCentre, {0, 270}, {1080, 30});
    GameSceneArt::Fill(belt, Color(0.3f, 0.32f, 0.42f));
    auto* shelf = GameSceneArt::Rect(root, "Shelf", kCentre, kCentre, {330, 80}, {230, 18});
    GameSceneArt::Fill(shelf, Color(0.3f, 0.32f, 0.42f));
    auto* board = root->AddComponent<PrizeManager>();
    // PrizeManager::Init instantiates this name once per pool entry and throws if it does not
    // yield a Prize.
    board->prizeStackTemplate = "ShootingGallery/PrizeStack";
    // The pool is larger than the number of columns because stacks about to leave still count
    // against it: at a move distance of 1, eight stacks allow a layout of seven.
    board->prizesPoolSize = 8;
    board->numberOfCols = 5;
    board->timeToMoveCol = 0.4f;
    board->colStartPos = Point(root, "ColumnStart", {330, 300});
    board->colEndPos = Point(root, "ColumnEnd", {-430, 300});
    // This has the same x as the first column and lies 180 lower, so tokens fall straight down
    // from the front stack to just above the shelf.
    board->prizePosition = Point(root, "PrizePosition", {330, 120});
    // Half the canvas plus half a stack is 540 + 75 = 615, so a stack parked at 760 on either side
    // is out of view.
    board->offscreenLeft = Point(root, "OffscreenLeft", {-760, 300});
    board->offscreenRight = Point(root, "OffscreenRight", {760, 300});
    board->mysteryFlourishPosition = Point(root, "MysteryFlourish", {330, 330});
    return root;
}

GameObject* FireButton(GameObject* parent) {
    auto* go = GameSceneArt::Rect(parent, "FireButton", kCentre, kCentre, {0, -860}, {320, 130});
    // The touch target is on the root and not on the scaled mover, so the button's input switch,
    // not its size, decides whether a tap counts.
    Common::GameButton::AddTouchTarget(go);
    auto* button = go->AddComponent<Common::GameButton>();
    auto* mover = GameSceneArt::Stretch(go, "AnimMover");
    mover->GetTransform().SetLocalScale({0, 0, 1});  // until it animates on
    button->myAnimController = Common::GamePieceAnimation::Attach(mover);
    auto* face = GameSceneArt::Rect(mover, "Face", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    GameSceneArt::Fill(face, Color(0.85f, 0.25f, 0.2f));
    auto* inner = GameSceneArt::Rect(face, "Inner", {0, 0}, {1, 1}, {0, 0}, {-18, -18});
    GameSceneArt::Fill(inner, Color(0.95f, 0.4f, 0.25f));
    button->iconText =
        GameSceneArt::Label(GameSceneArt::Stretch(inner, "Text"), 72, GameSceneArt::TEXT, "Fire!");
    return go;
}

GameObject* Banner(GameObject* parent) {
    auto* root = GameSceneArt::Rect(parent, "CentralText", kCentre, kCentre, {0, 20}, {1000, 150});
    auto* central = root->AddComponent<Common::CentralText>();
    auto* mover = GameSceneArt::Stretch(root, "AnimMover");
    // Zero width and height keep the banner invisible until its animator scales it up.
    mover->GetTransform().SetLocalScale({0, 0, 1});
    central->parentAnimController = Common::GamePieceAnimation::Attach(mover);
    central->myText = GameSceneArt::Label(mover, 84, GameSceneArt::GOLD);
    return root;
}

}  // namespace

std::shared_ptr<Engine::Sprite> ShootingGalleryArt::Sprite(const std::string& key) {
    // A handful of keys at most: the cache starts over rather than grow.
    static std::map<std::string, std::shared_ptr<Engine::Sprite>> loaded;
    // A key that resolved to nothing is cached as null and found here too, so a missing file is
    // not looked up again on each call.
    if (auto found = loaded.find(key); found != loaded.end()) return found->second;
    // The ninth distinct key empties the cache. Sprites already handed out survive, because their
    // users hold shared pointers.
    if (loaded.size() >= 8) loaded.clear();
    auto path = Engine::Resources::Resolve(key);
    auto sprite = path ? Engine::Sprite::Load(path->string()) : nullptr;
    loaded[key] = sprite;
    return sprite;
}

void ShootingGalleryArt::Register() {
    Common::GameSceneArt::Register();
    Common::GameEffectsArt::Register();
    // A template builder takes just the parent, so the lambdas fix the side that Elements and
    // MonkeyArt need.
    Engine::Templates::Register("ShootingGallery/PlayerElements",
                                [](GameObject* p) { return Elements(p, true); });
    Engine::Templates::Register("ShootingGallery/OpponentElements",
                                [](GameObject* p) { return Elements(p, false); });
    Engine::Templates::Register("ShootingGallery/PlayerMonkey",
                                [](GameObject* p) { return MonkeyArt(p, true); });
    Engine::Templates::Register("ShootingGallery/OpponentMonkey",
                                [](GameObject* p) { return MonkeyArt(p, false); });
    Engine::Templates::Register("ShootingGallery/Token", Token);
    Engine::Templates::Register("ShootingGallery/PrizeStack", Stack);
    Engine::Templates::Register("ShootingGallery/PrizeManager", Board);
    Engine::Templates::Register("ShootingGallery/FireButton", FireButton);
    Engine::Templates::Register("ShootingGallery/CentralText", Banner);
    Common::GameComponentTypes::Register<CannonElements>("CannonElements");
    Common::GameComponentTypes::Register<Monkey>("Monkey");
    Common::GameComponentTypes::Register<PrizeManager>("ShootingGalleryPrizeManager");
    Common::GameComponentTypes::Register<Common::GameButton>("GameButton");
}

}  // namespace Quorvel::Games::ShootingGallery
