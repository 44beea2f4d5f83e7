#pragma once
// WaterMeter: one side's water column, scaled against the match's maximum
// water, with a marker and a bar at the chosen amount and a trim that
// highlights it at the reveal. On the player's side the sweeping marker is
// the input: while the sweep runs the marker moves between 0 and the side's
// water, slowing near both ends, and the whole number at or below it is the
// answer. The column is anchored at its base (pivot at the bottom edge) and
// grows upwards; marker, column and trim share one scale.
//
// With no water the marker stays at the base (the share of an empty supply
// is taken as 0), so the answer is 0.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "src/Shared/Sequencing/AnimationTriggers.h"
#include "src/Shared/Sequencing/Components/SimpleAnimController.h"
#include "src/Shared/Sequencing/Future.h"

namespace Quorvel::Games::ShootingGallery {

class WaterMeter : public Engine::Component {
public:
    template <typename T = Quorvel::Common::Sequencing::Future>
    using FutureRef = Quorvel::Common::Sequencing::FutureRef<T>;
    using AnimationTriggers = Quorvel::Common::AnimationTriggers;

    Engine::Ref<Engine::RectTransform> currentWaterLevelRect;
    Engine::Ref<Engine::RectTransform> waterMeterTrim;
    Engine::Ref<Engine::Image> waterTrimImage;
    // The marker and the bar (any graphic: the marker is a wedge).
    Engine::Ref<Engine::Graphic> waterLevelIcon;
    Engine::Ref<Engine::Graphic> waterLevelBar;
    Engine::Ref<Quorvel::Common::Components::SimpleAnimController> myAnimController;
    AnimationTriggers pressed = AnimationTriggers::Pressed;
    AnimationTriggers preenact = AnimationTriggers::PreEnact;
    int maxWater = 100;
    float maxWaterChangeSpeed = 80;
    float maxSlowingFactor = 0.5f;
    float percentBeginSlowing = 0.05f;
    float timeToChargeTrim = 2;
    float timeToRemoveTrim = 1;
    Engine::Color fullAlphaTrimColor{};
    Engine::Color noAlphaTrimColor{};
    int currentWater = 0;
    float waterSelectionLevel = 0;
    bool isIncreasing = true;
    bool waterSelectionEnabled = false;
    float optionalChangeSpeed = 0;
    float maxMeterHeight = 0;
    float maxMeterHeightWorld = 0;
    float maxTrimHeight = 0;
    float startMeterLocation = 0;
    float currentWorldHeight = 0;
    float selectionPercent = 0;

    void Init();
    void SetWaterLevel(int newWaterLevel);
    void SetMaxWaterLevel(int newMaxWaterLevel) { maxWater = newMaxWaterLevel; }
    int GetCurrentWaterAmount() const { return currentWater; }
    void SetCurrentSelectionValue(int newWaterSelection) {
        SetCurrentSelectionValue(static_cast<float>(newWaterSelection));
    }
    void SetCurrentSelectionValue(float newWaterSelection);
    // The answer: the largest whole number not above the marker's level.
    int GetCurrentWaterSelection() const;
    Engine::Vector3 GetSelectionArrowPos() const;
    void ToggleSelection(bool isOn);
    void BeginWaterFluctuation();
    void StopWaterFluctuation();
    void UpdatePotentialWaterLevel();
    float CalculateChangeSpeed() const;
    void UpdateWaterLevelVisual();
    void UpdatePotentialWaterLevelVisual();
    FutureRef<> HighlightSelectedAmount();
    FutureRef<> RemoveSelectionTrim();
    FutureRef<> ShowSelectionVisual();
    FutureRef<> ShowEnactHighlight();
    FutureRef<> UseWater(int targetValue, float timeToSpray);
    FutureRef<> ShowWaterMeterMovement(int targetValue, float timeToMove);
    void Reconnect(int maxWaterLevel, int currentWaterLevel, int currentSelection);
    bool IsSelectionShown() const;

protected:
    void Update() override;

private:
    // level ÷ currentWater, 0 for an empty supply.
    float ShareOf(float level) const;
    float Scale() const { return maxWater > 0 ? static_cast<float>(maxWater) : 1.0f; }
    void PlaceMarker(float worldHeight);
    void SetTrimHeight(float height);
};

}  // namespace Quorvel::Games::ShootingGallery
