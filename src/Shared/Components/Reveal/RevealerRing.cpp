/*
 * Runs the ring as a small chain of timed steps over shared state. RevealSelection starts one
 * tween, each tick of which goes through OnPickUpdate to turn eased progress into a ring angle, a
 * centre picture and a current sector, with Highlight flashing the sector just entered. The end of
 * the sweep, or the immediate form, leads to ShowFinalSelection, which waits 1.3 s before calling
 * the stored callback. Init must come first, because with no options RevealSelection returns
 * without calling onComplete.
 */
#include "src/Shared/Components/Reveal/RevealerRing.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>

#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/SoundManager.h"

namespace Quorvel::Common::Components {

using Sequencing::Tasks;

namespace {

// The clamp keeps an overshooting t from wrapping a byte. Channels round to nearest, so alpha 0 to
// 255 at t 0.5 gives 128.
RingColor Lerp(RingColor a, RingColor b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    auto c = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(std::lround(x + (static_cast<float>(y) - x) * t));
    };
    return {c(a.r, b.r), c(a.g, b.g), c(a.b, b.b), c(a.a, b.a)};
}

void PlaySound(const std::optional<std::string>& clip) {
    if (auto* sound = SoundManager::Instance.Get()) sound->PlaySingle(clip);
}

}  // namespace

RevealerRing::RevealerRing() {
    minPossibleLoops = std::max(minPossibleLoops, 1);
    maxPossibleLoops = std::max(minPossibleLoops, maxPossibleLoops);
}

RevealerRing::~RevealerRing() {
    // The tweens hold a bare pointer to this ring, so they are cancelled before its members go. A
    // pending onComplete_ is dropped without being called.
    for (auto& [key, t] : pickerTweens_)
        if (t) t->Cancel(false, true);
    for (auto& t : running_)
        if (t) t->Cancel(false, false);
    onComplete_ = nullptr;
}

void RevealerRing::Init(const std::vector<std::string>& options) {
    icons_.clear();
    options_ = options;
    for (std::size_t i = 0; i < options_.size(); ++i) icons_.push_back({unlockedColor, 1});
    // Counted before the padding below: 4 options with a minimum of 6 read "4/6", while 8 options
    // read "8/8".
    numUnlocked_ = static_cast<int>(options_.size());
    unlockedText_ = fmt::format("{0}/{1} {2} UNLOCKED", numUnlocked_,
                                std::max(minimumOptionCount, numUnlocked_), optionLabel);
    for (int i = numUnlocked_; i < minimumOptionCount; ++i) {
        icons_.push_back({lockedColor, 1});
        options_.push_back(lockedOptionSprite);
    }
    restIcons_ = icons_;
    selectedIndex_ = 0;
    isRevealing_ = false;
}

void RevealerRing::StopRunningReveal() {
    for (auto& [key, t] : pickerTweens_)
        if (t) t->Cancel(false, false);
    pickerTweens_.clear();
    for (auto& t : running_)
        if (t) t->Cancel(false, false);
    running_.clear();
    // A cancelled highlight can leave an icon part-way. Highlight takes the current scale as its
    // end value, so without this reset the icons would drift in size.
    icons_ = restIcons_;
    isRevealing_ = false;
}

void RevealerRing::RevealSelection(int index, std::function<void()> onComplete, bool immediate) {
    if (options_.empty()) return;  // nothing to reveal
    // A reveal started while one runs cuts the running one short: its
    // tweens stop, and its own onComplete runs once, now, not after the new
    // reveal's burst.
    std::function<void()> cutShort;
    if (isRevealing_) {
        StopRunningReveal();
        cutShort = std::exchange(onComplete_, nullptr);
    }
    ++revealId_;
    onComplete_ = std::move(onComplete);
    isRevealing_ = true;
    restingAngle_ = Padding() * static_cast<float>(index);
    // The loop limits are public and may have changed since the constructor clamped them, so they
    // are clamped again.
    const int lo = std::max(minPossibleLoops, 1), hi = std::max(lo, maxPossibleLoops);
    if (DrawLoops) {
        loops_ = DrawLoops(lo, hi);
    } else {
        static std::mt19937 engine{std::random_device{}()};
        // hi is exclusive: limits 1 and 5 draw 1 to 4. Equal limits skip the draw, as lo to hi - 1
        // would be an invalid range.
        loops_ = hi > lo ? std::uniform_int_distribution<int>(lo, hi - 1)(engine) : lo;
    }
    currentIndex_ = 0;
    selectedIndex_ = 0;
    if (immediate) {
        selectedIndex_ = std::clamp(index, 0, static_cast<int>(options_.size()) - 1);
        centreColor_ = INVISIBLE;
        centreScale_ = 0;
        running_.push_back(
            Tasks::Tween<RevealerRing*>(this, highlightDuration, [](RevealerRing*& self, float t) {
                self->centreColor_ = Lerp(INVISIBLE, VISIBLE, t);
                self->centreScale_ = std::clamp(t, 0.0f, 1.0f);
            }));
        ShowFinalSelection();
        // Called last, when the new reveal is fully set up, so the old callback may itself start
        // another one.
        if (cutShort) cutShort();
        return;
    }
    auto sweep = Tasks::Tween<RevealerRing*>(this, spinDuration,
                                             [](RevealerRing*& self, float q) { self->OnPickUpdate(q); });
    sweep->Then([this, id = revealId_] {
        if (id == revealId_) ShowFinalSelection();
    });
    running_.push_back(sweep);
    if (cutShort) cutShort();
}

