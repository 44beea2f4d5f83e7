/*
 * Builds three pieces out of shape graphics and files each under two names: a template key that
 * creates the object and a type name that finds its component. GameAsset::LoadAsset uses the two
 * in turn, so each builder puts the named component on the root it returns. Register has to run
 * before a game's assets load.
 */
#include "src/Games/Scene/GameEffectsArt.h"

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "src/Games/Scene/FlourishCreator.h"
#include "src/Games/Scene/GameAsset.h"
#include "src/Games/Scene/GameSceneArt.h"
#include "src/Games/Scene/InteractionArea.h"
#include "src/Games/Scene/Sunrays.h"
#include "src/Shared/Components/Shapes/ShapeGraphic.h"
#include "src/Shared/Sequencing/Components/SimpleStateBehavior.h"

namespace Quorvel::Games::Common {
namespace {

using Engine::Color;
using Engine::GameObject;
using Quorvel::Common::Components::ShapeGraphic;
using Quorvel::Common::Components::SimpleAnimController;

constexpr Engine::Vector2 kCentre{0.5f, 0.5f};

// The burst: from nothing it swells past full size while it turns, then
// collapses to nothing again and rests hidden. The designer's controller
// (assets/Animators/GameBurst.json), read once and kept by the engine's cache.
std::shared_ptr<const Engine::AnimatorController> BurstController() {
    return Engine::AnimatorController::Load("Animators/GameBurst");
}

// `count` rays of `sweep` degrees each, evenly round the centre of `parent`.
void Rays(GameObject* parent, int count, float sweep, float innerRadius, Color color) {
    for (int i = 0; i < count; ++i) {
        auto* ray = GameSceneArt::Stretch(parent, "Ray" + std::to_string(i));
        auto* shape = ray->AddComponent<ShapeGraphic>();
        // Ray i is centred on i * 360 / count. With 12 rays of 14 degrees the centres are 30
        // apart, so ray 0 spans -7 to 7 and ray 1 spans 23 to 37, leaving 16 degrees empty between
        // them.
        shape->SetSector(static_cast<float>(i) * 360.0f / static_cast<float>(count) - sweep / 2, sweep);
        shape->SetInnerRadius(innerRadius);
        shape->SetColor(color);
        // The rays are decoration and must not catch taps meant for the pieces around them.
        shape->SetRaycastTarget(false);
    }
}

GameObject* SunRays(GameObject* parent) {
    auto* root = GameSceneArt::Rect(parent, "SunRays", kCentre, kCentre, {0, 0}, {900, 900});
    root->AddComponent<Sunrays>();
    Rays(root, 12, 14, 0.12f, GameSceneArt::GOLD.WithAlpha(0.3f));
    return root;
}

GameObject* RayBurst(GameObject* parent) {
    auto* root = GameSceneArt::Rect(parent, "RayBurst", kCentre, kCentre, {0, 0}, {420, 420});
    auto* flourish = root->AddComponent<FlourishCreator>();
    // The animated part is a child, so the root keeps its own scale while the burst grows and
    // collapses.
    auto* mover = GameSceneArt::Stretch(root, "AnimMover");
    // Zero width and height at the start, so nothing shows until the first flourish.
    mover->GetTransform().SetLocalScale({0, 0, 1});
    Quorvel::Common::Components::SimpleStateBehavior::RegisterType();
    auto* animator = mover->AddComponent<Engine::Animator>();
    animator->SetController(BurstController());
    auto* bridge = mover->AddComponent<SimpleAnimController>();
    // These two links make the path of a flourish: FlourishCreator on the root, then this
    // controller, then the animator.
    bridge->myAnimator = animator;
    flourish->myAnimController = bridge;
    Rays(mover, 16, 8, 0.3f, GameSceneArt::GOLD.WithAlpha(0.85f));
    auto* glow = GameSceneArt::Rect(mover, "Glow", kCentre, kCentre, {0, 0}, {150, 150});
    glow->AddComponent<ShapeGraphic>()->SetColor(Color(1, 0.95f, 0.7f, 0.9f));
    return root;
}

GameObject* Area(GameObject* parent) {
    auto* root = GameSceneArt::Rect(parent, "InteractionArea", kCentre, kCentre, {0, 0}, {220, 220});
    auto* disc = root->AddComponent<ShapeGraphic>();
    disc->SetColor(GameSceneArt::PLAYER.WithAlpha(0.9f));
    // The disc is the area's only graphic, so without this nothing here would receive the tap.
    disc->SetRaycastTarget(true);
    auto* area = root->AddComponent<InteractionArea>();
    // One graphic, so that the fade of a chosen area takes all of it.
    area->myImage = disc;
    return root;
}

}  // namespace

void GameEffectsArt::Register() {
    Engine::Templates::Register("Games/SunRays", SunRays);
    Engine::Templates::Register("Games/RayBurst", RayBurst);
    Engine::Templates::Register("Games/InteractionArea", Area);
    // Names are looked up by exact text, so the component name in a configuration has to match
    // these in case too.
    GameComponentTypes::Register<Sunrays>("Sunrays");
    GameComponentTypes::Register<FlourishCreator>("FlourishCreator");
    GameComponentTypes::Register<InteractionArea>("InteractionArea");
}

}  // namespace Quorvel::Games::Common
