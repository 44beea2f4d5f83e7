#pragma once
// RevealerRing: the game-selection ring. Init builds a circle of option icons
// (one per unlocked game, padded with locked placeholders up to
// minimumOptionCount) and a counter text; RevealSelection sweeps a selection
// ring several whole turns and slows onto the chosen option, cross-fading
// the centre picture from option to option and highlighting each icon the
// sweep enters, then plays a final burst and calls onComplete once.
// A reveal started while one runs cuts that one short: the running one's
// onComplete is called at once (once), the new one's after its own burst.
//
// Init keeps its own copy of the caller's pictures: the placeholders are
// appended to that copy, never to the caller's list.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "src/Shared/Sequencing/Future.h"

namespace Quorvel::Common::Components {

struct RingColor {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const RingColor&) const = default;
};

class RevealerRing {
public:
    struct Icon {
        RingColor color;
        float scale = 1;
    };

    RevealerRing();
    ~RevealerRing();
    RevealerRing(const RevealerRing&) = delete;
    RevealerRing& operator=(const RevealerRing&) = delete;

    // ---- designer data
    std::string optionLabel = "GAMES";
    std::string lockedOptionSprite = "locked";
    float spinDuration = 2;
    float highlightDuration = 0.3f;
    float SelectionThreshold = 0.75f;
    // Shapes the sweep; must map 0 to 0 and 1 to 1.
    std::function<float(float)> resolutionCurve = [](float q) { return 1 - (1 - q) * (1 - q) * (1 - q); };
    int minPossibleLoops = 1;
    int maxPossibleLoops = 5;
    int minimumOptionCount = 6;
    RingColor unlockedColor{0, 93, 255, 255};
    RingColor lockedColor{0, 0, 0, 20};
    RingColor highlightColor{255, 255, 255, 255};
    // Draws the extra turns from [lo, hi); random by default.
    std::function<int(int lo, int hi)> DrawLoops;
    // One-shots of the sound manager (so they follow the player's mute): a
    // bip as each icon's highlight starts, and the final burst's sound.
    std::optional<std::string> bipSFX = std::string("Sounds/RevealBip");
    std::optional<std::string> finalSelectionSFX = std::string("Sounds/RevealFinal");
    // Told as each of those sounds is played.
    std::function<void()> PlayBip;
    std::function<void()> PlayFinal;
    // Raised when the final selection starts (the sweep has ended, or at once
    // in the immediate form); the burst shows from here.
    Engine::Event<> OnFinalSelection;

    static constexpr RingColor VISIBLE{255, 255, 255, 255};
    static constexpr RingColor INVISIBLE{255, 255, 255, 0};

    void Init(const std::vector<std::string>& options);
    void RevealSelection(int index, std::function<void()> onComplete, bool immediate);

    bool IsRevealing() const { return isRevealing_; }
    const std::vector<std::string>& Options() const { return options_; }
    const std::vector<Icon>& Icons() const { return icons_; }
    const std::string& UnlockedText() const { return unlockedText_; }
    // The picture in the centre, its colour and scale.
    const std::string& Selected() const { return options_[selectedIndex_]; }
    RingColor SelectedColor() const { return centreColor_; }
    float SelectedScale() const { return centreScale_; }
    float SelectionRingAngle() const { return ringAngle_; }
    int Loops() const { return loops_; }
    int RunningHighlights() const { return static_cast<int>(pickerTweens_.size()); }

    // The sweep step for linear progress q (public for the owner's own drive).
    void OnPickUpdate(float q);

private:
    float Padding() const { return icons_.empty() ? 0 : 360.0f / static_cast<float>(icons_.size()); }
    void Highlight(int key);
    void ShowFinalSelection();
    // Stops the running reveal's tweens and puts the icons back at rest.
    void StopRunningReveal();

    std::vector<std::string> options_;
    std::vector<Icon> icons_;
    std::vector<Icon> restIcons_;
    std::string unlockedText_;
    std::function<void()> onComplete_;
    bool isRevealing_ = false;
    // Counts reveals, so a callback of one that was cut short does nothing.
    int revealId_ = 0;
    float restingAngle_ = 0;
    int loops_ = 1;
    int currentIndex_ = 0;
    int selectedIndex_ = 0;
    int numUnlocked_ = 0;
    RingColor centreColor_ = VISIBLE;
    float centreScale_ = 1;
    float ringAngle_ = 0;
    std::map<int, Sequencing::FutureRef<>> pickerTweens_;
    std::vector<Sequencing::FutureRef<>> running_;
};

}  // namespace Quorvel::Common::Components
