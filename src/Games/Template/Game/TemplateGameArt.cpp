/*
 * Builds the template game's button panel, token and token spawner in code, and registers each
 * builder under a name through which the object can be requested later. Register is the entry
 * point and only records the builders; the objects are made when a builder runs. The spawner
 * refers to the token by its registered name, so the two strings must stay the same.
 */
#include "src/Games/Template/Game/TemplateGameArt.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "src/Games/Scene/GameAsset.h"
#include "src/Games/Scene/GamePieceAnimation.h"
#include "src/Games/Scene/GameSceneArt.h"
#include "src/Games/Scene/TokenSpawner.h"
#include "src/Games/Template/Game/ButtonPanel.h"

namespace Quorvel::Games::TemplateGame {
namespace {

using Common::GameSceneArt;
using Engine::Color;
using Engine::GameObject;

constexpr Engine::Vector2 kCentre{0.5f, 0.5f};

GameObject* Panel(GameObject* parent) {
    auto* root = GameSceneArt::Rect(parent, "ButtonPanel", {0.5f, 0}, {0.5f, 0}, {0, 420}, {1000, 300});
    auto* panel = root->AddComponent<ButtonPanel>();
    for (int i = 0; i < TemplateGameArt::BUTTON_COUNT; ++i) {
        // Places the buttons 205 apart around the centre: with five, (5 - 1) / 2 is 2 and x runs
        // from -410 to 410. The division is whole, so an even count would sit half a step to the
        // right.
        const float x = static_cast<float>(i - (TemplateGameArt::BUTTON_COUNT - 1) / 2) * 205;
        auto* go =
            GameSceneArt::Rect(root, "Button" + std::to_string(i), kCentre, kCentre, {x, 0}, {190, 190});
        // The touch target stays still; the look inside it animates.
        Common::GameButton::AddTouchTarget(go);
        auto* button = go->AddComponent<Common::GameButton>();
        auto* mover = GameSceneArt::Stretch(go, "AnimMover");
        // The controller goes on the inner object rather than on the button, which is what leaves
        // the touch target out of the animation.
        button->myAnimController = Common::GamePieceAnimation::Attach(mover);
        mover->AddComponent<Engine::CanvasGroup>();
        // The anchors span the parent, so the negative size is an inset: 190 becomes 176 here, and
        // 154 for Inner.
        auto* face = GameSceneArt::Rect(mover, "Face", {0, 0}, {1, 1}, {0, 0}, {-14, -14});
        GameSceneArt::Fill(face, Color(0.13f, 0.62f, 0.6f));
        auto* inner = GameSceneArt::Rect(face, "Inner", {0, 0}, {1, 1}, {0, 0}, {-22, -22});
        GameSceneArt::Fill(inner, Color(0.09f, 0.42f, 0.45f));
        button->iconText = GameSceneArt::Label(GameSceneArt::Stretch(inner, "Value"), 96, GameSceneArt::GOLD);
        // Added as they are created, so index i in Buttons is the object named with that i, from
        // left to right.
        panel->Buttons.push_back(button);
    }
    return root;
}

GameObject* Token(GameObject* parent) {
    auto* go = GameSceneArt::Rect(parent, "Token", kCentre, kCentre, {0, 0}, {64, 64});
    GameSceneArt::Fill(go, GameSceneArt::GOLD);
    auto* inner = GameSceneArt::Rect(go, "Inner", {0, 0}, {1, 1}, {0, 0}, {-24, -24});
    GameSceneArt::Fill(inner, Color(0.85f, 0.55f, 0.1f));
    return go;
}

GameObject* Spawner(GameObject* parent) {
    // The root has no size of its own and only marks a position; the spawner takes its area from
    // the SpawnArea child.
    auto* root = GameSceneArt::Rect(parent, "TokenSpawner", kCentre, kCentre, {0, -100}, {0, 0});
    auto* area = GameSceneArt::Rect(root, "SpawnArea", kCentre, kCentre, {0, 0}, {420, 300});
    auto* spawner = root->AddComponent<Common::TokenSpawner>();
    spawner->spawnRect = area->GetTransformAs<Engine::RectTransform>();
    // Must match the name Register gives the Token builder, or the spawner refers to a template
    // that is not there.
    spawner->particleTemplate = "Template/Token";
    spawner->timeForSpread = 0.5f;
    spawner->timeForMovetoHud = 0.6f;
    return root;
}

}  // namespace

void TemplateGameArt::Register() {
    Common::GameSceneArt::Register();
    Engine::Templates::Register("Template/ButtonPanel", Panel);
    Engine::Templates::Register("Template/TokenSpawner", Spawner);
    Engine::Templates::Register("Template/Token", Token);
    // These names identify component types and are separate from the template paths above, though
    // they end in the same words.
    Common::GameComponentTypes::Register<ButtonPanel>("ButtonPanel");
    Common::GameComponentTypes::Register<Common::TokenSpawner>("TokenSpawner");
}

}  // namespace Quorvel::Games::TemplateGame
