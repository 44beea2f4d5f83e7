/*
 * Runs the panel's two prize spins and reports how they end to the listeners given to Init. A
 * press of the default button leads to a coroutine that either raises an alert and starts a
 * countdown to a user refresh, or opens the award screen and judges the outcome by the last user's
 * account. The boost button's event ends in the same SetStatus. A listener or a closed screen can
 * take the panel away during a spin, so the code that needs the panel after a wait holds a Ref and
 * tests it first.
 */
#include "src/Shell/Tower/ZeroBalancePanel.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Buttons/GradientButton.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/Requests/GetUserRequest.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/BottomBarService.h"
#include "src/Shared/Services/IAdService.h"
#include "src/Shared/Services/IAssetService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"
#include "src/Shared/Views/Screens/ScreenManager.h"
#include "src/Shell/Goals/AwardTokensScreen.h"
#include "src/Shell/Goals/GoalsLayout.h"
#include "src/Shell/Tower/TowerBoostButton.h"
#include "src/Shell/Tower/TowerFormat.h"

namespace Quorvel::Shell::Tower {

using Common::StateData;
using Common::Sequencing::Tasks;
using Common::Services::ServiceLocator;

namespace {

// The caption with the list's largest award; no amount for an empty list.
std::string Caption(const Quorvel::List<std::int64_t>& awards) {
    // The empty case must leave here: max_element would return end(), which may not be
    // dereferenced.
    if (awards.Count() == 0) {
        std::string text = ZeroBalancePanel::CAPTION;
        // "BOOST BALANCE UP TO {0}" becomes "BOOST BALANCE". Should CAPTION lose the words " UP
        // TO", find gives npos and the raw "{0}" would be shown.
        return text.substr(0, text.find(" UP TO"));
    }
    const std::int64_t largest = *std::max_element(awards.begin(), awards.end());
    return fmt::format(fmt::runtime(ZeroBalancePanel::CAPTION), TowerFormat::Formatted(largest));
}

}  // namespace

// The ad load is spawned, not awaited, so the panel does not wait for it.
void ZeroBalancePanel::Awake() {
    if (auto ads = ServiceLocator::Get<Common::Services::IAdService>())
        Engine::Spawn(
            TowerFormat::Discard(ads->LoadInterstitialInBackground(Common::Services::AdSlots::NewPenny)));
}

void ZeroBalancePanel::Start() {
    if (startCaption) startCaption->SetText(Caption(StateData::AppData.BasicSpinAwards));
    if (boosterCaption) boosterCaption->SetText(Caption(StateData::AppData.MegaSpinAwards));
    if (boosterButton) boosterButton->CountFormat = "{0} LEFT";
    // The handlers capture a bare this, so their subscriptions are members that OnDestroy resets.
    if (defaultOptionButton) defaultClick = defaultOptionButton->OnClick().Add([this] { OnDefaultClick(); });
    if (boosterButton)
        boostStatus = boosterButton->OnRequestStatusChange.Add(
            [this](TowerBoostButton::RequestStatus s) { OnBoostAttemptStatusChanged(static_cast<int>(s)); });
    loadedAssets.clear();
}

void ZeroBalancePanel::OnDestroy() {
    defaultClick.Reset();
    boostStatus.Reset();
    onStatusUpdated.clear();
    // Ends a pending countdown, so no user refresh starts on behalf of a destroyed panel.
    Engine::Timing::KillCoroutine(countdownHandle);
    if (auto assets = ServiceLocator::Get<Common::Services::IAssetService>())
        for (const auto& key : loadedAssets) assets->UnloadTemplate(key);
    loadedAssets.clear();
}

void ZeroBalancePanel::Init(Engine::Transform*, std::vector<std::function<void(Status)>> listeners) {
    // Empty functions are dropped here, which is why SetStatus can call every entry untested. The
    // rest are appended: a second Init adds to the first one's listeners.
    for (auto& l : listeners)
        if (l) onStatusUpdated.push_back(std::move(l));
    AnimateElements(true);
}

// One tween serves both directions, and the outro plays it reversed with its own ease. The scale
// is from + (1 - from) * t: with the default 0.75, a t of 0.5 gives 0.875 and a t of 1 gives full
// size.
void ZeroBalancePanel::AnimateElements(bool isIntro) {
    if (canvasGroup) canvasGroup->SetAlpha(0);
    const float from = transitionStartScale;
    GetGameObject().GetTransform().SetLocalScale({from, from, 1});
    Engine::Ref<ZeroBalancePanel> self(this);
    auto tween = Tasks::Tween(self, introDuration, [from](Engine::Ref<ZeroBalancePanel>& p, float t) {
        if (p->canvasGroup) p->canvasGroup->SetAlpha(t);
        const float s = from + (1 - from) * t;
        p->GetGameObject().GetTransform().SetLocalScale({s, s, s});
    });
    tween->SetEase(isIntro ? introEase : outroEase);
    if (!isIntro) tween->Reverse();
}

void ZeroBalancePanel::SetStatus(Status newStatus) {
    // Stored before the calls, so a listener that asks CurrentStatus gets the new value.
    currentStatus = newStatus;
    // A listener may destroy this panel: go over a copy.
    auto listeners = onStatusUpdated;
    for (auto& l : listeners) l(newStatus);
}

void ZeroBalancePanel::SetInputEnabled(bool value) {
    if (!canvasGroup) return;
    canvasGroup->SetInteractable(value);
    canvasGroup->SetBlocksRaycasts(value);
}

void ZeroBalancePanel::OnDefaultClick() {
    if (spinning) return;
    Engine::Spawn(OnDefaultClickAsync(), GetGameObject());
}

Engine::Task<void> ZeroBalancePanel::OnDefaultClickAsync() {
    Engine::Ref<ZeroBalancePanel> self(this);
    const auto& user = StateData::LastUser();
    if (user.SpinsRemaining == 0) {
        // A further press replaces the running countdown instead of adding a second refresh.
        Engine::Timing::KillCoroutine(countdownHandle);
        // A negative delay counts as 0, and dividing by 1000.0 keeps the fraction: 1500 ms wait
        // 1.5 s.
        const double wait = std::max(0, user.MsToPenny) / 1000.0;
        // The lambda captures nothing and takes its values as parameters: those are copied into
        // the coroutine's frame, while captures would die with the temporary lambda at the end of
        // this statement.
        countdownHandle = Engine::Timing::RunCoroutine(
            [](Engine::Ref<ZeroBalancePanel> panel, double seconds) -> Engine::Task<void> {
                co_await Engine::Timing::WaitForSeconds(seconds);
                if (panel) panel->GetUser();
            }(self, wait),
            GetGameObject());
        auto assets = ServiceLocator::Get<Common::Services::IAssetService>();
        auto dialogs = ServiceLocator::Get<Common::Views::DialogManager>();
        if (!dialogs) co_return;
        Engine::GameObject* illustration = nullptr;
        if (assets && Engine::Templates::Has(OUT_OF_TRIES_TEMPLATE)) {
            // Noted by key for OnDestroy to unload; as a set, it keeps one entry however often the
            // alert is shown.
            loadedAssets.insert(OUT_OF_TRIES_TEMPLATE);
            illustration =
                &assets->MakeInstance<Engine::Image>(OUT_OF_TRIES_TEMPLATE, nullptr)->GetGameObject();
        }
        const int answer = co_await dialogs->ShowAlertAsync(OUT_OF_TRIES_TITLE, OUT_OF_TRIES_TEXT,
                                                            illustration, {GO_TO_GOALS, BACK_TO_HOME});
        // Nothing from here on touches the panel, so self needs no test after the alert.
        if (answer == 0)
            if (auto bar = ServiceLocator::Get<Common::Services::BottomBarService>())
                bar->ShowScreen("ArcadeScreen");
        co_return;
    }
    // Raised before the listeners run, so a press that one of them causes is ignored.
    spinning = true;
    SetStatus(Status::Busy);
    if (!self) co_return;
    if (auto screens = ServiceLocator::Get<Common::Views::ScreenManager>())
        co_await screens->ShowAsync<Goals::AwardTokensScreen, Goals::AwardTokensScreen::Type>(
            Goals::AwardTokensScreen::TEMPLATE_KEY, Goals::AwardTokensScreen::Type::Basic);
    if (!self) co_return;
    // Lowered before the report, so a listener may start the next spin at once.
    spinning = false;
    // The user is read anew, since the spin may have changed the account since the press.
    SetStatus(StateData::LastUser().Account != 0 ? Status::Completed : Status::Idle);
}

void ZeroBalancePanel::OnBoostAttemptStatusChanged(int status) {
    SetStatus(status == static_cast<int>(TowerBoostButton::RequestStatus::Completed) ? Status::Completed
                                                                                     : Status::Idle);
}

void ZeroBalancePanel::GetUser() {
    // The logger is passed by value and the panel is not captured, so the request can finish after
    // the panel is gone. Its only result is the new last user; the panel's status stays as it was.
    Engine::Spawn([](Common::Utils::Logger log) -> Engine::Task<void> {
        try {
            auto api = ServiceLocator::Get<Common::Networking::INetworkApi>();
            if (!api) throw std::runtime_error("no network service");
            auto user =
                co_await api->ExecuteRequest(std::make_shared<Common::Networking::Requests::GetUserRequest>(
                    Common::Networking::NWUserProjection::standard));
            StateData::SetLastUser(std::move(user));
        } catch (const Engine::OperationCanceledException&) {
            // Cancellation is passed on unlogged; any other failure is logged and leaves the last
            // user unchanged.
            throw;
        } catch (...) {
            Goals::Layout::LogException(log, Common::Utils::Logger::Level::Error,
                                        "GetUser exception: ", std::current_exception());
        }
    }(logger));
}

}  // namespace Quorvel::Shell::Tower
