#pragma once
// The power-play stake range controls: a label between a down and an up
// button, for the lowest (LowestMatchmakingLevelButtons) or the highest
// (HighestMatchmakingLevelButtons) stake level the player is matched at.
// Each press saves the new level in the user profile on the server at once
// and stores the returned record, so every view sees the new range.
//
// The level lives in the stored user record only. A save in flight disables
// both buttons; while it lasts no other save starts, neither from a press
// nor from the control's own reaction to a stored record (which is raised by
// its own save too); a lower play limit that arrives during a save pulls the
// lowest level down once that save has ended. A failed save is logged, the label shows the stored
// level again, the buttons are enabled by their limits, and OnSaveFailed
// tells the player.
//
// Levels n >= 1 name entry n - 1 of StateData::FlattendLevelData(); the
// label shows that entry's stake. A level outside the table shows no stake.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "src/Shared/Components/StepButton.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Common::Networking {
class INetworkApi;
}

namespace Quorvel::Common::Components {

class BaseMatchmakingButtons {
public:
    // Either button may be absent (null). The buttons outlive the control.
    BaseMatchmakingButtons(StepButton* upButton, StepButton* downButton,
                           std::shared_ptr<Networking::INetworkApi> networkApi);
    virtual ~BaseMatchmakingButtons();
    BaseMatchmakingButtons(const BaseMatchmakingButtons&) = delete;
    BaseMatchmakingButtons& operator=(const BaseMatchmakingButtons&) = delete;

    static constexpr const char* SAVE_FAILED_TEXT = "Your stake level could not be saved. Please try again.";

    float disabledAlpha = 0.3f;
    std::uint8_t disabledAlphaByte = 20;
    // Raised with a text for the player when a save failed.
    Engine::Event<const std::string&> OnSaveFailed;

    virtual int HighestLevel() const;
    virtual int LowestLevel() const { return 0; }
    virtual int CurrentLevel() const;

    // The set-up when the control first becomes active.
    virtual void OnStart();
    virtual void OnLastUserChange(const Networking::NWUser& oldUser, const Networking::NWUser& newUser);
    virtual Engine::Task<void> ClickUpLevel();
    virtual Engine::Task<void> ClickDownLevel();
    // Saves `newLevel`, unless a save is already in flight.
    Engine::Task<void> CallUpdateUserMatchmakingLevel(int newLevel);

    const std::string& Text() const { return text_; }
    float TextAlpha() const { return textAlpha_; }
    bool SaveInFlight() const { return saving_; }

protected:
    virtual void SetLevelText(int level) = 0;
    virtual Networking::NWUser SetUserMatchmakingLevel(Networking::NWUser user, int level) const = 0;
    // After the save ended, either way: the label and the buttons by their limits.
    virtual void AfterSave() = 0;

    void DisableButton(StepButton* button);
    void EnableButton(StepButton* button);
    void ApplyTextAlpha(const Networking::NWUser& user);
    void SetStakeText(int level);
    void SetText(std::string text) { text_ = std::move(text); }

    StepButton* UpButton;
    StepButton* DownButton;
    std::weak_ptr<bool> Alive() const { return alive_; }
    Utils::Logger logger{std::string("BaseMatchmakingButtons")};

private:
    std::shared_ptr<Networking::INetworkApi> networkApi_;
    Engine::Subscription upClick_, downClick_, userChange_;
    std::string text_;
    float textAlpha_ = 1;
    bool saving_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class LowestMatchmakingLevelButtons final : public BaseMatchmakingButtons {
public:
    using BaseMatchmakingButtons::BaseMatchmakingButtons;
    static constexpr const char* NO_MIN_TEXT = "NO MIN";

    int HighestLevel() const override;
    void OnLastUserChange(const Networking::NWUser& oldUser, const Networking::NWUser& newUser) override;
    void SetButtonsEnabled(const Networking::NWUser& user);

protected:
    void SetLevelText(int level) override;
    Networking::NWUser SetUserMatchmakingLevel(Networking::NWUser user, int level) const override;
    void AfterSave() override;

private:
    Engine::Task<void> PullDownTo(int level);
    // A lower play limit arrived while a save was in flight.
    bool pullDownPending_ = false;
};

class HighestMatchmakingLevelButtons final : public BaseMatchmakingButtons {
public:
    using BaseMatchmakingButtons::BaseMatchmakingButtons;

    int HighestLevel() const override;
    int LowestLevel() const override;
    int CurrentLevel() const override;
    void OnStart() override;
    void OnLastUserChange(const Networking::NWUser& oldUser, const Networking::NWUser& newUser) override;
    Engine::Task<void> ClickUpLevel() override;
    Engine::Task<void> ClickDownLevel() override;
    void SetButtonsEnabled(const Networking::NWUser& user);

protected:
    void SetLevelText(int level) override;
    Networking::NWUser SetUserMatchmakingLevel(Networking::NWUser user, int level) const override;
    void AfterSave() override;
};

}  // namespace Quorvel::Common::Components
