/*
 * Fills the tournament screen's panels from the models handed to them and turns taps into share
 * sheets, alerts, web links or calls back to the screen. A new model goes through ModelUpdated;
 * the button and active-round views pass theirs on to the shared ActionPanelParts::Fill, which can
 * switch the action button back on after ButtonClicked has switched it off. The tap handlers read
 * Model at the moment of the tap, so they are added once and serve the models that follow. The
 * copy delay, the countdowns and the picture loads reach their objects through Engine::Ref, as
 * these may be gone by then.
 */
#include "src/Shared/Components/SpecialEvents/TournamentActionViews.h"

#include "engine/system/Application.h"
#include "engine/ui/RichText.h"
#include "src/Shared/Components/Leaderboards/SpecialEventPanel.h"
#include "src/Shared/Components/SpecialEvents/SpecialEventActions.h"
#include "src/Shared/Networking/Records/NWPublicUserBrief.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/BottomBarService.h"
#include "src/Shared/Services/IAssetService.h"
#include "src/Shared/Services/IPrizeService.h"
#include "src/Shared/Services/IPushNoteService.h"
#include "src/Shared/Services/ITimeService.h"
#include "src/Shared/Services/Implementations/SpecialEventsService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Services/TaskExtensions.h"
#include "src/Shared/Services/TemplateAsset.h"
#include "src/Shared/Services/UITimerCountdown.h"
#include "src/Shared/Utils/Format.h"
#include "src/Shared/Utils/IntegerExtensions.h"
#include "src/Shared/Views/Cells/PvpScreenRoute.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"
#include "src/Shared/Views/Screens/ScreenManager.h"

