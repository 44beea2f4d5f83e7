/*
 * Builds the magnet game's objects in code and registers the builders under template keys.
 * Register only stores the functions; an object is built when its template is instantiated, under
 * the parent it is given. The magnets do not build their buttons: they carry a template key and
 * two end markers, from which MagnetApparatus::Init makes the row. The builders also fill in the
 * component fields that the game code reads, so sizes, anchors and child positions here decide how
 * that code behaves.
 */
#include "src/Games/Feldcrank/Game/MagnetGameArt.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "src/Games/Feldcrank/Game/MagnetApparatus.h"
#include "src/Games/Feldcrank/Game/PrizePedestal.h"
#include "src/Games/Feldcrank/Game/PrizeSpawner.h"
#include "src/Games/Feldcrank/Game/PrizeText.h"
#include "src/Games/Scene/GameAsset.h"
#include "src/Games/Scene/GameButton.h"
#include "src/Games/Scene/GameEffectsArt.h"
#include "src/Games/Scene/GamePieceAnimation.h"
#include "src/Games/Scene/GameSceneArt.h"
#include "src/Shared/Components/Shapes/ShapeGraphic.h"

namespace Quorvel::Games::MagnetGame {
namespace {

using Common::GameSceneArt;
using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;

constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Color kCharge{0.45f, 0.9f, 1.0f};
constexpr Color kPole{0.78f, 0.8f, 0.86f};

Engine::RectTransform* RT(GameObject* go) {
    return go->GetTransformAs<Engine::RectTransform>();
}

GameObject* Button(GameObject* parent, bool players) {
    // The size has to stay below the spacing of the row set in Apparatus: 112 against a step of
    // 130 for the player, 84 against 110 for the opponent.
    const float size = players ? 112.0f : 84.0f;
    auto* go = GameSceneArt::Rect(parent, "Charge", kCentre, kCentre, {0, 0}, {size, size});
    // The touch target stays still; the look inside it animates.
    GameSceneArt::Fill(go, Color(0, 0, 0, 0), players);
    auto* button = go->AddComponent<Common::GameButton>();
    auto* mover = GameSceneArt::Stretch(go, "AnimMover");
    button->myAnimController = Common::GamePieceAnimation::Attach(mover);
    // MagnetApparatus::ShowSpent looks for this group on the animator's object to fade a spent
    // button, so it belongs on the mover and not on the button itself.
    mover->AddComponent<Engine::CanvasGroup>();
    const Color side = players ? GameSceneArt::PLAYER : GameSceneArt::OPPONENT;
    // The anchors stretch with the parent and the negative size is an inset: a 112 button gets a
    // face of 104, and the inner square is 90.
    auto* face = GameSceneArt::Rect(mover, "Face", {0, 0}, {1, 1}, {0, 0}, {-8, -8});
    GameSceneArt::Fill(face, side);
    auto* inner = GameSceneArt::Rect(face, "Inner", {0, 0}, {1, 1}, {0, 0}, {-14, -14});
    GameSceneArt::Fill(inner, Color(side.r * 0.55f, side.g * 0.55f, side.b * 0.55f));
    button->iconText = GameSceneArt::Label(GameSceneArt::Stretch(inner, "Value"), players ? 60.0f : 46.0f,
                                           GameSceneArt::TEXT);
    return go;
}

// A magnet: poles at both ends, a core that the charge fills from below,
// and the row of charge buttons under it (the player's) or over it.
GameObject* Apparatus(GameObject* parent, bool players) {
    const char* name = players ? "PlayerApparatus" : "OpponentApparatus";
    // The core the charge fills is the mask's full height.
    const float height = MagnetGameArt::MASK_HEIGHT + 36;
    auto* root =
        GameSceneArt::Rect(parent, name, kCentre, kCentre, {0, players ? -590.0f : 250.0f}, {940, height});
    auto* magnet = root->AddComponent<MagnetApparatus>();
    // The animator sits on this child, and the slides move the animator's object. The root stays
    // still, so its position can serve to place the glow at the reveal.
    auto* body = GameSceneArt::Stretch(root, "Body");
    magnet->myAnimatorController = Common::GamePieceAnimation::Attach(body);
    const Color side = players ? GameSceneArt::PLAYER : GameSceneArt::OPPONENT;
    auto* frame = GameSceneArt::Rect(body, "Frame", {0, 0}, {1, 1}, {0, 0}, {-160, 0});
    GameSceneArt::Fill(frame, side);
    // The sign of x turns each pole inward from its own edge: the left one is offset by +50, the
    // right one by -50, half of the pole's width.
    for (float x : {-1.0f, 1.0f}) {
        auto* pole = GameSceneArt::Rect(body, x < 0 ? "PoleLeft" : "PoleRight", {x < 0 ? 0.0f : 1.0f, 0},
                                        {x < 0 ? 0.0f : 1.0f, 1}, {x * -50, 0}, {100, 0});
        GameSceneArt::Fill(pole, kPole);
    }
    // The root is 186 high and the frame keeps that height, so the inset of 36 leaves exactly the
    // mask's 150.
    auto* core = GameSceneArt::Rect(frame, "Core", {0, 0}, {1, 1}, {0, 0}, {-36, -36});
    GameSceneArt::Fill(core, Color(0.05f, 0.06f, 0.12f));
    // Anchored and pivoted at the bottom, so a change of height moves only the top edge. It is
    // built at full height because MagnetApparatus::Init takes the height it finds as the maximum.
    auto* mask = GameSceneArt::Rect(core, "ChargeMask", {0, 0}, {1, 0}, {0, 0},
                                    {0, MagnetGameArt::MASK_HEIGHT}, {0.5f, 0});
    GameSceneArt::Fill(mask, kCharge);
    magnet->maskTransform = RT(mask);
    // Tokens that fly to the winning magnet land on random points inside this area, which is
    // smaller than the core around it.
    auto* area = GameSceneArt::Rect(core, "SpawnArea", kCentre, kCentre, {0, 0}, {560, 90});
    magnet->spawnArea = RT(area);
    auto* row = GameSceneArt::Stretch(body, "Buttons");
    magnet->buttonsParent = &row->GetTransform();
    // Half the height is 93, so the player's row lies at -178 and the opponent's at 159, both
    // outside the core.
    const float rowY = players ? -height / 2 - 85 : height / 2 + 66;
    // Half the distance between the first and last button centres: 780 over six gaps is 130 for
    // the player, and 660 gives 110 for the opponent.
    const float halfRow = players ? 390.0f : 330.0f;
    // The two end markers have no size and draw nothing; Init reads their positions.
    magnet->beginButtonPos =
        &GameSceneArt::Rect(body, "FirstButton", kCentre, kCentre, {-halfRow, rowY}, {0, 0})->GetTransform();
    magnet->endButtonPos =
        &GameSceneArt::Rect(body, "LastButton", kCentre, kCentre, {halfRow, rowY}, {0, 0})->GetTransform();
    // This key must match one registered below, since Init throws when the template yields no
    // GameButton.
    magnet->buttonTemplate = players ? "Magnet/ChargeButton" : "Magnet/OpponentChargeButton";
    magnet->numberOfButtons = MagnetGameArt::CHARGE_COUNT;
    magnet->isPlayers = players;
    // Off the screen to the player's side until it slides in.
    magnet->StartPosition = {players ? -1300.0f : 1300.0f, 0, 0};
    return root;
}

GameObject* Token(GameObject* parent) {
    auto* go = GameSceneArt::Rect(parent, "Token", kCentre, kCentre, {0, 0}, {76, 76});
    auto* disc = go->AddComponent<Quorvel::Common::Components::ShapeGraphic>();
    disc->SetSector(0, 360);
    disc->SetColor(GameSceneArt::GOLD);
    // Tokens are only for show and must not catch taps meant for the buttons.
    disc->SetRaycastTarget(false);
    return go;
}

GameObject* Spawner(GameObject* parent) {
    auto* root = GameSceneArt::Stretch(parent, "TokenSpawner");
    auto* spawner = root->AddComponent<PrizeSpawner>();
    auto point = [root](const char* name, Vector2 anchor, Vector2 at) {
        return &GameSceneArt::Rect(root, name, anchor, anchor, at, {0, 0})->GetTransform();
    };
    spawner->spawnPosition = point("SpawnPosition", kCentre, {0, -20});
    // A token of 76 centred at -250 has its lower edge at -288, which is also the top edge of the
    // 44 high pedestal at -310.
    spawner->startPrizePosition = point("StackBase", kCentre, {0, -250});
    // Half the canvas is 540 wide, so 760 to either side is out of sight even for the edge of a
    // token.
    spawner->tieLeftSpawn = point("TieLeft", kCentre, {-760, 0});
    spawner->tieRightSpawn = point("TieRight", kCentre, {760, 0});
    // Its corners are the scatter added to a tie's destination, so it sits on the world's origin.
    auto* scatter = GameSceneArt::Rect(root, "TieScatter", {0, 0}, {0, 0}, {0, 0}, {160, 400});
    spawner->tieSpawnArea = RT(scatter);
    spawner->tokenTemplate = "Magnet/Token";
    spawner->numberOfTokens = MagnetGameArt::TOKEN_POOL;
    spawner->distanceBetweenTokens = 10;
    return root;
}

GameObject* Pedestal(GameObject* parent) {
    // Low enough that the number over a full stack stays clear of the round's
    // banner in the centre of the screen, above the round timer.
    auto* root = GameSceneArt::Rect(parent, "PrizePedestal", kCentre, kCentre, {0, -310}, {340, 44});
    auto* pedestal = root->AddComponent<PrizePedestal>();
    pedestal->myImage = GameSceneArt::Fill(root, kPole);
    root->SetActive(false);  // until the match shows it
    return root;
}

GameObject* Text(GameObject* parent) {
    // The root is a bare point to be placed at the top of the stack; the label hangs above it as a
    // child and so keeps its distance wherever the root goes.
    auto* root = GameSceneArt::Rect(parent, "PrizeText", kCentre, kCentre, {0, 0}, {0, 0});
    auto* text = root->AddComponent<PrizeText>();
    // Above the top token.
    auto* label = GameSceneArt::Rect(root, "Label", kCentre, kCentre, {0, 72}, {300, 70});
    text->textElement = GameSceneArt::Label(label, 60, GameSceneArt::GOLD);
    return root;
}

}  // namespace

void MagnetGameArt::Register() {
    Common::GameSceneArt::Register();
    Common::GameEffectsArt::Register();
    // One builder serves both sides; the lambda fixes which side it draws, as a template function
    // takes only the parent.
    Engine::Templates::Register("Magnet/PlayerApparatus", [](GameObject* p) { return Apparatus(p, true); });
    Engine::Templates::Register("Magnet/OpponentApparatus",
                                [](GameObject* p) { return Apparatus(p, false); });
    Engine::Templates::Register("Magnet/ChargeButton", [](GameObject* p) { return Button(p, true); });
    Engine::Templates::Register("Magnet/OpponentChargeButton",
                                [](GameObject* p) { return Button(p, false); });
    Engine::Templates::Register("Magnet/TokenSpawner", Spawner);
    Engine::Templates::Register("Magnet/Token", Token);
    Engine::Templates::Register("Magnet/PrizePedestal", Pedestal);
    Engine::Templates::Register("Magnet/PrizeText", Text);
    // These names let the loading configuration refer to the component types, apart from the
    // template keys above.
    Common::GameComponentTypes::Register<MagnetApparatus>("MagnetApparatus");
    Common::GameComponentTypes::Register<PrizeSpawner>("PrizeSpawner");
    Common::GameComponentTypes::Register<PrizePedestal>("PrizePedestal");
    Common::GameComponentTypes::Register<PrizeText>("PrizeText");
}

}  // namespace Quorvel::Games::MagnetGame
