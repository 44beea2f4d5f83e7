/*
 * Builds the mining board's scene pieces from plain coloured shapes and files each builder under a
 * template name. A builder takes a parent, creates a root under it and returns that root; those
 * with a game component also fill in its markers, colours, timings and sounds. Register has to run
 * before anything asks for these templates. The managers name their parts as strings, such as
 * "Ombrith/Coin" in the prize settings, and those strings must match the names filed in Register.
 * The constants at the top are shared between builders so that lanes, rows and timer line up
 * across separate templates.
 */
#include "src/Games/Ombrith/Game/OmbrithArt.h"

#include <array>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/RectTransform.h"
#include "src/Games/Ombrith/Game/Entities/Bat.h"
#include "src/Games/Ombrith/Game/Entities/ClickAreaManager.h"
#include "src/Games/Ombrith/Game/Entities/MineCartsManager.h"
#include "src/Games/Ombrith/Game/Entities/Miner.h"
#include "src/Games/Ombrith/Game/Entities/PrizeManager.h"
#include "src/Games/Ombrith/Game/Entities/SplashEffect.h"
#include "src/Games/Ombrith/Game/Entities/TokenCrystals.h"
#include "src/Games/Scene/GameAsset.h"
#include "src/Games/Scene/GameEffectsArt.h"
#include "src/Games/Scene/GamePieceAnimation.h"
#include "src/Games/Scene/GameSceneArt.h"
#include "src/Games/Scene/HudWidgets.h"
#include "src/Shared/Components/Shapes/ShapeGraphic.h"
#include "src/Shared/Sequencing/Components/SimpleStateBehavior.h"