void RevealerRing::OnPickUpdate(float q) {
    const float p = resolutionCurve(q);
    const float end = restingAngle_ + static_cast<float>(loops_) * 360.0f;
    // With 6 icons, index 2 and 3 loops, end is 120 + 1080 = 1200, and the sweep stops at 1200 mod
    // 360 = 120 degrees.
    float angle = std::fmod(end * std::clamp(p, 0.0f, 1.0f), 360.0f);
    if (angle < 0) angle += 360;
    ringAngle_ = -angle;
    const float step = Padding();
    const int count = static_cast<int>(options_.size());
    // c is the progress of the cross-fade, which fills the last part of a sector. With a step of
    // 60 and a threshold of 0.75 it starts at 45 degrees; at 52.5 c is 0.5, v is 0 and the picture
    // is swapped while invisible; at 60 it is fully visible again.
    float c = angle - (step * SelectionThreshold + step * static_cast<float>(currentIndex_));
    if (c < 0) {
        c = 0;
    } else {
        c /= (step - step * SelectionThreshold);
        if (c >= 0.5f) {
            const int next = currentIndex_ + 1 == count ? 0 : currentIndex_ + 1;
            if (selectedIndex_ != next) selectedIndex_ = next;
        }
    }
    const float v = std::fabs(2 * c - 1);
    centreColor_ = Lerp(INVISIBLE, VISIBLE, v);
    centreScale_ = 0.5f + 0.5f * std::clamp(v, 0.0f, 1.0f);
    // The min guards against rounding up to count just below 360 degrees.
    const int key = std::min(static_cast<int>(angle / 360.0f * static_cast<float>(count)), count - 1);
    if (key != currentIndex_) {
        currentIndex_ = key;
        Highlight(key);
    }
}

void RevealerRing::Highlight(int key) {
    // An icon entered again while still fading restarts its tween, since a new one would take the
    // enlarged scale as its resting size.
    if (auto it = pickerTweens_.find(key); it != pickerTweens_.end() && it->second) {
        static_cast<Sequencing::TweenTask<>*>(it->second.Get())->Restart();
        return;
    }
    const Icon start{highlightColor, icons_[key].scale * 1.5f};
    const Icon end = icons_[key];
    auto tween =
        Tasks::Tween<RevealerRing*>(this, highlightDuration, [key, start, end](RevealerRing*& self, float t) {
            const float k = std::clamp(t, 0.0f, 1.0f);
            self->icons_[key].scale = start.scale + (end.scale - start.scale) * k;
            self->icons_[key].color = Lerp(start.color, end.color, t);
        });
    PlaySound(bipSFX);
    if (PlayBip) PlayBip();
    tween->Then([this, key] { pickerTweens_.erase(key); });
    pickerTweens_[key] = tween;
}

void RevealerRing::ShowFinalSelection() {
    PlaySound(finalSelectionSFX);
    if (PlayFinal) PlayFinal();
    OnFinalSelection.Invoke();
    running_.push_back(Tasks::Wait(1.3f)->Then([this, id = revealId_] {
        if (id != revealId_) return;  // a later reveal took over
        // State is cleared before the callback, so a reveal started from it is not taken for one
        // that cuts this one short.
        isRevealing_ = false;
        running_.clear();
        if (auto done = std::exchange(onComplete_, nullptr)) done();
    }));
}

}  // namespace Quorvel::Common::Components
