/*
 * Builds the object trees of the asteroid game in code and registers the builders by name. A
 * typical builder makes a root that holds the game component and the position, with a child
 * "AnimMover" that the animator drives, so animation does not disturb the layout. Animate, Picture
 * and Show are the shared helpers; the builders store what these return in the component's fields.
 * Many movers start at zero scale and stay invisible until something scales them up. Repeated
 * pieces are named by template key, which must match the keys in Register.
 */
#include "src/Games/Drellion/Game/AsteroidGameArt.h"

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/io/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "src/Games/Drellion/Game/Asteroid.h"
#include "src/Games/Drellion/Game/AsteroidManager.h"
#include "src/Games/Drellion/Game/BackgroundFades.h"
#include "src/Games/Drellion/Game/CenterBoosts.h"
#include "src/Games/Drellion/Game/PlayerPanel.h"
#include "src/Games/Drellion/Game/PlayerShip.h"
#include "src/Games/Scene/GameAsset.h"
#include "src/Games/Scene/GameButton.h"
#include "src/Games/Scene/GameSceneArt.h"
#include "src/Games/Scene/HudWidgets.h"
#include "src/Games/Scene/TokenSpawner.h"
#include "src/Shared/Sequencing/Components/SimpleAnimationBehaviors.h"
#include "src/Shared/Sequencing/Components/SimpleStateBehavior.h"