namespace Quorvel::Common::Components {

namespace {

namespace Net = Networking;
using Services::ServiceLocator;
using State = Services::SpecialEventCardState;

// ShowWaitingOpponentPopup compares the state definition's ActionText with this exact wording, so
// the two have to change together.
constexpr const char* WAITING_OPPONENT = "WAITING ON OPPONENT";
constexpr const char* WAITING_OPPONENT_BODY =
    "You've made all the moves you can make for now. You'll be notified once your opponent makes their next "
    "move. "
    "Each player has up to 18hrs (or 1m in a Real-Time event) to make each move or else they forfeit the "
    "game.";

// Both overloads accept null, so a part that is not wired up is skipped. This one switches the
// component's whole game object, not just the component.
void Show(Engine::Component* c, bool shown) {
    if (c) c->GetGameObject().SetActive(shown);
}
void Show(Engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}
// The time service's clock comes first, so that the Close comparisons use the same clock as the
// countdowns; the engine's own is only the fallback.
Engine::DateTime UtcNow() {
    auto time = ServiceLocator::Get<Services::ITimeService>();
    return time ? time->UTCNow() : Engine::DateTime::UtcNow();
}
Engine::Color32 ToColor32(const std::uint8_t (&c)[4]) {
    return Engine::Color32{c[0], c[1], c[2], c[3]};
}
// Without a text or a time service nothing starts, and the text keeps what it showed before.
// `format` holds the place for the remaining time as {0}.
void Countdown(Engine::Text* text, Engine::DateTime end, const std::string& format,
               Services::TimeFormat timeFormat) {
    auto time = ServiceLocator::Get<Services::ITimeService>();
    if (!text || !time) return;
    // The callback outlives this call, so it holds a Ref and looks the text up on each tick
    // instead of keeping the raw pointer.
    Engine::Ref<Engine::Text> field(text);
    auto config = Services::CreateUICountdown(text->GetGameObject(), end, time);
    config->WithTextFormat(format)
        .WithTimeFormat(timeFormat)
        .WithFormatCallback([field](const std::string&, const std::string& value, bool) {
            if (auto* t = field.Get()) t->SetText(value);
        });
    config->StartCountdown();
}
// Alerts with "OK", and "ENABLE NOTIFICATIONS" while the system prompt has not been seen.
Engine::Task<void> NotificationAlert(std::string title, std::string body) {
    auto dialogs = ServiceLocator::Get<Views::DialogManager>();
    auto push = ServiceLocator::Get<Services::IPushNoteService>();
    if (!dialogs) co_return;
    // Without a push service the prompt counts as already seen, which leaves only the "OK" button.
    const bool prompted = push ? co_await push->HasNativePromptAppeared() : true;
    std::vector<std::string> buttons{"OK"};
    if (!prompted) buttons.push_back("ENABLE NOTIFICATIONS");
    const int answer = co_await dialogs->ShowAlertAsync(title, body, buttons);
    // The answer is the button's index: 0 is "OK" and 1 is "ENABLE NOTIFICATIONS", so only the
    // second button leads to the system prompt.
    if (answer > 0 && !prompted && push) co_await push->TryShowNativePrompt();
}

}  // namespace

// The scheme is the text before the first colon and must be lower case. An empty string, or text
// such as "mailto:x", gives another scheme and is refused before the system sees it.
bool OpenWebLink(const std::string& url) {
    const auto scheme = url.substr(0, url.find(':'));
    if (scheme != "http" && scheme != "https") return false;
    return Engine::Application::OpenURL(url);
}

// ---- Shared parts

void ActionPanelParts::Fill(const Net::NWSpecialEvent& event, State state,
                            const Services::TournamentStateDefinition& definition, Engine::DateTime expiry,
                            bool hideInfo, bool knockoutAllowed) {
    const auto& screen = definition.ScreenData;
    // The comparison is strict: an event whose Close is exactly now gets no countdown.
    // `knockoutAllowed` lets the caller rule the line out whatever the state definition says.
    if (screen.ShowKnockoutCountdownTimer && knockoutAllowed && event.Close > UtcNow() && knockoutCountDown) {
        Show(knockoutCountDown.Get(), true);
        Countdown(knockoutCountDown.Get(), event.Close, "Knockout Phase begins in {0}",
                  Services::TimeFormat::Events);
    }
    // The info line has three forms: hidden when there is no format or the caller hides it, a
    // running countdown to `expiry`, or the format shown as plain text.
    if (auto* info = infoText.Get()) {
        if (definition.InfoFormat.empty() || hideInfo) {
            Show(info, false);
        } else if (screen.HasTimer) {
            Show(info, true);
            Countdown(info, expiry, definition.InfoFormat,
                      Services::SpecialEventsService::TimeFormatFor(state));
            info->SetColor(screen.SecondaryTextColor);
        } else {
            // A countdown left on the text by an earlier model would go on writing over the fixed
            // text, so it is removed before that text is set.
            if (auto* countdown = info->GetGameObject().GetComponent<Services::UITimerCountdown>())
                Engine::GameObject::Destroy(countdown);
            Show(info, true);
            info->SetText(definition.InfoFormat);
            info->SetColor(screen.SecondaryTextColor);
        }
    }
    // ActionText serves both cases: it is the button's label when the state has an action, and
    // otherwise a plain line in the button's place. Each branch hides the other's part, since the
    // panel is reused from state to state.
    if (screen.ButtonActive) {
        Show(noActionText.Get(), false);
        if (auto* b = button.Get()) {
            Show(b, true);
            b->SetLabel(definition.ActionText);
            b->SetColors({ToColor32(screen.ButtonColor), Engine::Color32::From(screen.PrimaryTextColor)});
            // Undoes the switch-off of ButtonClicked; without it one tap would leave the button
            // dead for all later models.
            b->SetInteractive(true);
        }
    } else {
        Show(button.Get(), false);
        if (auto* t = noActionText.Get()) {
            // An empty ActionText hides the line altogether.
            Show(t, !definition.ActionText.empty());
            t->SetText(definition.ActionText);
            t->SetColor(screen.PrimaryTextColor);
        }
    }
}

// Switching the button off at once keeps a second tap from starting the same flow again, which
// matters because SpecialEventActions does not guard against two runs at a time.
void ActionPanelParts::ButtonClicked() {
    if (auto* b = button.Get()) b->SetInteractive(false);
    Show(buttonParticles.Get(), false);
}

// ---- The button panel

void TournamentButtonActionView::AddListener(std::function<void()> handler) {
    // Subscriptions are added without clearing earlier ones. A second call would run `handler`
    // twice for each tap, so call this once per view.
    if (auto* b = button.Get()) {
        subscriptions.push_back(b->OnClick().Add(handler));
        subscriptions.push_back(b->OnClick().Add([this] { ButtonClicked(); }));
    }
    if (auto* b = shareButton.Get())
        subscriptions.push_back(b->OnClick().Add([this] { Engine::Spawn(ShowJoinLinkShare(), *this); }));
    if (auto* b = waitingMatchButton.Get())
        subscriptions.push_back(b->OnClick().Add([this] { Engine::Spawn(ShowWaitingMatchPopup(), *this); }));
    if (auto* b = bannerButton.Get())
        subscriptions.push_back(b->OnClick().Add([this] { BannerButtonClicked(); }));
    if (auto* b = inviteCodeCopyButton.Get())
        subscriptions.push_back(b->OnClick().Add([this] {
            // The bare code is copied from the model, not from the label, which carries a prefix
            // and has its markup escaped.
            Engine::Application::SetClipboardText(Model.SpecialEvent.InviteCode.value_or(""));
            if (auto* t = inviteCodeText.Get()) {
                t->SetText(SpecialEventActions::COPIED_TEXT);
                Engine::Spawn(ShowModelAfterCopy(), *this);
            }
        }));
    // LinkCopied is static and reaches each view that listens, whichever of them started the
    // share. Only a view whose share button is visible at that moment changes its label.
    subscriptions.push_back(SpecialEventActions::LinkCopied().Add([this] {
        if (auto* b = shareButton.Get(); b && b->GetGameObject().ActiveInHierarchy()) {
            b->SetLabel(SpecialEventActions::COPIED_TEXT);
            Engine::Spawn(ShowModelAfterCopy(), *this);
        }
    }));
}

// "Copied to clipboard" stays for a moment, then the model's texts come back.
Engine::Task<void> TournamentButtonActionView::ShowModelAfterCopy() {
    // The view can be destroyed during the delay, so the Ref is tested before the view is touched
    // again.
    Engine::Ref<TournamentButtonActionView> self(this);
    co_await Engine::DelaySeconds(COPIED_SECONDS);
    // Refilling from the current Model, rather than from remembered texts, means that a model
    // which arrived during the delay is the one shown.
    if (self) ModelUpdated();
}

// The handlers capture `this`, and the static LinkCopied event outlives the view, so the
// subscriptions must be dropped here.
void TournamentButtonActionView::OnDestroy() {
    subscriptions.clear();
}

void TournamentButtonActionView::ModelUpdated() {
    const auto& e = Model.SpecialEvent;
    const State s = Model.State;
    // A private event shows no info line in these states. The banner relies on that free band when
    // it moves up further below.
    const bool hideInfo = e.IsSelfServe && (s == State::Join || s == State::Rejoin ||
                                            s == State::WaitingForEvent || s == State::StartEvent);
    Fill(e, s, Model.StateDefinition, Model.ExpiryTime, hideInfo, !e.IsSelfServe);
    bool bannerAllowed = false;
    // There is nothing to share once the event has ended or its Close has passed, when the state
    // shows no invite button, or when the join link is missing or empty.
    const bool noShare = s == State::Ended || !Model.StateDefinition.ScreenData.ShowInviteButton ||
                         !(e.Close > UtcNow()) || e.JoinLink.value_or("").empty();
    // In Join and PreEntry the link and the code stay hidden even if sharing would be possible,
    // but a banner may still show. For example, a Join state with an open event and a link gives
    // noShare false, so bannerAllowed becomes true.
    if (noShare || s == State::Join || s == State::PreEntry) {
        Show(shareButton.Get(), false);
        Show(inviteCodeObject.Get(), false);
        bannerAllowed = !noShare;
    } else {
        if (auto* b = shareButton.Get()) {
            Show(b, true);
            b->SetLabel("Share Join Link");
            b->SetInteractive(true);
        }
        Show(inviteCodeObject.Get(), true);
        // The code goes into a rich text field, so it is escaped to show its characters as they
        // are instead of being read as tags.
        if (auto* t = inviteCodeText.Get())
            t->SetText(
                Utils::Format("Event Access Code: {0}", Engine::RichText::Escape(e.InviteCode.value_or(""))));
        bannerAllowed = true;
    }
    // Both are hidden first, so a banner from the previous model does not stay when no case below
    // applies.
    Show(bannerPanel.Get(), false);
    Show(bannerButtonPanel.Get(), false);
    // The banner shares the bottom strip with the join link and the access
    // code: while they show, it goes up to the band of the info line, which
    // the states that show them (a private event before its start, a
    // real-time event not begun) leave empty.
    if (auto* banner = bannerPanel.Get()) {
        // Reads the state that the share branch has just set, so this has to come after it.
        // Without a wired code object the banner stays at the bottom.
        const bool shareShown = inviteCodeObject && inviteCodeObject->ActiveSelf();
        if (auto* r = banner->GetTransformAs<Engine::RectTransform>()) {
            // The anchors are fractions of the parent. The upper band runs from 0.64 to 0.86 and
            // the lower from 0.04 to 0.26, so the banner keeps its height of 0.22 in both.
            r->SetAnchors(shareShown ? Engine::Vector2{0.05f, 0.64f} : Engine::Vector2{0.05f, 0.04f},
                          shareShown ? Engine::Vector2{0.95f, 0.86f} : Engine::Vector2{0.95f, 0.26f});
            // With zero offsets the anchors alone decide the rectangle; offsets left from the
            // layout would shift or stretch it.
            r->SetOffsetMin({0, 0});
            r->SetOffsetMax({0, 0});
        }
    }
    if (bannerAllowed) {
        // A player count of 1 means that nobody has joined the host yet. This case goes before the
        // training tip, so a low-ranked host is asked to share first.
        if (e.IsCreator && e.PlayerCount == 1) {
            Show(bannerPanel.Get(), true);
            if (auto* t = bannerText.Get()) t->SetText("Event Created! Share join link for people to join");
        } else if (StateData::LastUser().Rank < StateData::AppData.FtueGraduationRank) {
            // The tip ends at the graduation rank itself: a player whose rank equals
            // FtueGraduationRank no longer gets it.
            Show(bannerPanel.Get(), true);
            Show(bannerButtonPanel.Get(), true);
            if (auto* t = bannerText.Get()) t->SetText("TIP: Complete training to learn the games!");
        }
    }
    SetActive(true);
}

void TournamentButtonActionView::BannerButtonClicked() {
    // Repeats the test by which ModelUpdated picks the banner, so that the tap does what the text
    // asks: share the link, or else go to the home screen. Keep the two conditions in step.
    if (Model.SpecialEvent.IsCreator && Model.SpecialEvent.PlayerCount == 1) {
        Engine::Spawn(ShowJoinLinkShare(), *this);
        return;
    }
    // The current screen group is dismissed before the home screen is asked for.
    if (auto screens = ServiceLocator::Get<Views::ScreenManager>()) screens->DismissCurrentGroup();
    if (auto bar = ServiceLocator::Get<Services::BottomBarService>()) bar->ShowScreen("HomeScreen");
}

Engine::Task<void> TournamentButtonActionView::ShowJoinLinkShare() {
    // `actions` lives in this coroutine's frame, so it stays valid until the awaited share has
    // finished.
    SpecialEventActions actions;
    co_await actions.ShowJoinLinkShare(Model.SpecialEvent);
}

Engine::Task<void> TournamentButtonActionView::ShowWaitingMatchPopup() {
    std::string title = WAITING_ROUND_TITLE;
    std::string body =
        "You'll be notified once the next round starts and we find you an opponent. If you find yourself "
        "waiting for "
        "a while, it may be because the system is waiting for other players at lower rounds to catch up, or "
        "for the "
        "Knockout Phase of the event to begin.";
    bool shown = false;
    // The two tests are independent: if both hold, the later one sets the text. If neither does,
    // the tap shows nothing.
    if (Model.State == State::WaitingForEvent) {
        shown = true;
        title = "WAITING FOR REAL-TIME EVENT TO START";
        body =
            "You'll be notified when this event begins. Because it is a real-time event, you'll need to be "
            "online "
            "when the event starts in order to make your moves quickly and avoid being timed out.";
    }
    // This case is recognised by the wording on display and not by the state, so an ActionText
    // that differs from WAITING_ROUND_TITLE turns the popup off.
    if (Model.StateDefinition.ActionText == WAITING_ROUND_TITLE) {
        shown = true;
        title = WAITING_ROUND_TITLE;
        body =
            "You'll be notified once the next round starts and we find you an opponent. If you find yourself "
            "waiting for a while, it may be because the system is waiting for other players at lower rounds "
            "to "
            "catch up, or for the Knockout Phase of the event to begin.";
    }
    if (!shown) co_return;
    co_await NotificationAlert(title, body);
}

// ---- The current match

void TournamentActiveRoundActionView::AddListener(std::function<void()> handler) {
    // As in the button panel, a second call would add the handlers again.
    if (auto* b = button.Get()) {
        subscriptions.push_back(b->OnClick().Add(handler));
        subscriptions.push_back(b->OnClick().Add([this] { ButtonClicked(); }));
    }
    if (auto* b = waitingOpponentButton.Get())
        subscriptions.push_back(
            b->OnClick().Add([this] { Engine::Spawn(ShowWaitingOpponentPopup(), *this); }));
    if (auto* o = opponent.Get()) {
        // This handler is not kept in `subscriptions`, so it guards itself with a Ref, and
        // OnDestroy takes it off the avatar separately.
        Engine::Ref<TournamentActiveRoundActionView> self(this);
        o->AddOnClick([self] {
            if (!self) return;
            const auto& s = self->Model.EventPlaySession;
            // The session carries only these three facts about the opponent, so the other fields
            // of the brief keep their defaults.
            auto user = std::make_shared<Net::NWPublicUserBrief>();
            user->Username = s.OpponentUsername;
            user->PictureURL = s.OpponentPictureURL;
            user->Rank = s.OpponentRank;
            Views::PvpScreenRoute::Open(user);
        });
    }
}

// Clearing the subscriptions covers the buttons only; the avatar's click handler has to be removed
// by its own call.
void TournamentActiveRoundActionView::OnDestroy() {
    subscriptions.clear();
    if (auto* o = opponent.Get()) o->RemoveOnClick();
}

void TournamentActiveRoundActionView::ModelUpdated() {
    Show(playerContainer.Get(), true);
    Show(opponentContainer.Get(), true);
    const auto& me = StateData::LastUser();
    // The name labels are rich text, so player-chosen names are escaped; the avatars below are
    // given the raw names.
    if (auto* t = playerName.Get()) t->SetText(Engine::RichText::Escape(me.Username.value_or("")));
    if (auto* t = opponentName.Get())
        t->SetText(Engine::RichText::Escape(Model.EventPlaySession.OpponentUsername.value_or("")));
    if (auto* a = player.Get()) a->SetPlayerName(me.Username.value_or(""));
    if (auto* a = opponent.Get()) a->SetPlayerName(Model.EventPlaySession.OpponentUsername.value_or(""));
    // The coroutine goes on after ModelUpdated has returned and this lambda object is gone. It
    // must therefore capture nothing and take its arguments by value; a capture added here would
    // dangle after the first await.
    auto load = [](Engine::Ref<ProfilePictureAvatar> avatar, std::string url) -> Engine::Task<void> {
        if (url.empty()) co_return;
        auto assets = ServiceLocator::Get<Services::IAssetService>();
        if (!assets) co_return;
        auto picture = co_await Utils::TaskExtensions::RunInScope(assets->GetRemoteSprite(url),
                                                                  Services::TaskScope::Screen);
        // The avatar is looked up only after the load, as it may have been destroyed meanwhile. A
        // result without a sprite leaves the avatar as it is.
        if (auto* a = avatar.Get(); a && picture.Sprite) a->SetSprite(picture);
    };
    Engine::Spawn(load(player, me.Profile.PictureURL.value_or("")), *this);
    Engine::Spawn(load(opponent, Model.EventPlaySession.OpponentPictureURL.value_or("")), *this);
    // Unlike the button panel, this one does not hide the info line for private events and lets
    // them show the knockout countdown, if the state definition asks for it.
    Fill(Model.SpecialEvent, Model.State, Model.StateDefinition, Model.ExpiryTime, false, true);
    Show(buttonParticles.Get(), false);
    SetActive(true);
}

Engine::Task<void> TournamentActiveRoundActionView::ShowWaitingOpponentPopup() {
    // The button can be tapped in other states too; only the waiting wording gives a popup.
    if (Model.StateDefinition.ActionText != WAITING_OPPONENT) co_return;
    co_await NotificationAlert(WAITING_OPPONENT, WAITING_OPPONENT_BODY);
}

// ---- The final standing

void TournamentRankActionView::Start() {
    // Subscribed once in Start. The handler reads Model when tapped, so the dialog gets the event
    // of the latest model.
    if (auto* b = claimCodeButton.Get())
        claimCodeClick = b->OnClick().Add([this] {
            auto dialogs = ServiceLocator::Get<Views::DialogManager>();
            if (dialogs) Engine::Spawn(dialogs->ShowClaimCodeDialog(Model.SpecialEvent), *this);
        });
}

void TournamentRankActionView::ModelUpdated() {
    Engine::Spawn(Fill(Model), *this);
}

// The model is taken by value because Fill awaits in the middle: a reference to Model could show a
// newer model's values in the second half.
Engine::Task<void> TournamentRankActionView::Fill(TournamentRankActionViewModel model) {
    if (auto* cell = dataCell.Get()) {
        cell->SetEventData(model.SpecialEvent);
        // The row is awaited before SetActive, so a panel that was hidden appears with its
        // standing already filled in.
        co_await cell->Populate(model.User, model.User.Rank, {}, {}, false, nullptr, false);
    }
    SetActive(true);
    // Only a private event has its claim code offered, and only when the code is not empty.
    const bool code = model.SpecialEvent.IsSelfServe && !model.SpecialEvent.ClaimCode.value_or("").empty();
    if (auto* b = claimCodeButton.Get()) {
        Show(b, code);
        if (code) b->SetLabel("Prize Claim Code >");
    }
    if (auto* t = infoText.Get()) {
        Show(t, !model.StateDefinition.InfoFormat.empty());
        t->SetText(model.StateDefinition.InfoFormat);
    }
}

// ---- Prizes and rules

std::string TournamentEventDetailsView::RulesFor(const Net::NWSpecialEvent& event) {
    // The text is built in order: the host's disclaimer for a private event, then one of two rule
    // sets, then the link. AdhocQF gets the real-time rules with 1 minute per move, and the other
    // types get those with 18 hours.
    std::string text;
    if (event.IsSelfServe)
        text =
            "This is a Private Tourney, where the host can set any prize. Quorvel assumes no responsibility "
            "to "
            "fulfill prizes offered in Private Tourneys. Event hosts are solely responsible to fulfill any "
            "prizes "
            "won. If the winner needs to verify their identity to the host, they can use the randomized "
            "\"Prize "
            "Claim Code\" provided at the end of the event.\n\n";
    if (event.Type == Net::SpecialEventType::AdhocQF) {
        text +=
            "All players must be online when the event starts, and immediately get matched randomly with "
            "opponents at Round 1. The winner advances to the next Round, and the loser is knocked out (a "
            "tie "
            "leads to a rematch). The new Round will begin once all games in the previous Round have ended. "
            "If "
            "you fail to make a move within 1 minute, you will time out and lose the match. The matches "
            "continue "
            "to higher and higher Rounds until only one player remains and claims the top prize.\n\nThe "
            "Round "
            "you make it to determines if you win one of the RunnerUP prizes (ex. If your final Round is 3 "
            "less "
            "than the winner, you get the Tier 3 RunnerUP prize). You can claim your prize when the "
            "tournament "
            "ends.";
    } else {
        text +=
            "All players start at Round 1 and are matched randomly with an opponent at the same Round. The "
            "winner "
            "advances to the next Round, and the loser is knocked out (a tie leads to a rematch). If you "
            "fail to "
            "make a move within 18hrs, you will time out and lose the match. The matches continue to higher "
            "and "
            "higher Rounds until only one player remains and claims the top prize.\n\nThe Round you make it "
            "to "
            "determines if you win one of the RunnerUP prizes (ex. If your final Round is 3 less than the "
            "winner, "
            "you get the Tier 3 RunnerUP prize). You can claim your prize when the tournament ends.";
    }
    // The tag carries only the id "MoreInfo", not the address; OpenInfo takes that from the model.
    if (!event.InfoUrl.value_or("").empty())
        text += "\n<color=#CF00FF><link=\"MoreInfo\">More Info</link></color>\n";
    return text;
}

// The index counts down the ladder from the winner, in line with the rules text: a final round 3
// below the winner's is tier 3, which is index 3 and reads "QUARTER FINALISTS". From 4 on the name
// is made from the index itself.
std::string TournamentEventDetailsView::RoundText(int index) {
    switch (index) {
        case 0:
            return "WINNER";
        case 1:
            return "FINALIST";
        case 2:
            return "SEMI FINALISTS";
        case 3:
            return "QUARTER FINALISTS";
        default:
            return Utils::Format("{0} Tier RunnersUP", Utils::IntegerExtensions::ToRankText(index));
    }
}

namespace {

// The ladder's rows, while the view exists.
class PrizeRows : public Views::VirtualScroll::IDataProvider {
public:
    // The list shares ownership of this provider and may keep it longer than the view lives.
    // Through the Ref it then reports 0 rows and fills nothing.
    explicit PrizeRows(TournamentEventDetailsView* view) : view(view) {}
    bool IsDataModified() const override { return modified; }
    void SetIsDataModified(bool value) override { modified = value; }
    int Count() override { return view ? view->PrizeCount() : 0; }
    void InitItem(Engine::GameObject&) override {}
    void SetData(int index, Engine::GameObject& item) override {
        if (view) view->FillRow(index, item);
    }

private:
    Engine::Ref<TournamentEventDetailsView> view;
    // Starts true, so the first check already reports data that has not been shown.
    bool modified = true;
};

}  // namespace

void TournamentEventDetailsView::ModelUpdated() {
    // The flag is cleared before anything can fail, so later models neither change the rules and
    // prizes nor retry a missing list or template.
    if (!oneTimeSetup) return;
    oneTimeSetup = false;
    if (auto* t = rules.Get()) t->SetText(RulesFor(Model.SpecialEvent));
    prizes = Model.SpecialEvent.Prizes;
    auto* list = prizesList.Get();
    if (!list) return;
    // The template is held in a member because the list is given a component that belongs to it.
    rowTemplate = Services::TemplateAsset::Load(PRIZE_ROW_TEMPLATE);
    if (!rowTemplate) return;
    list->ItemTemplate = rowTemplate->Component<Views::VirtualScroll::VirtualItem>();
    provider = std::make_shared<PrizeRows>(this);
    list->SetDataProvider(provider);
}

void TournamentEventDetailsView::FillRow(int index, Engine::GameObject& item) const {
    auto* row = item.GetComponent<EventPrizeRow>();
    // PrizeCount bounds the index, which keeps the access to `prizes` below in range.
    if (!row || index < 0 || index >= PrizeCount()) return;
    auto prizeService = ServiceLocator::Get<Services::IPrizeService>();
    if (row->RoundText) row->RoundText->SetText(RoundText(index));
    // The text is set even when there is no prize service or no string for the prize: rows are
    // recycled, and would otherwise show the prize of their previous index.
    if (row->PrizeText)
        row->PrizeText->SetText(
            prizeService
                ? prizeService->GetInlineSpriteStringFor(prizes[static_cast<std::size_t>(index)]).value_or("")
                : "");
    // The last row has no divider: with 5 prizes, index 4 gives 5 < 5, which is false. It is set
    // both ways because a recycled row may come from another position.
    if (auto* divider = row->Divider.Get()) divider->SetActive(index + 1 < PrizeCount());
}

void TournamentEventDetailsView::LateUpdate() {
    auto* list = prizesList.Get();
    // Until ModelUpdated has set a provider there are no rows to lay out.
    if (!list || !list->ScrollRect || !provider) return;
    const float height = list->ScrollRect->ViewRect().Size().y;
    // Runs each frame, so an unchanged height returns early and the costly rebuild is left for
    // real changes. viewportHeight starts at -1, which no real height equals, so the first pass
    // with a provider rebuilds.
    if (height == viewportHeight) return;
    viewportHeight = height;
    list->Rebuild();
}

void TournamentEventDetailsView::OpenInfo() const {
    // A missing link becomes an empty string, which OpenWebLink refuses, so nothing happens.
    OpenWebLink(Model.SpecialEvent.InfoUrl.value_or(""));
}

}  // namespace Quorvel::Common::Components