namespace Quorvel::Games::Ombrith {
namespace {

using Common::GameSceneArt;
using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;
using Quorvel::Common::Components::ShapeGraphic;
using Quorvel::Common::Components::SimpleAnimController;

constexpr Vector2 kCentre{0.5f, 0.5f};

// The board, in canvas units from the centre.
constexpr std::array<float, OmbrithArt::LANES> kLaneX{-330, -110, 110, 330};
constexpr float kCrystalY = 0;
constexpr float kPileY = 60;  // the crystals' token markers: the attack row
constexpr float kDefenseRowY = -170;
constexpr float kCartY = -420;
// Lies between the coin row at 60 and the defence row at -170, so the bat hovers in the way of
// coins falling to that row or on to the carts at -420.
constexpr float kBatY = -75;
constexpr float kAttackStandY = 120;
constexpr float kDefenseStandY = -150;
// The canvas is 1080 wide, so its edge is at 540. A waterfall 140 wide centred on 470 spans 400 to
// 540: flush with the edge and clear of the outer crystal, which ends at 370.
constexpr float kSideX = 470;    // the miners' resting places and the waterfalls
// A miner's rect is 140 wide, so at 720 its inner edge is at 650, which is 110 units past the edge
// at 540.
constexpr float kOffX = 720;     // off the screen's side
constexpr float kTimerY = -640;  // the round timer, below the carts

constexpr Color kRock{0.16f, 0.12f, 0.11f};
constexpr Color kLedge{0.33f, 0.25f, 0.18f};
constexpr Color kWater{0.35f, 0.65f, 0.98f, 0.45f};
constexpr Color kCrystal{0.4f, 0.92f, 0.95f};
constexpr Color kCoin = GameSceneArt::GOLD;

Engine::RectTransform* RT(GameObject* go) {
    return go->GetTransformAs<Engine::RectTransform>();
}

// Anchors the child to its parent's centre, so position is an offset from the parent's middle and
// does not depend on the parent's size. Nested parts therefore use small local offsets: a wheel at
// (55, -50) is measured from its cart, not from the screen.
GameObject* At(GameObject* parent, const std::string& name, Vector2 position, Vector2 size) {
    return GameSceneArt::Rect(parent, name, kCentre, kCentre, position, size);
}

// Makes an object without size or drawing that serves purely as a point. It follows its parent, so
// the choice of parent decides whether the point stays on the board or travels with a moving
// piece.
Engine::Transform* Marker(GameObject* parent, const std::string& name, Vector2 position) {
    return &At(parent, name, position, {0, 0})->GetTransform();
}

// Draws a full disc by default; an inner radius above 0 opens it into a ring and a sweep under 360
// leaves a gap. Raycasts are switched off so that decoration does not take touches meant for the
// click areas; LaneArea switches them on again for its ring.
ShapeGraphic* Disc(GameObject* go, Color color, float inner = 0, float sweep = 360) {
    auto* shape = go->AddComponent<ShapeGraphic>();
    shape->SetSector(0, sweep);
    shape->SetInnerRadius(inner);
    shape->SetColor(color);
    shape->SetRaycastTarget(false);
    return shape;
}

// Registers the state behaviour type before the controller is loaded, then puts the animator and
// its bridge on the same object. The bridge works through myAnimator, so it is returned already
// wired. This runs once per animated piece, so the registration is repeated for each miner and the
// bat.
SimpleAnimController* Animate(GameObject* go, const char* controller) {
    Quorvel::Common::Components::SimpleStateBehavior::RegisterType();
    auto* animator = go->AddComponent<Engine::Animator>();
    animator->SetController(Engine::AnimatorController::Load(controller));
    auto* bridge = go->AddComponent<SimpleAnimController>();
    bridge->myAnimator = animator;
    return bridge;
}

GameObject* Board(GameObject* parent) {
    auto* root = GameSceneArt::Stretch(parent, "TokenCrystals");
    auto* crystals = root->AddComponent<TokenCrystals>();
    GameSceneArt::Fill(At(root, "Rock", {0, -110}, {1080, 820}), kRock);
    GameSceneArt::Fill(At(root, "Ledge", {0, kPileY - 30}, {1000, 14}), kLedge);
    GameSceneArt::Fill(At(root, "Rails", {0, kCartY - 60}, {1080, 10}), kLedge);
    for (float side : {-1.0f, 1.0f}) {
        GameSceneArt::Fill(
            At(root, side < 0 ? "WaterfallLeft" : "WaterfallRight", {side * kSideX, -150}, {140, 520}),
            kWater);
    }
    for (int i = 0; i < OmbrithArt::LANES; ++i) {
        // Crystals are appended from left to right, so index i holds lane i + 1: index 0 is
        // "Crystal1" at x -330 and index 3 is "Crystal4" at x 330. The game counts lanes from 1,
        // so this order has to stay.
        auto* go = At(root, "Crystal" + std::to_string(i + 1),
                      {kLaneX[static_cast<std::size_t>(i)], kCrystalY}, {80, 80});
        auto* crystal = go->AddComponent<TokenCrystal>();
        // A 56-unit square turned by 45 degrees measures about 79 from corner to corner, which
        // just fits the 80-unit crystal. The gem is a child of its own so that the turn does not
        // swing the token marker round with it.
        auto* gem = At(go, "Gem", {0, 0}, {56, 56});
        gem->GetTransform().SetLocalRotation(45);
        GameSceneArt::Fill(gem, kCrystal);
        // The marker is measured from the crystal, hence the subtraction: it lands at kPileY on
        // the board even if kCrystalY is moved.
        crystal->TokenMarker = Marker(go, "TokenMarker", {0, kPileY - kCrystalY});
        crystals->Crystals.emplace_back(crystal);
    }
    crystals->unitMarker = RT(At(root, "Unit", {0, 0}, {100, 0}));
    return root;
}

// Starts in the player's colour; the cart manager is handed a colour for each side. At 180 wide,
// carts on neighbouring lanes 220 apart keep 40 units between them. The wheels are centred on the
// bottom edge, so half of each hangs below the body.
GameObject* Cart(GameObject* parent) {
    auto* root = At(parent, "Cart", {0, 0}, {180, 100});
    GameSceneArt::Fill(root, GameSceneArt::PLAYER);
    GameSceneArt::Fill(At(root, "Hollow", {0, 12}, {150, 56}), Color(0, 0, 0, 0.35f));
    for (float x : {-55.0f, 55.0f}) Disc(At(root, "Wheel", {x, -50}, {44, 44}), Color(0.1f, 0.1f, 0.12f));
    return root;
}

GameObject* Carts(GameObject* parent) {
    auto* root = GameSceneArt::Stretch(parent, "CartManager");
    auto* carts = root->AddComponent<MineCartsManager>();
    carts->cartTemplate = "Ombrith/Cart";
    carts->playerCartSprite = GameSceneArt::PLAYER;
    carts->opponentCartSprite = GameSceneArt::OPPONENT;
    carts->moveCartDuration = 1.2f;
    carts->moveMineCarts = "Sounds/Ombrith/CartRoll";
    // A cart's stops off the screen are the board's middle plus these
    // markers' world x plus its lane's x: about 600 points off either side.
    carts->playerCartAttackPosition = Marker(root, "PlayerCartAttack", {-2280, kCartY});
    // The two x values look lopsided because the board's middle is counted twice. With the middle
    // at 270 points and two canvas units to a point, -2280 gives 270 - 1140 = -870 and then -600,
    // while 120 gives 270 + 60 = 330 and then 600.
    carts->opponentCartAttackPosition = Marker(root, "OpponentCartAttack", {120, kCartY});
    return root;
}

GameObject* Coin(GameObject* parent) {
    auto* root = At(parent, "Coin", {0, 0}, {64, 64});
    Disc(root, kCoin);
    Disc(At(root, "Inner", {0, 0}, {40, 40}), Color(0.85f, 0.55f, 0.1f));
    return root;
}

GameObject* Pile(GameObject* parent) {
    auto* root = At(parent, "Pile", {0, 0}, {0, 0});
    auto* pile = root->AddComponent<Prize>();
    auto* label = At(root, "Label", {0, 0}, {160, 60});
    pile->prizeText = GameSceneArt::Label(label, 48, GameSceneArt::TEXT);
    pile->labelOffset = {0, 70, 0};
    return root;
}

GameObject* Piles(GameObject* parent) {
    auto* root = GameSceneArt::Stretch(parent, "PrizeManager");
    auto* piles = root->AddComponent<PrizeManager>();
    // One pile per lane, so the pool follows LANES rather than a number of its own.
    piles->prizesPoolSize = OmbrithArt::LANES;
    piles->prizeStackTemplate = "Ombrith/Pile";
    piles->prizeStartPosition = Marker(root, "PrizeStart", {0, 620});
    // The settings are held by a shared pointer, so they outlive this function along with the
    // component. Heights here are screen points, not canvas units: a HopHeight of 30 is a hop of
    // 60 canvas units.
    auto so = std::make_shared<OmbrithPrizeSO>();
    so->PrizeParticleTemplate = "Ombrith/Coin";
    so->MaxPrizeTextures = 5;
    so->TimeToDropTokens = 0.6f;
    so->TimeToMoveToHud = 0.6f;
    so->TimeToSpread = 0.4f;
    so->TokenDropSpeed = 0.0022f;
    so->DelayBetweenTokenDrop = 0.08f;
    so->YSpaceBewteenPrizes = 5;
    so->LocalYSpaceBetweenPrizes = 14;
    so->SpawnRectExtents = {110, 70};
    so->OriginalParticleScale = {1, 1, 1};
    so->TweenParticleScale = {0.3f, 0.3f, 1};
    so->CoinDroppedSFX = "Sounds/Ombrith/CoinDrop";
    so->HopHeight = 30;
    so->HopTime = 0.3f;
    so->DoinkSFX = "Sounds/Ombrith/Doink";
    so->NetCatchSFX = "Sounds/Ombrith/NetCatch";
    so->MineCartCatchSFX = "Sounds/Ombrith/CartCatch";
    piles->sharedData = so;
    return root;
}

// Builds either miner from one layout: side mirrors the x of each stop, so the player rests at
// -470 and the opponent at 470. The body parts are not mirrored here; both miners are built
// holding their tools at x 50. The five markers belong to the parent, so they do not go away with
// the returned root.
GameObject* MinerOf(GameObject* parent, bool player) {
    const float side = player ? -1.0f : 1.0f;
    const char* name = player ? "PlayerMiner" : "OpponentMiner";
    // The miner's stops are the board's, so they stand beside it, not in it.
    auto* attack = Marker(parent, std::string(name) + "Attack", {side * kSideX, kAttackStandY});
    auto* offAttack = Marker(parent, std::string(name) + "OffAttack", {side * kOffX, kAttackStandY});
    auto* defense = Marker(parent, std::string(name) + "Defense", {side * kSideX, kDefenseStandY});
    auto* offDefense = Marker(parent, std::string(name) + "OffDefense", {side * kOffX, kDefenseStandY});
    // The waterfall entry is the same point as the defence stand, so a defending miner already
    // waits in front of the water it hides behind.
    auto* waterfall = Marker(parent, std::string(name) + "Waterfall", {side * kSideX, kDefenseStandY});

    // The miner starts on its off-screen attack stop, out of view until it is placed.
    auto* root = At(parent, name, {side * kOffX, kAttackStandY}, {140, 170});
    auto* miner = root->AddComponent<Miner>();
    miner->myRect = RT(root);
    miner->attackPosition = attack;
    miner->offScreenAttackPosition = offAttack;
    miner->defensePosition = defense;
    miner->offScreenDefensePosition = offDefense;
    miner->waterfallEntryPosition = waterfall;
    miner->hopHeight = 45;
    miner->hopDuration = 0.35f;
    miner->hopSFX = "Sounds/Ombrith/Hop";
    miner->mineSFX = "Sounds/Ombrith/Mine";
    // Facing sits between the root and the drawn body, so turning or flipping it changes the
    // picture without touching the root's position or the rect the miner is moved by.
    auto* facing = GameSceneArt::Stretch(root, "Facing");
    miner->facing = &facing->GetTransform();
    auto* body = GameSceneArt::Stretch(facing, "Body");
    GameSceneArt::Fill(At(body, "Torso", {0, -25}, {96, 110}),
                       player ? GameSceneArt::PLAYER : GameSceneArt::OPPONENT);
    Disc(At(body, "Head", {0, 50}, {70, 70}), Color(0.95f, 0.8f, 0.65f));
    GameSceneArt::Fill(At(body, "Helmet", {0, 78}, {84, 24}), Color(0.95f, 0.8f, 0.2f));
    Disc(At(body, "Lamp", {20, 80}, {20, 20}), Color(1, 1, 0.85f));
    // Both tools turn about the miner's hand.
    auto* axe = At(body, "Axe", {50, -10}, {0, 0});
    GameSceneArt::Fill(At(axe, "Handle", {0, 40}, {12, 90}), Color(0.5f, 0.33f, 0.18f));
    GameSceneArt::Fill(At(axe, "Blade", {14, 80}, {46, 26}), Color(0.75f, 0.78f, 0.82f));
    auto* net = At(body, "Net", {50, -10}, {0, 0});
    GameSceneArt::Fill(At(net, "Pole", {0, 45}, {8, 100}), Color(0.5f, 0.33f, 0.18f));
    // The hoop has a radius of 32 around y 110, so it begins at 78 and overlaps the pole, which
    // ends at 95. The large inner radius leaves it open like a net's rim.
    Disc(At(net, "Hoop", {0, 110}, {64, 64}), Color(1, 1, 1, 0.85f), 0.78f);
    miner->axe = axe;
    miner->net = net;
    miner->myAnimCtrl = Animate(root, "Animators/OmbrithMiner");
    return root;
}

// The three swoop points hang on the stretched root and stay put while only Body flies. The path
// comes in from the upper left and leaves to the upper right; at x -760 the 150-wide body ends at
// -685, well outside the screen.
GameObject* BatOf(GameObject* parent) {
    auto* root = GameSceneArt::Stretch(parent, "Bat");
    auto* bat = root->AddComponent<Bat>();
    bat->swoopBeginPosition = Marker(root, "SwoopBegin", {-760, 520});
    bat->swoopStayPosition = Marker(root, "SwoopStay", {0, kBatY});
    bat->swoopEndPosition = Marker(root, "SwoopEnd", {760, 520});
    auto* body = At(root, "Body", {-760, 520}, {150, 70});
    bat->batTransform = &body->GetTransform();
    auto* wings = At(body, "Wings", {0, 6}, {150, 36});
    GameSceneArt::Fill(wings, Color(0.32f, 0.2f, 0.42f));
    auto* face = At(body, "Face", {0, 0}, {56, 56});
    Disc(face, Color(0.45f, 0.3f, 0.58f));
    for (float x : {-11.0f, 11.0f}) Disc(At(face, "Eye", {x, 7}, {12, 12}), Color(1, 1, 1));
    GameSceneArt::Fill(At(face, "Mouth", {0, -12}, {20, 5}), Color(1, 1, 1));
    // This marker is a child of Body, unlike the swoop points, so it rides along with the bat,
    // close to its upper edge at 35.
    bat->batTopPosition = Marker(body, "Top", {0, 32});
    bat->floatWaveAmp = 18;
    bat->flyingSFX = "Sounds/Ombrith/BatFlying";
    bat->myAnimCtrl = Animate(root, "Animators/OmbrithBat");
    return root;
}

GameObject* LaneArea(GameObject* parent) {
    auto* root = At(parent, "LaneArea", {0, 0}, {150, 150});
    // A ring with a gap, so that its turning shows.
    auto* ring = Disc(root, GameSceneArt::GOLD.WithAlpha(0.95f), 0.72f, 320);
    // Disc switched raycasts off; the ring needs them because it is also what the player touches.
    ring->SetRaycastTarget(true);
    auto* area = root->AddComponent<Common::InteractionArea>();
    area->myImage = ring;
    auto look = std::make_shared<Common::InteractionAreaSO>();
    look->AnimInOutTime = 0.2f;
    look->RotationSpeed = 90;
    look->SelectAnimationTime = 0.3f;
    // At 1.4 the 150-unit ring grows to 210, still inside the 220 between lanes, so a chosen ring
    // does not run into its neighbour.
    look->SelectionScale = {1.4f, 1.4f, 1};
    area->sharedData = look;
    return root;
}

GameObject* ClickAreas(GameObject* parent) {
    auto* root = GameSceneArt::Stretch(parent, "ClickAreas");
    auto* areas = root->AddComponent<ClickAreaManager>();
    areas->interactionTemplate = "Ombrith/LaneArea";
    areas->playerAttackPosition = Marker(root, "AttackRow", {0, kPileY});
    areas->playerDefensePosition = Marker(root, "DefenseRow", {0, kDefenseRowY});
    // The attack row is the middle crystal's (lane 3's) marker; the timer stays centred.
    areas->attackTimerOffset = {-kLaneX[OmbrithArt::LANES / 2], kTimerY - kPileY, 0};
    // Each offset is the timer's place less its row's. The attack row gives 110 - 110 = 0 and 60 -
    // 700 = -640, the defence row -170 - 470 = -640, so the timer keeps its place in both roles.
    // Moving a row constant needs no change here.
    areas->defenseTimerOffset = {0, kTimerY - kDefenseRowY, 0};
    return root;
}

// Shared by the waterfall splash and the selection mark, which differ in size, colour and period.
// The three rings start stacked at the same size, and the root starts inactive so that nothing
// shows before the effect is played.
GameObject* Splash(GameObject* parent, const char* name, float size, Color color, float period) {
    auto* root = At(parent, name, {0, 0}, {size, size});
    auto* splash = root->AddComponent<SplashEffect>();
    for (int i = 0; i < 3; ++i)
        splash->rings.emplace_back(
            Disc(GameSceneArt::Stretch(root, "Ring" + std::to_string(i)), color, 0.8f));
    splash->period = period;
    root->SetActive(false);
    return root;
}

GameObject* CenterText(GameObject* parent) {
    auto* root = At(parent, "CenterText", {0, 330}, {1000, 210});
    auto* central = root->AddComponent<Common::CentralText>();
    auto* mover = GameSceneArt::Stretch(root, "AnimMover");
    // Scaled to zero in x and y, the text is invisible until the piece animation grows it. The
    // scale sits on a child so that the root keeps its place and size.
    mover->GetTransform().SetLocalScale({0, 0, 1});
    central->parentAnimController = Common::GamePieceAnimation::Attach(mover);
    central->myText = GameSceneArt::Label(mover, 84, GameSceneArt::GOLD);
    return root;
}

}  // namespace

void OmbrithArt::Register() {
    Common::GameSceneArt::Register();
    Common::GameEffectsArt::Register();
    Engine::Templates::Register("Ombrith/TokenCrystals", Board);
    Engine::Templates::Register("Ombrith/Cart", Cart);
    Engine::Templates::Register("Ombrith/CartManager", Carts);
    Engine::Templates::Register("Ombrith/Coin", Coin);
    Engine::Templates::Register("Ombrith/Pile", Pile);
    Engine::Templates::Register("Ombrith/PrizeManager", Piles);
    // A template function takes just the parent, so the lambdas supply the side, and further down
    // the splash's look.
    Engine::Templates::Register("Ombrith/PlayerMiner", [](GameObject* p) { return MinerOf(p, true); });
    Engine::Templates::Register("Ombrith/OpponentMiner", [](GameObject* p) { return MinerOf(p, false); });
    Engine::Templates::Register("Ombrith/Bat", BatOf);
    Engine::Templates::Register("Ombrith/LaneArea", LaneArea);
    Engine::Templates::Register("Ombrith/ClickAreas", ClickAreas);
    Engine::Templates::Register("Ombrith/WaterfallSplash", [](GameObject* p) {
        return Splash(p, "WaterfallSplash", 170, Color(0.8f, 0.92f, 1, 0.9f), 0.5f);
    });
    Engine::Templates::Register("Ombrith/SelectionEffect", [](GameObject* p) {
        return Splash(p, "SelectionEffect", 190, Color(0.55f, 1, 0.55f, 0.9f), 0.9f);
    });
    Engine::Templates::Register("Ombrith/CenterText", CenterText);
    // These are component type names, a separate set from the template names above:
    // "OmbrithPrizeManager" here belongs to the template "Ombrith/PrizeManager". Cart, coin, pile
    // and lane area have no entry, as the managers create them by template name.
    Common::GameComponentTypes::Register<TokenCrystals>("TokenCrystals");
    Common::GameComponentTypes::Register<MineCartsManager>("MineCartsManager");
    Common::GameComponentTypes::Register<PrizeManager>("OmbrithPrizeManager");
    Common::GameComponentTypes::Register<Miner>("Miner");
    Common::GameComponentTypes::Register<Bat>("Bat");
    Common::GameComponentTypes::Register<ClickAreaManager>("ClickAreaManager");
    Common::GameComponentTypes::Register<SplashEffect>("SplashEffect");
}

}  // namespace Quorvel::Games::Ombrith