namespace Quorvel::Games::AsteroidGame {
namespace {

using Common::GameSceneArt;
using Engine::Color;
using Engine::GameObject;
using Quorvel::Common::Components::SimpleAnimationBehaviors;
using Quorvel::Common::Components::SimpleAnimController;

constexpr Engine::Vector2 kCentre{0.5f, 0.5f};
// The field, in canvas units from the screen's centre.
constexpr float kBottomRowY = -380;
// Row i lies at -380 + 145 * i, so rows 0, 1 and 2 are at -380, -235 and -90. Field, Markers,
// Divider and Ship all place themselves from these two values and stay aligned when they change.
constexpr float kRowStep = 145;
// The gap between the middle columns is 400 instead of 200, which leaves room at x = 0 for the
// ship, the row markers and the divider. If COLUMNS grows without new entries here, the added
// columns silently get x = 0.
constexpr float kColumnX[AsteroidGameArt::COLUMNS] = {-400, -200, 200, 400};

// The pieces' animator (assets/Animators/AsteroidPiece.json: the shared
// piece states plus the ship's and the panel's), and the rocks' (mining
// shakes, release bursts away).
SimpleAnimController* Animate(GameObject* mover, const char* key = "Animators/AsteroidPiece") {
    // Done before the controller is loaded, so that the behaviour type is known by then; each call
    // repeats it.
    Quorvel::Common::Components::SimpleStateBehavior::RegisterType();
    auto* animator = mover->AddComponent<Engine::Animator>();
    animator->SetController(Engine::AnimatorController::Load(key));
    auto* bridge = mover->AddComponent<SimpleAnimController>();
    bridge->myAnimator = animator;
    return bridge;
}

// A picture that cannot be found gives a null sprite instead of an error, so the builder carries
// on without it.
std::shared_ptr<Engine::Sprite> Picture(const std::string& name) {
    auto path = Engine::Resources::Resolve("Sprites/Asteroid/" + name + ".png");
    return path ? Engine::Sprite::Load(path->string()) : nullptr;
}

// White leaves the sprite's own colours unchanged. A null sprite is accepted for icons whose
// picture is chosen later, and by default the image takes no raycasts.
Engine::Image* Show(GameObject* go, std::shared_ptr<Engine::Sprite> sprite, bool raycast = false) {
    auto* image = GameSceneArt::Fill(go, Color(1, 1, 1), raycast);
    image->SetSprite(std::move(sprite));
    image->SetPreserveAspect(true);
    return image;
}

// With a width of 480 and centres at x = -270 and 270, the two banners reach from -510 to -30 and
// from 30 to 510, so they do not overlap.
GameObject* Banner(GameObject* parent, const char* name, float x) {
    auto* root = GameSceneArt::Rect(parent, name, kCentre, kCentre, {x, -60}, {480, 200});
    auto* central = root->AddComponent<Common::CentralText>();
    auto* mover = GameSceneArt::Stretch(root, "AnimMover");
    // Starts at zero size, so the text stays unseen until the mover is scaled up.
    mover->GetTransform().SetLocalScale({0, 0, 1});
    central->parentAnimController = Animate(mover);
    central->myText = GameSceneArt::Label(mover, 72, GameSceneArt::TEXT);
    return root;
}

// Body, prize and value all hang under the mover, so the mining and release animations move them
// as one. The rock's own position stays on the root, where Asteroid's move methods change it.
GameObject* OneAsteroid(GameObject* parent) {
    auto* root = GameSceneArt::Rect(parent, "Asteroid", kCentre, kCentre, {0, 0}, {150, 150});
    auto* asteroid = root->AddComponent<Asteroid>();
    auto* mover = GameSceneArt::Stretch(root, "AnimMover");
    asteroid->myAnimator = Animate(mover, "Animators/AsteroidRock");
    asteroid->baseAsteroid = GameSceneArt::Fill(GameSceneArt::Stretch(mover, "Body"), Color(1, 1, 1));
    asteroid->baseAsteroid->SetPreserveAspect(true);
    asteroid->prizeTexture = GameSceneArt::Fill(
        GameSceneArt::Rect(mover, "Prize", kCentre, kCentre, {0, 22}, {64, 64}), Color(1, 1, 1));
    asteroid->prizeTexture->SetPreserveAspect(true);
    asteroid->asteroidText = GameSceneArt::Label(
        GameSceneArt::Rect(mover, "Value", kCentre, kCentre, {0, -34}, {150, 56}), 44, GameSceneArt::TEXT);
    // This has to come after the three graphics are assigned, because SetEnabled skips empty
    // references. The root itself stays active.
    asteroid->SetEnabled(false);
    return root;
}

// The root has no size and serves only as the origin for the points below, which mark positions
// and draw nothing.
GameObject* Field(GameObject* parent) {
    auto* root = GameSceneArt::Rect(parent, "AsteroidManager", kCentre, kCentre, {0, 0}, {0, 0});
    auto* field = root->AddComponent<AsteroidManager>();
    auto point = [&](const std::string& name, float x, float y) {
        return &GameSceneArt::Rect(root, name, kCentre, kCentre, {x, y}, {0, 0})->GetTransform();
    };
    // The rows run from top to bottom: the start is the top row and the end is the bottom row,
    // where the ship stands.
    field->rowEndPos = point("BottomRow", 0, kBottomRowY);
    // The top row has index ROWS - 1, hence the minus one; with ROWS itself the point would lie
    // 145 units too high.
    field->rowStartPos = point("TopRow", 0, kBottomRowY + kRowStep * (AsteroidGameArt::ROWS - 1));
    for (int c = 0; c < AsteroidGameArt::COLUMNS; ++c)
        field->columnLocations.push_back(point("Column" + std::to_string(c), kColumnX[c], kBottomRowY));
    field->numberOfRows = AsteroidGameArt::ROWS;
    field->asteroidPoolSize = AsteroidGameArt::POOL_SIZE;
    // A template key, not a file path: it has to equal the key under which Register enters
    // OneAsteroid.
    field->asteroidTemplate = "Asteroid/Asteroid";
    field->timeAsteroidMoveOneRow = 0.3f;
    field->secondsMoveAsteroidsOffScreen = 1;
    // One look for every rock of this field.
    auto look = std::make_shared<AsteroidSO>();
    look->PlayerAsteroid = Picture("RockPlayer");
    look->OpponentAsteroid = Picture("RockOpponent");
    look->PlayerNegativeAsteroid = Picture("RockPlayerNegative");
    look->OpponentNegativeAsteroid = Picture("RockOpponentNegative");
    look->PositiveToken = Picture("TokenPositive");
    look->NegativeToken = Picture("TokenNegative");
    look->FuelToken = Picture("Fuel");
    look->PositiveTokenFontColor = GameSceneArt::GOLD;
    look->NegativeTokenFontColor = Color(1, 0.4f, 0.4f);
    // One object for the whole field, so the pictures are looked up once here and not again for
    // each rock in the pool.
    field->sharedLook = look;
    return root;
}

// Uses the same row formula as Field, so marker i stands beside the rocks of row i and marker 0 at
// the ship's own place. All markers share one mover and therefore appear together.
GameObject* Markers(GameObject* parent) {
    auto* root = GameSceneArt::Rect(parent, "CenterBoosts", kCentre, kCentre, {0, 0}, {0, 0});
    auto* boosts = root->AddComponent<CenterBoosts>();
    auto* mover = GameSceneArt::Stretch(root, "AnimMover");
    mover->GetTransform().SetLocalScale({0, 0, 1});
    boosts->myAnimCtrller = Animate(mover);
    for (int i = 0; i < AsteroidGameArt::ROWS; ++i) {
        auto* marker = GameSceneArt::Rect(mover, "Row" + std::to_string(i), kCentre, kCentre,
                                          {0, kBottomRowY + kRowStep * static_cast<float>(i)}, {64, 64});
        // Added in row order, so an index into boostImages is also the row number and the printed
        // label.
        boosts->boostImages.push_back(GameSceneArt::Fill(marker, Color(0.25f, 0.3f, 0.55f, 0.85f)));
        GameSceneArt::Label(GameSceneArt::Stretch(marker, "Label"), 40, GameSceneArt::TEXT,
                            std::to_string(i));
    }
    return root;
}

// Centred on row 2, at y = -90, so with its height of 720 the line reaches from -450 to 270.
GameObject* Divider(GameObject* parent) {
    auto* root = GameSceneArt::Rect(parent, "CenterDivider", kCentre, kCentre,
                                    {0, kBottomRowY + 2 * kRowStep}, {8, 720});
    auto* mover = GameSceneArt::Stretch(root, "AnimMover");
    mover->GetTransform().SetLocalScale({0, 0, 1});
    auto* behaviours = root->AddComponent<SimpleAnimationBehaviors>();
    behaviours->myAnimCtrler = Animate(mover);
    // Dots 20 high are set every 40 units from the bottom, at 20, 60 and so on up to 700. 18 * 40
    // is exactly the root's height of 720, so a new height needs a new count.
    for (int i = 0; i < 18; ++i)
        GameSceneArt::Fill(
            GameSceneArt::Rect(mover, "Dot", {0.5f, 0}, {0.5f, 0}, {0, 20.0f + 40.0f * i}, {8, 20}),
            Color(1, 1, 1, 0.6f));
    return root;
}

GameObject* Fades(GameObject* parent) {
    auto* root = GameSceneArt::Stretch(parent, "Fades");
    auto* fades = root->AddComponent<BackgroundFades>();
    // The top fade hides the rows above the field's top (where the next
    // asteroids wait before they scroll in); the bottom one backs the panel.
    auto fade = [&](const char* name, Engine::Vector2 anchor, float height, float alpha) {
        // The anchors run from x = 0 to x = 1, so the strip spans the full width and its own width
        // is 0. Its centre lies half its height inside the screen: the top one, 690 high, is at
        // -345 and the bottom one, 360 high, at 180.
        auto* go = GameSceneArt::Rect(root, name, anchor, {anchor.x + 1, anchor.y},
                                      {0, anchor.y > 0 ? -height / 2 : height / 2}, {0, height});
        auto* mover = GameSceneArt::Stretch(go, "AnimMover");
        mover->GetTransform().SetLocalScale({0, 0, 1});
        const Color back = GameSceneArt::BACKGROUND;
        GameSceneArt::Fill(mover, Color(back.r, back.g, back.b, alpha));
        auto* b = go->AddComponent<SimpleAnimationBehaviors>();
        b->myAnimCtrler = Animate(mover);
        return b;
    };
    fades->TopFade = fade("TopFade", {0, 1}, 690, 0.97f);
    fades->BottomFade = fade("BottomFade", {0, 0}, 360, 0.6f);
    return root;
}

GameObject* Ship(GameObject* parent) {
    auto* root = GameSceneArt::Rect(parent, "PlayerShip", kCentre, kCentre, {0, kBottomRowY}, {120, 160});
    auto* ship = root->AddComponent<PlayerShip>();
    // The scan grid sits behind the ship and grows sideways from its centre.
    auto* facing = GameSceneArt::Rect(root, "ScanFacing", kCentre, kCentre, {0, 0}, {0, 0});
    // Created before the ship's mover so that the ship is drawn over it. Its pivot is the middle
    // of its right edge, so a change of width extends it to one side of the facing point.
    auto* grid = GameSceneArt::Rect(facing, "ScanGrid", kCentre, kCentre, {0, 0}, {100, 110}, {1, 0.5f});
    GameSceneArt::Fill(grid, Color(0.3f, 0.95f, 0.6f, 0.35f));
    // The lines lie at heights 14, 41, 68 and 95 inside the grid's 110. They are anchored to both
    // sides of the grid, so they lengthen with it as the scan widens.
    for (int i = 0; i < 4; ++i)
        GameSceneArt::Fill(GameSceneArt::Rect(grid, "Line", {0, 0}, {1, 0}, {0, 14.0f + 27.0f * i}, {0, 4}),
                           Color(0.5f, 1, 0.7f, 0.8f));
    ship->scanGridTrans = grid->GetTransformAs<Engine::RectTransform>();
    ship->scanFacing = &facing->GetTransform();
    // Unlike most movers here, this one keeps its full scale, so the ship is not hidden at the
    // start.
    auto* mover = GameSceneArt::Stretch(root, "AnimMover");
    ship->myAnimCtrler = Animate(mover);
    Show(mover, Picture("Ship"));
    ship->secondsToReturnHome = 0.35f;
    ship->secondsToBringOnScreen = 1;
    ship->secondsToThrust = 0.6f;
    ship->timeToExtendScan = 0.5f;
    ship->radarBlipSFX = "Sounds/TimerHurry";
    ship->blastPopSFX = "Sounds/ButtonPressed";
    ship->fuelRechargeSFX = "Sounds/TokenCollected";
    return root;
}

// Entry v of each list is the picture for boost v, for example Boost2P and Boost2O at index 2. A
// missing picture still adds a null entry, so the later indexes do not shift.
std::shared_ptr<Common::GameButtonSO> BoostLooks() {
    auto looks = std::make_shared<Common::GameButtonSO>();
    looks->PlayerHiddenSelection = Picture("HiddenP");
    looks->OpponentHiddenSelection = Picture("HiddenO");
    for (int v = 0; v < AsteroidGameArt::BUTTONS; ++v) {
        looks->PlayerValues.push_back(Picture("Boost" + std::to_string(v) + "P"));
        looks->OpponentValues.push_back(Picture("Boost" + std::to_string(v) + "O"));
    }
    return looks;
}

GameObject* BoostButton(GameObject* parent) {
    auto* go = GameSceneArt::Rect(parent, "BoostButton", kCentre, kCentre, {0, 0}, {190, 190});
    // The touch target stays still; the look inside it animates.
    Common::GameButton::AddTouchTarget(go);
    auto* button = go->AddComponent<Common::GameButton>();
    auto* mover = GameSceneArt::Stretch(go, "AnimMover");
    mover->GetTransform().SetLocalScale({0, 0, 1});
    button->myAnimController = Animate(mover);
    mover->AddComponent<Engine::CanvasGroup>();  // dims a boost the fuel does not allow
    button->myConfig = BoostLooks();
    // Begins without a picture; myConfig holds the ones to choose from.
    button->icon = Show(mover, nullptr);
    return go;
}

GameObject* FuelCell(GameObject* parent) {
    auto* go = GameSceneArt::Rect(parent, "FuelCell", kCentre, kCentre, {0, 0}, {56, 34});
    auto* cell = go->AddComponent<PlayerPanelFuel>();
    auto* mover = GameSceneArt::Stretch(go, "AnimMover");
    mover->GetTransform().SetLocalScale({0, 0, 1});
    cell->myAnimCtrl = Animate(mover);
    cell->icon = Show(mover, nullptr);
    // Holds both sides' pictures because the same template serves the player's and the opponent's
    // cells.
    auto looks = std::make_shared<AGFuelSO>();
    looks->playerFuelIcon = Picture("CellPlayer");
    looks->opponentFuelIcon = Picture("CellOpponent");
    cell->myConfig = looks;
    return go;
}

// Anchored to the bottom centre of the screen. With its centre at 190 and a height of 360, it
// covers 10 to 370 above the lower edge.
GameObject* Panel(GameObject* parent) {
    auto* root = GameSceneArt::Rect(parent, "PlayerPanel", {0.5f, 0}, {0.5f, 0}, {0, 190}, {1040, 360});
    auto* panel = root->AddComponent<PlayerPanel>();
    auto* mover = GameSceneArt::Stretch(root, "AnimMover");
    mover->GetTransform().SetLocalScale({0, 0, 1});
    panel->myAnimatorController = Animate(mover);
    GameSceneArt::Fill(mover,
                       Color(GameSceneArt::PANEL.r, GameSceneArt::PANEL.g, GameSceneArt::PANEL.b, 0.9f));
    // The layout points stay off the animated backing: a point under a
    // shrunk parent has no usable world position. The pieces go on the
    // backing, in parents at its centre.
    auto point = [&](const char* name, float x, float y) {
        return &GameSceneArt::Rect(root, name, kCentre, kCentre, {x, y}, {0, 0})->GetTransform();
    };
    auto holder = [&](const char* name) {
        return &GameSceneArt::Rect(mover, name, kCentre, kCentre, {0, 0}, {0, 0})->GetTransform();
    };
    panel->playerButtonParent = holder("Buttons");
    panel->playerFuelParent = holder("PlayerFuel");
    panel->opponentFuelParent = holder("OpponentFuel");
    panel->beginButtonPos = point("FirstButton", -210, -40);
    panel->endButtonPos = point("LastButton", 210, -40);
    // The two fuel rows mirror each other: both begin near the panel's outer edge, at -470 and
    // 470, and end nearer the middle, at -230 and 230.
    panel->beginPlayerFuelPos = point("PlayerFuelBegin", -470, 125);
    panel->endPlayerFuelPos = point("PlayerFuelEnd", -230, 125);
    panel->beginOpponetFuelPos = point("OpponentFuelBegin", 470, 125);
    panel->endOpponentFuelPos = point("OpponentFuelEnd", 230, 125);
    panel->buttonTemplate = "Asteroid/BoostButton";
    panel->numberOfButtons = AsteroidGameArt::BUTTONS;
    panel->fuelTemplate = "Asteroid/FuelCell";
    panel->amountOfFuelIcons = AsteroidGameArt::FUEL_CELLS;
    // Both selection icons share this one set, which has the player's and the opponent's pictures.
    auto looks = BoostLooks();
    auto icon = [&](const char* name, float x) {
        // At x = -420 and 150 wide, the player's icon ends at -345. The first boost button, 190
        // wide around -210, begins at -305, which leaves 40 units between them.
        auto* go = GameSceneArt::Rect(mover, name, kCentre, kCentre, {x, -40}, {150, 150});
        auto* selection = go->AddComponent<PlayerPanelIcon>();
        auto* look = GameSceneArt::Stretch(go, "AnimMover");
        // The icon sits under the panel's mover as well, so it shows only when both the panel and
        // this inner mover have been scaled up.
        look->GetTransform().SetLocalScale({0, 0, 1});
        selection->myAnimController = Animate(look);
        selection->icon = Show(look, nullptr);
        selection->myConfig = looks;
        return selection;
    };
    panel->playerSelectedButton = icon("PlayerSelection", -420);
    panel->opponentSelectedButton = icon("OpponentSelection", 420);
    return root;
}

// Just a picture, with no animator or game component of its own.
GameObject* Token(GameObject* parent) {
    auto* go = GameSceneArt::Rect(parent, "Token", kCentre, kCentre, {0, 0}, {64, 64});
    Show(go, Picture("TokenPositive"));
    return go;
}

GameObject* Spawner(GameObject* parent) {
    auto* root = GameSceneArt::Rect(parent, "TokenSpawner", kCentre, kCentre, {0, 0}, {0, 0});
    // An undrawn area of 260 by 200 around the spawner's centre, handed over only as a rectangle.
    auto* area = GameSceneArt::Rect(root, "SpawnArea", kCentre, kCentre, {0, 0}, {260, 200});
    auto* spawner = root->AddComponent<Common::TokenSpawner>();
    spawner->spawnRect = area->GetTransformAs<Engine::RectTransform>();
    spawner->particleTemplate = "Asteroid/Token";
    spawner->numberOfParticles = AsteroidGameArt::TOKENS;
    spawner->timeForSpread = 0.5f;
    spawner->timeForMovetoHud = 0.6f;
    return root;
}

}  // namespace

// Enters the shared scene art first, then this game's builders. The keys "Asteroid/Asteroid",
// "Asteroid/BoostButton", "Asteroid/FuelCell" and "Asteroid/Token" are also written as strings in
// Field, Panel and Spawner, so a renamed key must change in both places.
void AsteroidGameArt::Register() {
    Common::GameSceneArt::Register();
    // Wrapped in a lambda because Banner needs a name and a side, while a template builder
    // receives only the parent.
    Engine::Templates::Register("Asteroid/CentralTextLeft",
                                [](GameObject* p) { return Banner(p, "CentralTextLeft", -270); });
    Engine::Templates::Register("Asteroid/CentralTextRight",
                                [](GameObject* p) { return Banner(p, "CentralTextRight", 270); });
    Engine::Templates::Register("Asteroid/AsteroidManager", Field);
    Engine::Templates::Register("Asteroid/Asteroid", OneAsteroid);
    Engine::Templates::Register("Asteroid/CenterBoosts", Markers);
    Engine::Templates::Register("Asteroid/CenterDivider", Divider);
    Engine::Templates::Register("Asteroid/Fades", Fades);
    Engine::Templates::Register("Asteroid/PlayerShip", Ship);
    Engine::Templates::Register("Asteroid/PlayerPanel", Panel);
    Engine::Templates::Register("Asteroid/BoostButton", BoostButton);
    Engine::Templates::Register("Asteroid/FuelCell", FuelCell);
    Engine::Templates::Register("Asteroid/TokenSpawner", Spawner);
    Engine::Templates::Register("Asteroid/Token", Token);
    // A second, separate set of names, for component types instead of object trees. Pieces made
    // from templates by another component, such as Asteroid, are not entered here.
    Common::GameComponentTypes::Register<AsteroidManager>("AsteroidManager");
    Common::GameComponentTypes::Register<CenterBoosts>("CenterBoosts");
    Common::GameComponentTypes::Register<PlayerShip>("PlayerShip");
    Common::GameComponentTypes::Register<PlayerPanel>("PlayerPanel");
    Common::GameComponentTypes::Register<BackgroundFades>("BackgroundFades");
    Common::GameComponentTypes::Register<SimpleAnimationBehaviors>("SimpleAnimationBehaviors");
    Common::GameComponentTypes::Register<Common::CentralText>("CentralText");
    Common::GameComponentTypes::Register<Common::TokenSpawner>("TokenSpawner");
}

}  // namespace Quorvel::Games::AsteroidGame
