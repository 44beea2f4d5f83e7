/*
 * Builds the surroundings a widget needs before the test body runs: a sound manager on in-memory
 * fakes and an empty canvas to serve as parent. A test creates its widget under the canvas, sends
 * it events through the static helpers and then reads which clips reached the tap source. The
 * helpers call the handlers directly, so the outcome does not depend on layout or on what lies
 * under a pointer.
 */
#pragma once
// Fixture of the widget tests: the shared test host set-up (64 frames per
// second on the virtual clock, a captured log), a canvas to build widgets under, a sound manager whose
// one-shot source records the clips it is asked to play, and pointer
// helpers that send one event to a component.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "src/Shared/IAudioSource.h"
#include "src/Shared/IPreferenceStore.h"
#include "src/Shared/SoundManager.h"
#include "support/HostedTest.h"

namespace WidgetsTests {

// Setters store their value and getters return it, but nothing ever plays: IsPlaying stays false
// even after Play. Only one-shots leave a record, in call order and with repeats kept.
class RecordingAudioSource final : public Quorvel::Common::IAudioSource {
public:
    std::vector<std::string> oneShots;
    void SetClip(std::optional<std::string> clipKey) override { clip = std::move(clipKey); }
    const std::optional<std::string>& Clip() const override { return clip; }
    void SetVolume(float v) override { volume = v; }
    float Volume() const override { return volume; }
    void SetPitch(float p) override { pitch = p; }
    float Pitch() const override { return pitch; }
    void SetLoop(bool l) override { loop = l; }
    bool Loop() const override { return loop; }
    void Play() override {}
    void PlayOneShot(const std::string& clipKey) override { oneShots.push_back(clipKey); }
    void Stop() override {}
    bool IsPlaying() const override { return false; }

private:
    std::optional<std::string> clip;
    float volume = 1, pitch = 1;
    bool loop = false;
};

// Stores nothing: after SetInt with 1, GetInt with a default of 0 still returns 0. Each test
// therefore starts from the caller's defaults, whatever an earlier one has set.
class MemoryPreferences final : public Quorvel::Common::IPreferenceStore {
public:
    int GetInt(const std::string&, int defaultValue) const override { return defaultValue; }
    void SetInt(const std::string&, int) override {}
};

inline Engine::TestHostOptions HostOptions() {
    return ::TestSupport::HostOptionsAt64Fps();
}

struct WidgetsTest : ::TestSupport::HostedTest {
    // Shared with the sound manager, so the test can read the clips while the manager plays
    // through the same object.
    std::shared_ptr<RecordingAudioSource> taps = std::make_shared<RecordingAudioSource>();
    Engine::GameObject* canvas = nullptr;

    WidgetsTest() {
        auto* sound = Engine::GameObject::Create("SoundManager");
        // Only the middle source is kept by the fixture. A clip sent to the first or third goes to
        // a separate recorder and does not appear in taps.
        Quorvel::Common::SoundManager::Sources sources{std::make_shared<RecordingAudioSource>(), taps,
                                                       std::make_shared<RecordingAudioSource>()};
        sound->AddComponent<Quorvel::Common::SoundManager>(sources, std::make_shared<MemoryPreferences>());
        canvas = Engine::GameObject::Create<Engine::RectTransform>("Canvas");
        canvas->AddComponent<Engine::Canvas>();
    }
    template <typename H>
    static void Down(H& h) {
        // Each helper makes a new default event, so a Down followed by an Up shares no event data;
        // a link between the two must come from the widget's own state.
        Engine::PointerEventData e;
        h.OnPointerDown(e);
    }
    template <typename H>
    static void Up(H& h) {
        Engine::PointerEventData e;
        h.OnPointerUp(e);
    }
    template <typename H>
    static void Enter(H& h) {
        Engine::PointerEventData e;
        h.OnPointerEnter(e);
    }
    template <typename H>
    static void Exit(H& h) {
        Engine::PointerEventData e;
        h.OnPointerExit(e);
    }
    template <typename H>
    static void Click(H& h) {
        Engine::PointerEventData e;
        // The cast picks the click interface explicitly, so the argument must derive from
        // IPointerClickHandler; the other helpers only need a callable method of the right name.
        static_cast<Engine::IPointerClickHandler&>(h).OnPointerClick(e);
    }
};

}  // namespace WidgetsTests
