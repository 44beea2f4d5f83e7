/*
 * Forwards whole-number settings to the engine's preferences, and reads give the caller's default
 * to the engine for a missing key.
 */
#pragma once
// The core's preference store on the engine's preferences.

#include "engine/io/Preferences.h"
#include "src/Shared/IPreferenceStore.h"

namespace Quorvel::Common::Components {

class EnginePreferenceStore final : public IPreferenceStore {
public:
    int GetInt(const std::string& key, int defaultValue = 0) const override {
        return Engine::Preferences::GetInt(key, defaultValue);
    }
    void SetInt(const std::string& key, int value) override {
        Engine::Preferences::SetInt(key, value);
        // Saved with each write, so a change does not wait for a later save.
        Engine::Preferences::Save();
    }
};

}  // namespace Quorvel::Common::Components
