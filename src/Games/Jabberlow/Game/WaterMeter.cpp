/*
 * Draws a water level as the height of a rectangle and sweeps a marker up and down over it until
 * the player's choice is stopped. Init measures the full meter, and later heights are shares of
 * those measurements. BeginWaterFluctuation starts the sweep, Update advances it and
 * StopWaterFluctuation freezes the level that GetCurrentWaterSelection reports. The animated steps
 * return futures and bring the stored water in line when they finish, while Reconnect sets the end
 * state directly. The marker's share is taken of the current water, not of the full meter, so a
 * change of water has to come before the selection is placed.
 */
#include "src/Games/Jabberlow/Game/WaterMeter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/scene/GameObject.h"
#include "src/Shared/Sequencing/Tasks.h"

namespace Quorvel::Games::ShootingGallery {

using Quorvel::Common::Sequencing::Tasks;
using Quorvel::Common::Utils::EaseType;

namespace {
template <typename T>
void Show(const Engine::Ref<T>& image, bool on) {
    if (image) image->GetGameObject().SetActive(on);
}
float WorldHeightOf(const Engine::RectTransform& rect) {
    Engine::Vector3 corners[4];  // bottom-left, top-left, top-right, bottom-right
    rect.GetWorldCorners(corners);
    return std::abs(corners[1].y - corners[0].y);
}
}  // namespace

// Run this once, while the level and trim rectangles still have their full authored size: it
// records those sizes as the maximum and then sets the trim to height 0, so a second run would
// record a trim height of 0.
void WaterMeter::Init() {
    optionalChangeSpeed = maxSlowingFactor * maxWaterChangeSpeed;
    ToggleSelection(false);
    if (waterMeterTrim) waterMeterTrim->GetGameObject().SetActive(false);
    if (currentWaterLevelRect) {
        maxMeterHeight = currentWaterLevelRect->SizeDelta().y;
        maxMeterHeightWorld = currentWorldHeight = WorldHeightOf(*currentWaterLevelRect);
        // This is the zero mark for the marker, whose heights are added upwards from it, so the
        // rectangle's position has to be at its bottom edge.
        startMeterLocation = currentWaterLevelRect->Position().y;
    }
    if (waterMeterTrim) maxTrimHeight = waterMeterTrim->SizeDelta().y;
    currentWater = maxWater;
    UpdateWaterLevelVisual();
    waterSelectionLevel = 0;
    selectionPercent = 0;
    UpdatePotentialWaterLevelVisual();
    waterSelectionEnabled = false;
    if (waterTrimImage) {
        fullAlphaTrimColor = waterTrimImage->GetColor();
        noAlphaTrimColor = fullAlphaTrimColor;
        noAlphaTrimColor.a = 0;
    }
    SetTrimHeight(0);
}

void WaterMeter::SetWaterLevel(int newWaterLevel) {
    currentWater = newWaterLevel;
    UpdateWaterLevelVisual();
}

void WaterMeter::SetCurrentSelectionValue(float newWaterSelection) {
    waterSelectionLevel = newWaterSelection;
    selectionPercent = ShareOf(newWaterSelection);
    UpdatePotentialWaterLevelVisual();
}

// Rounds down to whole units, so a marker stopped at 12.9 counts as 12. HighlightSelectedAmount
// floors the same way, which keeps the trim in step with the reported number.
int WaterMeter::GetCurrentWaterSelection() const {
    return static_cast<int>(std::floor(waterSelectionLevel));
}

Engine::Vector3 WaterMeter::GetSelectionArrowPos() const {
    return waterLevelIcon ? waterLevelIcon->GetGameObject().GetTransform().Position() : Engine::Vector3{};
}

void WaterMeter::ToggleSelection(bool isOn) {
    Show(waterLevelIcon, isOn);
    Show(waterLevelBar, isOn);
}

bool WaterMeter::IsSelectionShown() const {
    return waterLevelIcon && waterLevelIcon->GetGameObject().ActiveSelf();
}

void WaterMeter::BeginWaterFluctuation() {
    waterSelectionLevel = 0;
    selectionPercent = 0;
    isIncreasing = true;
    waterSelectionEnabled = true;
    Show(waterLevelIcon, true);
    UpdatePotentialWaterLevelVisual();
}

// The clamp keeps the frozen choice between 0 and the water that is left; the inner max gives the
// clamp a valid range even if the water were negative.
void WaterMeter::StopWaterFluctuation() {
    waterSelectionEnabled = false;
    waterSelectionLevel =
        std::clamp(waterSelectionLevel, 0.0f, static_cast<float>(std::max(0, currentWater)));
}

void WaterMeter::Update() {
    if (waterSelectionEnabled) UpdatePotentialWaterLevel();
}

void WaterMeter::UpdatePotentialWaterLevel() {
    const float speed = CalculateChangeSpeed();
    float level = waterSelectionLevel + static_cast<float>(Engine::Time::DeltaTime()) * speed;
    const float top = static_cast<float>(std::max(0, currentWater));
    // An overshoot is cut back to the end before the direction flips: with 50 water, a step from
    // 49.8 to 50.3 lands on 50 and the next frame goes down. With no water, both ends are 0 and
    // the marker stays at the bottom.
    if (isIncreasing && level >= top) {
        level = top;
        isIncreasing = false;
    } else if (!isIncreasing && level < 0) {
        level = 0;
        isIncreasing = true;
    }
    waterSelectionLevel = level;
    selectionPercent = ShareOf(level);
    UpdatePotentialWaterLevelVisual();
}

// Returns a signed speed that eases off near both ends of the sweep. t is 0 in the middle and
// rises to 1 at either end, and its cube keeps most of the slowing close to the end. With
// percentBeginSlowing 0.2 and the marker at 0.9, t is 0.5 and an eighth of optionalChangeSpeed is
// taken off. maxSlowingFactor has to stay below 1, or the speed reaches 0 at the end and the
// marker stalls there.
float WaterMeter::CalculateChangeSpeed() const {
    const float p = selectionPercent;
    const float b = percentBeginSlowing;
    float t = 0;
    if (b > 0) {
        if (isIncreasing) {
            if (p >= 1 - b)
                t = (p - (1 - b)) / b;
            else if (p <= b)
                t = (b - p) / b;
        } else {
            if (p <= b)
                t = (b - p) / b;
            else if (p >= 1 - b)
                t = (p - (1 - b)) / b;
        }
    }
    return (isIncreasing ? 1.0f : -1.0f) * (maxWaterChangeSpeed - t * t * t * optionalChangeSpeed);
}

void WaterMeter::UpdateWaterLevelVisual() {
    const float share = static_cast<float>(currentWater) / Scale();
    if (currentWaterLevelRect) {
        auto size = currentWaterLevelRect->SizeDelta();
        currentWaterLevelRect->SetSizeDelta({size.x, share * maxMeterHeight});
    }
    // Kept beside the rectangle's size because the marker is placed in world units while SizeDelta
    // is local.
    currentWorldHeight = share * maxMeterHeightWorld;
}

void WaterMeter::UpdatePotentialWaterLevelVisual() {
    PlaceMarker(startMeterLocation + selectionPercent * currentWorldHeight);
}

void WaterMeter::PlaceMarker(float worldHeight) {
    for (auto* image : {waterLevelIcon.Get(), waterLevelBar.Get()}) {
        if (!image) continue;
        auto& t = image->GetGameObject().GetTransform();
        auto p = t.Position();
        t.SetPosition({p.x, worldHeight, p.z});
    }
}

void WaterMeter::SetTrimHeight(float height) {
    if (!waterMeterTrim) return;
    auto size = waterMeterTrim->SizeDelta();
    waterMeterTrim->SetSizeDelta({size.x, height});
}

// An empty meter gives 0 instead of dividing by zero, which leaves the marker at the bottom.
float WaterMeter::ShareOf(float level) const {
    return currentWater > 0 ? level / static_cast<float>(currentWater) : 0.0f;
}

WaterMeter::FutureRef<> WaterMeter::HighlightSelectedAmount() {
    std::vector<FutureRef<>> grow;
    if (waterMeterTrim) {
        // The height is fixed at the call, so the sweep has to be stopped first. With a trim of
        // 200, Scale() at 100 and a level of 30.7, the trim grows to 200 * 30 / 100 = 60.
        const float height = maxTrimHeight * std::floor(waterSelectionLevel) / Scale();
        auto tween =
            Tasks::Resize(*waterMeterTrim, {waterMeterTrim->SizeDelta().x, height}, timeToChargeTrim);
        tween->SetEase(EaseType::QuadEaseOut);
        grow.push_back(tween);
    }
    auto group = Tasks::All(std::move(grow));
    Engine::Ref<WaterMeter> self(this);
    group->OnStarted([self] {
        if (!self) return;
        self->UpdatePotentialWaterLevelVisual();
        if (self->waterMeterTrim) self->waterMeterTrim->GetGameObject().SetActive(true);
    });
    return group;
}

WaterMeter::FutureRef<> WaterMeter::RemoveSelectionTrim() {
    if (!waterTrimImage) return Tasks::EmptyTween();
    auto fade = Tasks::ColorTo(*waterTrimImage, noAlphaTrimColor, timeToRemoveTrim);
    Engine::Ref<WaterMeter> self(this);
    // Once faded, the trim is emptied, made opaque again and hidden. Without the colour reset, the
    // next highlight would grow with zero alpha and not be seen.
    fade->Then([self] {
        if (!self) return;
        self->SetTrimHeight(0);
        if (self->waterTrimImage) self->waterTrimImage->SetColor(self->fullAlphaTrimColor);
        if (self->waterMeterTrim) self->waterMeterTrim->GetGameObject().SetActive(false);
    });
    return fade;
}

// With an animator the marker is placed and shown when the pulse starts; without one this happens
// at the call itself, and an empty tween is returned so callers can still chain on it.
WaterMeter::FutureRef<> WaterMeter::ShowSelectionVisual() {
    if (!myAnimController) {
        UpdatePotentialWaterLevelVisual();
        ToggleSelection(true);
        return Tasks::EmptyTween();
    }
    auto pulse = myAnimController->WaitForAnimationComplete(pressed);
    Engine::Ref<WaterMeter> self(this);
    pulse->OnStarted([self] {
        if (!self) return;
        self->UpdatePotentialWaterLevelVisual();
        self->ToggleSelection(true);
    });
    return pulse;
}

WaterMeter::FutureRef<> WaterMeter::ShowEnactHighlight() {
    if (!myAnimController) return Tasks::EmptyTween();
    return myAnimController->WaitForAnimationComplete(preenact);
}

// targetValue is the water left afterwards, not the amount shot. Going from 80 to 50 after
// choosing 30, the level sinks to 50 while the marker drops from 30 to the bottom.
WaterMeter::FutureRef<> WaterMeter::UseWater(int targetValue, float timeToSpray) {
    std::vector<FutureRef<>> tweens;
    if (currentWaterLevelRect)
        tweens.push_back(Tasks::Resize(*currentWaterLevelRect,
                                       {currentWaterLevelRect->SizeDelta().x,
                                        maxMeterHeight * static_cast<float>(targetValue) / Scale()},
                                       timeToSpray));
    for (auto* image : {waterLevelIcon.Get(), waterLevelBar.Get()}) {
        if (!image) continue;
        auto& t = image->GetGameObject().GetTransform();
        const auto p = t.Position();
        tweens.push_back(Tasks::MoveTo(t, {p.x, startMeterLocation, p.z}, timeToSpray));
    }
    auto group = Tasks::All(std::move(tweens));
    Engine::Ref<WaterMeter> self(this);
    group->OnStarted([self] {
        if (self) self->ToggleSelection(true);
    });
    // The tween only resizes the rectangle; currentWater and currentWorldHeight keep their old
    // values until SetWaterLevel runs here.
    group->Then([self, targetValue] {
        if (!self) return;
        self->ToggleSelection(false);
        self->SetWaterLevel(targetValue);
    });
    return group;
}

// Unlike in UseWater, the marker rides on the water's surface: it is put there at the call, then
// moves with the level. From 40 to 65 with Scale() at 100, it goes from 0.40 to 0.65 of the full
// world height.
WaterMeter::FutureRef<> WaterMeter::ShowWaterMeterMovement(int targetValue, float timeToMove) {
    PlaceMarker(startMeterLocation + static_cast<float>(currentWater) / Scale() * maxMeterHeightWorld);
    const float to = startMeterLocation + static_cast<float>(targetValue) / Scale() * maxMeterHeightWorld;
    std::vector<FutureRef<>> tweens;
    if (currentWaterLevelRect)
        tweens.push_back(Tasks::Resize(*currentWaterLevelRect,
                                       {currentWaterLevelRect->SizeDelta().x,
                                        maxMeterHeight * static_cast<float>(targetValue) / Scale()},
                                       timeToMove));
    for (auto* image : {waterLevelIcon.Get(), waterLevelBar.Get()}) {
        if (!image) continue;
        auto& t = image->GetGameObject().GetTransform();
        const auto p = t.Position();
        tweens.push_back(Tasks::MoveTo(t, {p.x, to, p.z}, timeToMove));
    }
    auto group = Tasks::All(std::move(tweens));
    Engine::Ref<WaterMeter> self(this);
    group->OnStarted([self] {
        if (self) self->ToggleSelection(true);
    });
    group->Then([self, targetValue] {
        if (!self) return;
        self->ToggleSelection(false);
        self->SetWaterLevel(targetValue);
    });
    return group;
}

// Jumps to a given state without tweens. A maximum of 0 or less keeps the present one, and a
// negative selection means none was made, while 0 is a real choice and is shown.
void WaterMeter::Reconnect(int maxWaterLevel, int currentWaterLevel, int currentSelection) {
    StopWaterFluctuation();
    if (maxWaterLevel > 0) maxWater = maxWaterLevel;
    // The water and its world height are set before the selection, since both the marker's share
    // and its position are worked out from them.
    currentWater = currentWaterLevel;
    UpdateWaterLevelVisual();
    SetTrimHeight(0);
    // Undoes a trim fade that was cut off partway, so the next highlight starts empty and opaque.
    if (waterTrimImage) waterTrimImage->SetColor(fullAlphaTrimColor);
    if (waterMeterTrim) waterMeterTrim->GetGameObject().SetActive(false);
    if (currentSelection >= 0) {
        SetCurrentSelectionValue(currentSelection);
        ToggleSelection(true);
    } else {
        SetCurrentSelectionValue(0);
        ToggleSelection(false);
    }
    if (myAnimController) myAnimController->Reconnect();
}

}  // namespace Quorvel::Games::ShootingGallery
