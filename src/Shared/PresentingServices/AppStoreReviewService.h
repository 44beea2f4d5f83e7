#pragma once
// AppStoreReviewService: after a streak of won matches worth enough, asks the
// player once per installation whether they enjoy the app, and on "YES"
// opens the store's review flow. The streak and the "asked" mark are
// preferences ("AppStoreWinStreak", "ReviewPromptHasAppeared"); the
// thresholds come from the server's app data at each use (3 wins and a value
// of 16 when the server sends none). The game summary calls Process once per
// finished match and does not wait for it.

#include <memory>

#include "engine/core/Task.h"
#include "src/Shared/Navigation/GameExitTransitionData.h"
#include "src/Shared/Services/Implementations/AppStoreReviewWrapper.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Common::Services {

class AppStoreReviewService {
public:
    static constexpr const char* winStreakKey = "AppStoreWinStreak";
    static constexpr const char* hasAppearedKey = "ReviewPromptHasAppeared";
    static constexpr const char* RATE_US_HERO = "Rate-Us";
    static constexpr int DEFAULT_MIN_WIN_STREAK = 3;
    static constexpr long long DEFAULT_MIN_GAME_VALUE = 16;

    explicit AppStoreReviewService(std::shared_ptr<Platform::IReviewSdk> reviews);
    virtual ~AppStoreReviewService() = default;

    void Process(Games::Common::GameExitTransitionData data);
    Engine::Task<void> ProcessAsync(Games::Common::GameExitTransitionData data);
    // The dialog; yields the chosen button (0 "YES", 1 "NOT REALLY").
    virtual Engine::Task<int> ShowAppStoreReviewPrompt();

    int MinWinStreak() const;
    long long MinGameValue() const;
    int WinStreak() const;
    void SetWinStreak(int value);
    bool HasAppeared() const;
    void SetHasAppeared(int value);

    AppStoreReviewWrapper& Wrapper() { return wrapper; }

private:
    AppStoreReviewWrapper wrapper;
    Utils::Logger logger = Utils::Logger::GetLogger<AppStoreReviewService>();
};

}  // namespace Quorvel::Common::Services
