/*
 * Keeps a run of won matches in the device's preferences and uses it to decide when to ask for a
 * store review. Process starts ProcessAsync and returns at once. ProcessAsync updates the run
 * first, so the match just finished counts, then tests the run and the match's value, and last
 * shows the dialog and acts on the answer.
 */
#include "src/Shared/PresentingServices/AppStoreReviewService.h"

#include "engine/io/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/IAssetService.h"
#include "src/Shared/Services/IMetricService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"

namespace Quorvel::Common::Services {

AppStoreReviewService::AppStoreReviewService(std::shared_ptr<Platform::IReviewSdk> reviews)
    : wrapper(std::move(reviews)) {}

int AppStoreReviewService::MinWinStreak() const {
    // A value of -1 stands for "not sent" and picks the default; a sent 0 is a real threshold and
    // is used as it stands.
    const int sent = StateData::AppData.AppReviewWinStreak;
    return sent == -1 ? DEFAULT_MIN_WIN_STREAK : sent;
}

long long AppStoreReviewService::MinGameValue() const {
    const long long sent = StateData::AppData.AppReviewMinimumWinnings;
    return sent == -1 ? DEFAULT_MIN_GAME_VALUE : sent;
}

int AppStoreReviewService::WinStreak() const {
    return Engine::Preferences::GetInt(winStreakKey, 0);
}

void AppStoreReviewService::SetWinStreak(int value) {
    Engine::Preferences::SetInt(winStreakKey, value);
}

bool AppStoreReviewService::HasAppeared() const {
    return Engine::Preferences::GetInt(hasAppearedKey, 0) > 0;
}

void AppStoreReviewService::SetHasAppeared(int value) {
    Engine::Preferences::SetInt(hasAppearedKey, value);
}

void AppStoreReviewService::Process(Games::Common::GameExitTransitionData data) {
    Engine::Spawn(ProcessAsync(std::move(data)));
}

Engine::Task<void> AppStoreReviewService::ProcessAsync(Games::Common::GameExitTransitionData data) {
    if (HasAppeared()) co_return;
    if (data.GameStatus.IsWinner) {
        SetWinStreak(WinStreak() + 1);
    } else {
        SetWinStreak(0);
    }
    // The factor 2LL makes an integer product 64 bits wide. With the default threshold of 16, a
    // LevelValue of 8 gives 16 and passes, while 7 gives 14 and stops here.
    if (WinStreak() < MinWinStreak() || 2LL * data.LevelValue < MinGameValue()) co_return;
    // The run is spent before the dialog opens. If the dialog throws, the mark below stays unset
    // and a full new run is needed before the question comes again.
    SetWinStreak(0);
    wrapper.PrepareReview();
    const int answer = co_await ShowAppStoreReviewPrompt();
    // Either answer sets the mark, so a "NOT REALLY" also ends the asking.
    SetHasAppeared(1);
    auto metrics = ServiceLocator::Get<IMetricService>();
    if (answer == 0) {
        if (metrics) metrics->SendLocationMetric("app_review_prompt", "confirm");
        wrapper.StartReview();
    } else if (metrics) {
        metrics->SendLocationMetric("app_review_prompt", "decline");
    }
}

Engine::Task<int> AppStoreReviewService::ShowAppStoreReviewPrompt() {
    auto assets = ServiceLocator::Get<IAssetService>();
    Engine::GameObject* hero = nullptr;
    if (assets) {
        try {
            hero = &assets->MakeInstance<Engine::RectTransform>(RATE_US_HERO, nullptr)->GetGameObject();
        } catch (const std::exception&) {
            hero = nullptr;  // no picture: the question is asked without one
        }
    }
    auto dialogs = ServiceLocator::Get<Views::DialogManager>();
    // Without a dialog manager the answer stays 1, which the caller takes as a decline.
    int answer = 1;
    const std::string title = "Enjoying Quorvel?";
    const std::string body;
    const std::vector<std::string> buttons{"YES", "NOT REALLY"};
    if (dialogs) answer = co_await dialogs->ShowAlertAsync(title, body, hero, buttons);
    if (hero && assets) assets->UnloadTemplate(RATE_US_HERO);
    co_return answer;
}

}  // namespace Quorvel::Common::Services
