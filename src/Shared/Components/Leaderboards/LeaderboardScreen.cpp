/*
 * Links the pill selector to the ranked view and the feed view. OnCreated turns ModeConfigurations
 * into pills and into the viewControllers map, then OnStart subscribes to the views and the
 * selector and sets the first type. From there a choice goes through OnTypeSelected, which finds
 * the view for the type, swaps it in and has it load. Loads report back through OnInputChange,
 * which switches input for the screen and the selector together. Choosing the surge board also
 * starts the push notice question.
 */
#include "src/Shared/Components/Leaderboards/LeaderboardScreen.h"

#include "engine/ui/Canvas.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/IPushNoteService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Views/Bars/BottomBar.h"
#include "src/Shared/Views/Screens/ScreenManager.h"

namespace Quorvel::Common::Components {

using Config = LeaderboardTypeSelector::Config;
using Pill = LeaderboardTypeSelector::PillType;
using Mode = LeaderboardConfig::ModeConfigData;

// Only activity carries FeedViewData; the other modes carry RankedViewData. One Mode has one view
// data, so the four winnings tabs share winningsContainer and its colors, and moving between them
// reloads rows without a new set-up.
std::vector<Mode> LeaderboardScreen::ModeConfigurations() const {
    auto ranked = [](RankedViewSetupType setup, ValueSetDelegate render, std::vector<Engine::Color32> colors,
                     Engine::Ref<Engine::GameObject> container) {
        return RankedViewData{setup, std::move(render), std::move(colors), container};
    };
    using TSE = TextScoreExtensions;
    return {
        Mode(Config(LeaderboardType::activity, Pill::Activity, {"FEED", activityPillTextColor}),
             FeedViewData{activityColors, &TSE::SetTextFromTokens}),
        Mode(Config(LeaderboardType::totalLoyaltyPoints, Pill::LoyaltyPoints,
                    {"GEMS", loyaltyPointsPillTextColor}),
             ranked(RankedViewSetupType::LoyaltyPoints, &TSE::SetTextFromLoyaltyPoints, loyaltyPointsColors,
                    loyaltyPointsContainer)),
        Mode(Config(Pill::Winnings, {"MONEY WON", winningsPillTextColor},
                    {{LeaderboardType::winningsToday, "TODAY"},
                     {LeaderboardType::winningsYesterday, "YESTERDAY"},
                     {LeaderboardType::winningsThisWeek, "THIS WEEK"},
                     {LeaderboardType::winningsLastWeek, "LAST WEEK"}}),
             ranked(RankedViewSetupType::Default, &TSE::SetTextFromTokensDelta, winningsColors,
                    winningsContainer)),
        Mode(Config(LeaderboardType::mostCashedOut, Pill::CashOuts, {"CASHED OUT", mostCashoutPillTextColor}),
             ranked(RankedViewSetupType::Default, &TSE::SetTextFromTokens, mostCashoutColors,
                    mostCashoutContainer)),
        Mode(Config(Pill::Balance, {"BALANCE", balancePillTextColor},
                    {{LeaderboardType::highestBalance, "HIGHEST REACHED"},
                     {LeaderboardType::currentBalance, "CURRENT"}}),
             ranked(RankedViewSetupType::Default, &TSE::SetTextFromTokens, balanceColors, balanceContainer)),
        Mode(Config(LeaderboardType::mostDonated, Pill::Donations, {"DONATED", donorPillTextColor}),
             ranked(RankedViewSetupType::Default, &TSE::SetTextFromTokens, donorColors, donorContainer)),
        Mode(Config(LeaderboardType::surgeScore, Pill::Surge, {"SURGE", surgePillTextColor}),
             ranked(RankedViewSetupType::Surge, &TSE::SetTextFromTokensDelta, surgeColors, surgeContainer)),
    };
}

void LeaderboardScreen::OnCreated() {
    ScreenView<LeaderboardType>::OnCreated();
    pushNoteService = Services::ServiceLocator::Get<Services::IPushNoteService>();
    // viewControllers is filled here and must be ready before OnStart, whose SetState can lead to
    // OnTypeSelected. Without a selector the map stays empty.
    if (typeSelector)
        LeaderboardConfigProcessor::Process(ModeConfigurations(), *typeSelector.Get(),
                                            rankedViewController.Get(), feedViewController.Get(),
                                            viewControllers);
}

void LeaderboardScreen::OnStart() {
    ScreenView<LeaderboardType>::OnStart();
    Engine::Ref<LeaderboardScreen> self(this);
    // The handler keeps its own copy of self, since listen's by-reference captures end with
    // OnStart.
    auto listen = [&](Engine::Event<bool>& onInputChange) {
        subscriptions.push_back(onInputChange.Add([self](bool value) {
            if (!self) return;
            self->SetInputEnabled(value);
            if (self->typeSelector) self->typeSelector->OnInputChanged(value);
        }));
    };
    if (rankedViewController) listen(rankedViewController->OnInputChange);
    if (feedViewController) listen(feedViewController->OnInputChange);
    Engine::Canvas::ForceUpdateCanvases();
    if (State == LeaderboardType::unknown) State = LeaderboardType::activity;
    if (typeSelector) {
        // Subscribed before SetState, or the first choice would pass unheard and no view would
        // load. The input listeners above are in place early for the same reason.
        typeSelected =
            typeSelector->OnTypeSelected.Add([this](LeaderboardType type) { OnTypeSelected(type); });
        typeSelector->SetState(State);
    }
}

void LeaderboardScreen::OnTeardown() {
    // These go before the base teardown: the selector and button handlers hold a bare this, so
    // none may fire once the screen is gone.
    typeSelected.Reset();
    subscriptions.clear();
    pushYes.Reset();
    pushNo.Reset();
    ScreenView<LeaderboardType>::OnTeardown();
}

void LeaderboardScreen::OnTypeSelected(LeaderboardType type) {
    auto it = viewControllers.find(type);
    if (it == viewControllers.end() || !it->second) {
        logger.Error("Unsupported View {0}", static_cast<int>(type));
        return;
    }
    LeaderboardViewBase* view = it->second;
    if (currentViewController && currentViewController.Get() != view) currentViewController->Disable();
    currentViewController = view;
    view->Enable();
    // Without force the view returns early if its Current is still this type, so going back to its
    // last board keeps the rows it has.
    view->SetState(type, false);
    if (type == LeaderboardType::surgeScore) {
        // After a failed load the ranked view's Current is unknown, and it then has no former
        // container to hide; this hides the gems panel even so.
        if (loyaltyPointsContainer) loyaltyPointsContainer->SetActive(false);
        SetupPushNotePrompt();
    } else if (type == LeaderboardType::totalLoyaltyPoints) {
        if (surgeContainer) surgeContainer->SetActive(false);
    }
}

void LeaderboardScreen::SetInputEnabled(bool value) {
    ScreenView<LeaderboardType>::SetInputEnabled(value);
    for (auto& raycaster : raycasters)
        if (raycaster) raycaster->SetEnabled(value);
    // Touched only while this screen holds the bar, so a load that ends late does not switch the
    // bar of another screen.
    if (auto screens = Services::ServiceLocator::Get<Views::ScreenManager>();
        screens && screens->HoldsBottomBar(*this))
        if (auto* bar = dynamic_cast<Views::Bars::BottomBar*>(screens->bottomBar.Get()))
            bar->SetInputEnabled(value, false, false);
}

void LeaderboardScreen::SetupPushNotePrompt() {
    Engine::Spawn(SetupPushNotePromptAsync(), *this);
}

Engine::Task<void> LeaderboardScreen::SetupPushNotePromptAsync() {
    if (StateData::HasOpenedSurgePushNoteWidget || !pushNoteService) co_return;
    Engine::Ref<LeaderboardScreen> self(this);
    const bool appeared = co_await pushNoteService->HasNativePromptAppeared();
    // The wait makes these tests necessary: the screen may be gone, and a second choice of the
    // surge board may have shown the widget meanwhile.
    if (!self || appeared || StateData::HasOpenedSurgePushNoteWidget) co_return;
    if (pushNoteNoButton) pushNo = pushNoteNoButton->OnClick().Add([this] { ClosePushNotePrompt(); });
    if (pushNoteYesButton)
        pushYes = pushNoteYesButton->OnClick().Add([this] { Engine::Spawn(PromptUserForPushNote(), *this); });
    if (pushNoteText) pushNoteText->SetText(PUSH_NOTE_TEXT);
    if (pushNoteWidget) pushNoteWidget->SetActive(true);
    // Set last, so a run that stopped early leaves the question open for the next visit.
    StateData::HasOpenedSurgePushNoteWidget = true;
}

Engine::Task<void> LeaderboardScreen::PromptUserForPushNote() {
    ClosePushNotePrompt();
    if (!pushNoteService) co_return;
    pushNoteService->Init();
    co_await pushNoteService->TryShowNativePrompt();
}

void LeaderboardScreen::ClosePushNotePrompt() {
    if (pushNoteWidget) pushNoteWidget->SetActive(false);
}

}  // namespace Quorvel::Common::Components
