/*
 * Turns the stored user record into a row of cards and keeps it current. Screen changes, event
 * updates, countdowns and clicks drive it; reloads pass through TryReloadSuggestedActions to
 * Reload, which lets one Rebuild run at a time. Rebuild fetches the user when needed, files one
 * card per type and starts a set-up task for each, so a new card appears once its own data is in.
 * The flag changeDetected links the paths: event changes, expired countdowns and some clicks set
 * it, and a successful user fetch clears it.
 */
#include "src/Shared/Views/Bars/SuggestedActionBar.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/scene/Templates.h"
#include "src/Shared/ExceptionExtensions.h"
#include "src/Shared/Navigation/Navigator.h"
#include "src/Shared/Networking/IAuthService.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/Records/LeaderboardType.h"
#include "src/Shared/Networking/Records/NWLeaderboard.h"
#include "src/Shared/Networking/Requests/GetUserRequest.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/BottomBarScreens.h"
#include "src/Shared/Services/BottomBarService.h"
#include "src/Shared/Services/EventHandler.h"
#include "src/Shared/Services/IScopedExecutionService.h"
#include "src/Shared/Services/Implementations/SharedValueService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Services/UITimerCountdown.h"
#include "src/Shared/Utils/Format.h"
#include "src/Shared/Views/Bars/SpecialEventsReader.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"

namespace Quorvel::Common::Views::Bars {

using Networking::NWUser;
using Services::EventHandler;
using Services::Events;
using Services::ServiceLocator;
using Services::TaskScope;
using Utils::TaskExtensions;

namespace {

// Tells a missing key from a null value: the first gives nullopt, the second an empty string.
// SetupActionCard throws on a missing key, while an empty value merely fails to parse and leaves
// the card hidden.
std::optional<std::string> Detail(const SuggestedActionBar::Action& action, const std::string& key) {
    const auto* value = action.Details.Find(key);
    if (!value) return std::nullopt;
    return value->value_or(std::string());
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The whole text must be one int. Blanks and a leading plus are removed first because from_chars
// accepts neither: " +12 " gives 12, while "12a", "3.5", blank text and a number too large for int
// give nullopt.
std::optional<int> ParseWholeNumber(const std::string& text) {
    std::string s = Trim(text);
    if (!s.empty() && s[0] == '+') s.erase(0, 1);
    int value = 0;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, value);
    if (s.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Either token is enough, so a user left with only a refresh token still counts as signed in.
// Without an auth service the answer is signed out, and Rebuild then works from the stored record.
bool DefaultSignedIn() {
    auto auth = ServiceLocator::Get<Services::IAuthService>();
    if (!auth) return false;
    const auto& user = auth->User();
    const auto has = [](const std::optional<std::string>& s) { return s && !s->empty(); };
    return has(user.AccessToken) || has(user.RefreshToken);
}

// The record read is dropped, since the bar learns of changes through its event listeners. The
// reader returned by Resolve is a temporary of the awaited expression, so it lives until the read
// has finished.
Engine::Task<void> ReadAllEvents(bool force) {
    co_await ISpecialEventsReader::Resolve()->GetAllSpecialEvents(force);
}

}  // namespace

// Only a format error becomes nullopt; other exceptions pass through. HandleEndTimeBehavior also
// uses this as a test, formatting with one empty text just to see whether the format is usable.
std::optional<std::string> SuggestedActionBar::SafeFormat(const std::string& format,
                                                          const std::vector<std::string>& args) {
    std::vector<Utils::FormatArg> list;
    list.reserve(args.size());
    for (const auto& a : args) list.emplace_back(a);
    try {
        return Utils::FormatArgs(format, std::span<const Utils::FormatArg>(list.data(), list.size()));
    } catch (const Utils::FormatException&) {
        return std::nullopt;
    }
}

bool SuggestedActionBar::IsWebLink(std::string_view url) {
    auto schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos || schemeEnd + 3 >= url.size()) return false;
    std::string scheme(url.substr(0, schemeEnd));
    // Schemes are compared in lower case, so "HTTPS" passes. The unsigned char parameter matters:
    // tolower is undefined for negative char values.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme != "http" && scheme != "https") return false;
    // A slash, question mark or hash right after the separator would mean an empty host.
    const char first = url[schemeEnd + 3];
    return first != '/' && first != '?' && first != '#';
}

void SuggestedActionBar::OnStart() {
    // The bus is kept so that OnDestroy removes the listeners from the same one, even if the
    // locator has another bound by then. Without a bus the bar still reloads on screen changes,
    // but not on event updates.
    subscribedBus = ServiceLocator::Get<Services::IEventDispatchService>();
    if (!subscribedBus) return;
    subscribedBus->AddListener(
        EventHandler<Events::SpecialEventsDataUpdated>::Of(*this, &SuggestedActionBar::HandleEventsUpdated));
    subscribedBus->AddListener(EventHandler<Events::HomeSpecialEventsDataUpdated>::Of(
        *this, &SuggestedActionBar::HandleHomeEventsUpdated));
}

void SuggestedActionBar::OnDestroy() {
    // Cancels the card set-ups, which Rebuild starts in this scope under the same instance id.
    // Reloads run in the screen scope and are not covered, so they rely on testing their Ref after
    // each suspension.
    if (auto scopes = TaskExtensions::ScopedExecutionService()) {
        scopes->CancelScope(TaskScope::Instance, GetInstanceID());
    }
    if (subscribedBus) {
        // The handlers must be built from the same object and methods as in OnStart to match the
        // ones added there.
        subscribedBus->RemoveListener(EventHandler<Events::SpecialEventsDataUpdated>::Of(
            *this, &SuggestedActionBar::HandleEventsUpdated));
        subscribedBus->RemoveListener(EventHandler<Events::HomeSpecialEventsDataUpdated>::Of(
            *this, &SuggestedActionBar::HandleHomeEventsUpdated));
        subscribedBus.reset();
    }
    cardSubscriptions.clear();
    for (auto& [type, card] : suggestedActionCards) {
        if (card) Engine::GameObject::Destroy(&card->GetGameObject());
    }
    suggestedActionCards.clear();
}

void SuggestedActionBar::OnScreenChanged(const std::string& screenKey) {
    // Stored before the reload is asked for, because both the screen test in
    // TryReloadSuggestedActions and the per-card test in Rebuild read it.
    activeScreen = screenKey;
    TryReloadSuggestedActions(false);
}

void SuggestedActionBar::OnScreensCleared() {
    // A reload still running finds no screen to show its cards on and drops them.
    activeScreen.clear();
    // Forgets any remembered request, so that a reload still running doesn't start another one
    // when it ends.
    reloadPending = false;
    pendingUpdateUser = false;
    Hide();
}

// On a screen that shows no suggestions the bar is hidden and updateUser is dropped. A detected
// change isn't lost by this: changeDetected stays set and makes the next Rebuild fetch the user
// anyway.
void SuggestedActionBar::TryReloadSuggestedActions(bool updateUser) {
    auto* provider = SuggestedActionsDataProvider::Instance();
    if (!provider || !provider->ShouldDisplayOnScreen(activeScreen)) {
        Hide();
        return;
    }
    Engine::Spawn(TaskExtensions::RunInScope(ReloadSuggestedActions(updateUser), TaskScope::Screen));
}

// Hands over a Ref instead of running as a member coroutine, so that a bar destroyed during a
// suspension can be noticed rather than used through a dangling pointer.
Engine::Task<void> SuggestedActionBar::ReloadSuggestedActions(bool updateUser) {
    return Reload(Engine::Ref<SuggestedActionBar>(this), updateUser);
}

Engine::Task<void> SuggestedActionBar::Reload(Engine::Ref<SuggestedActionBar> self, bool updateUser) {
    if (!self) co_return;
    if (self->updating) {
        // Runs once more when the running reload ends.
        self->reloadPending = true;
        // The wish for a fresh user is merged with "or": requests with false, true and false made
        // during one run lead to a single further reload with true.
        self->pendingUpdateUser = self->pendingUpdateUser || updateUser;
        co_return;
    }
    self->updating = true;
    std::exception_ptr failure;
    {
        // Clears the flag on every way out of the block, including destruction of the suspended
        // coroutine, which would otherwise block all later reloads. The block must end before the
        // pending check below, or the follow-up reload would find updating still set and only mark
        // itself pending again.
        struct Updating {
            Engine::Ref<SuggestedActionBar> bar;
            ~Updating() {
                if (bar) bar->updating = false;
            }
        } guard{self};
        try {
            co_await Rebuild(self, updateUser);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (!self) co_return;
    if (failure) {
        // A cancelled reload leaves the bar as it is, while any other failure hides it. Both kinds
        // go on to the standard handling.
        bool cancelled = false;
        try {
            std::rethrow_exception(failure);
        } catch (const Engine::OperationCanceledException&) {
            cancelled = true;
        } catch (...) {
        }
        if (!cancelled) self->Hide();
        Engine::Spawn(Utils::ExceptionExtensions::StandardExceptionHandling(
            failure, "Error updating suggested actions", self->logger, false, true,
            Utils::Logger::Level::Error));
    }
    if (self->reloadPending) {
        // The flags are copied and cleared before the restart, so that requests made during the
        // new run are recorded afresh and not wiped. The restart goes through the screen test
        // again, since the screen may have changed meanwhile.
        const bool again = self->pendingUpdateUser;
        self->reloadPending = false;
        self->pendingUpdateUser = false;
        self->TryReloadSuggestedActions(again);
    }
}

// Works in two phases: first it makes sure of a user record, then it matches the filed cards to
// that record's actions. Only the first phase suspends, so the cards and the active screen can't
// change halfway through the loop by way of another task on the same thread.
Engine::Task<void> SuggestedActionBar::Rebuild(Engine::Ref<SuggestedActionBar> self, bool updateUser) {
    const NWUser& stored = StateData::LastUser();
    const bool noUser = !stored.Username || stored.Username->empty();
    // Any one reason is enough for a fetch: the caller asked, something changed since the last
    // fetch, or the stored record has no user name.
    if (updateUser || self->changeDetected || noUser) {
        const bool signedIn = IsSignedIn ? IsSignedIn() : DefaultSignedIn();
        // Signed out there is no record to fetch: go on with the stored one.
        if (signedIn) {
            auto api = ServiceLocator::Get<Networking::INetworkApi>();
            if (!api) throw std::runtime_error("No request pipeline to fetch the user with");
            NWUser user = co_await api->ExecuteRequest(
                std::make_shared<Networking::Requests::GetUserRequest>(Networking::NWUserProjection::all),
                "ReloadSuggestedActions", __FILE__, __LINE__);
            if (!self) co_return;
            StateData::SetLastUser(std::move(user));
            // Cleared only after the new record is stored. If the fetch throws, or the player is
            // signed out, the flag stays set and the next reload tries again.
            self->changeDetected = false;
        }
    }
    // Taken as a copy, so the loop keeps its own list of actions even if the stored record is
    // replaced.
    const NWUser user = StateData::LastUser();
    auto* provider = SuggestedActionsDataProvider::Instance();
    if (!user.Username || user.Username->empty() || !user.SuggestedActions.Any() || !provider) {
        // The bar is hidden as a whole; cards already filed stay filed and can be reused by a
        // later reload.
        self->Hide();
        co_return;
    }
    SuggestedActionBar& bar = *self;
    std::vector<SuggestedActionType> active;
    for (const Action& action : user.SuggestedActions) {
        const std::string key = action.Key.value_or(std::string());
        auto type = ParseSuggestedActionType(key);
        if (!type) continue;
        Engine::Ref<SuggestedActionCard> card;
        try {
            const SuggestedActionData* data = provider->GetSuggestedActionDataByKey(*type);
            if (!data) continue;
            auto filed = bar.suggestedActionCards.find(*type);
            // Hiding takes effect at once. As the type isn't added to active, the stale pass below
            // then removes the card, and a later screen that allows it gets a new one.
            if (!data->ShouldDisplayOnScreen(bar.activeScreen)) {
                if (filed != bar.suggestedActionCards.end() && filed->second)
                    filed->second->GetGameObject().SetActive(false);
                continue;
            }
            if (filed != bar.suggestedActionCards.end()) {
                card = filed->second;
                if (!card) continue;  // destroyed: dropped below
            } else {
                card = bar.MakeCard(*type, *data);
            }
            active.push_back(*type);
            // Moving each card to the end in loop order leaves the row in the order of the
            // actions, whether a card is new or reused.
            card->GetGameObject().GetTransform().SetAsLastSibling();
            // Gives this set-up the newest number for its type. If set-up 1 is still waiting when
            // a reload starts set-up 2, the first sees 2 on resuming and stops without touching
            // the card. The same holds when one record lists a type twice: the later entry wins.
            const std::uint64_t setup = ++bar.cardSetups[*type];
            // Not awaited, so a slow card doesn't hold up the others or the reload. The instance
            // scope lets the set-up go on across screen changes until OnDestroy cancels it.
            Engine::Spawn(TaskExtensions::RunInScope(SetupActionCard(self, action, *type, card, *data, setup),
                                                     TaskScope::Instance, bar.GetInstanceID()));
            bar.suggestedActionCards[*type] = card;
        } catch (const std::exception& e) {
            if (card) bar.DropCard(*type);
            // The message is passed as an argument, not as the format, because braces in the key
            // or in the error text could be taken for placeholders.
            bar.logger.Warn("{0}", "Could not load SuggestedAction " + key + " due to: " + e.what());
        }
    }
    // Collected first and dropped afterwards, since DropCard erases from the map being walked and
    // would invalidate the loop's iterator.
    std::vector<SuggestedActionType> stale;
    for (const auto& [type, card] : bar.suggestedActionCards) {
        if (std::find(active.begin(), active.end(), type) == active.end()) stale.push_back(type);
    }
    for (auto type : stale) bar.DropCard(type);
    // Counts filed cards, not visible ones: the bar is switched on while its cards may still be
    // waiting for their set-up.
    bar.GetGameObject().SetActive(!bar.suggestedActionCards.empty());
}

// Returns an inactive card that the caller must file. Failures are thrown, and Rebuild turns them
// into a warning for that one action.
SuggestedActionCard* SuggestedActionBar::MakeCard(SuggestedActionType type, const SuggestedActionData& data) {
    if (!content) throw std::runtime_error("the bar has no content to hold its cards");
    Engine::GameObject* made = Engine::Templates::Instantiate(data.CardTemplate, &content->GetGameObject());
    auto* card = made ? made->GetComponent<SuggestedActionCard>() : nullptr;
    if (!card) {
        // A template without the card component has already been instantiated, so the object is
        // destroyed before the throw.
        if (made) Engine::GameObject::Destroy(made);
        throw std::runtime_error("no card template '" + data.CardTemplate + "'");
    }
    Engine::Ref<SuggestedActionBar> self(this);
    // The subscription is filed by type, so DropCard and OnDestroy can remove it with its card.
    // The callback holds a Ref because a click could come when the bar is gone.
    cardSubscriptions[type] = card->OnActionSelected.Add([self](SuggestedActionType selected) {
        if (self) self->HandleActionSelected(selected);
    });
    // Kept hidden until SetupActionCard has its text; otherwise an unfilled card would show.
    made->SetActive(false);
    return card;
}

// Copes with a type that isn't filed and with a card already destroyed. The number in cardSetups
// is left in place, so numbers go on rising: a set-up 3 still waiting can't match a new card,
// which starts at 4.
void SuggestedActionBar::DropCard(SuggestedActionType type) {
    cardSubscriptions.erase(type);
    auto filed = suggestedActionCards.find(type);
    if (filed == suggestedActionCards.end()) return;
    if (filed->second) Engine::GameObject::Destroy(&filed->second->GetGameObject());
    suggestedActionCards.erase(filed);
}

// The action and the designer data are taken by value, because this coroutine can outlast the loop
// in Rebuild that owns or borrows them. The card is shown, or hidden, only at the end, after the
// type's own data has been gathered.
Engine::Task<void> SuggestedActionBar::SetupActionCard(Engine::Ref<SuggestedActionBar> self,
                                                       Action suggestedAction, SuggestedActionType type,
                                                       Engine::Ref<SuggestedActionCard> card,
                                                       SuggestedActionData data, std::uint64_t setup) {
    // A later set-up of the same card takes it over.
    auto current = [&] { return self && card && self->cardSetups[type] == setup; };
    if (!current()) co_return;
    std::string subtext;
    bool show = false;
    const std::string key = suggestedAction.Key.value_or(std::string());
    const std::string format = suggestedAction.SubtextFormat.value_or(std::string());
    switch (type) {
        case SuggestedActionType::Week1PrizesUpcoming:
        case SuggestedActionType::BasicSpinUpcoming:
        case SuggestedActionType::SurgeActive: {
            auto endTime = Detail(suggestedAction, "endTime");
            // A missing endTime is an error, but one that doesn't parse just leaves show false, so
            // the card is hidden.
            if (!endTime) throw std::runtime_error("the suggested action has no endTime");
            if (auto parsed = Engine::DateTime::Parse(Trim(*endTime))) {
                subtext = self->HandleEndTimeBehavior(key, *parsed, format, card->GetGameObject(),
                                                      Services::TimeFormat::Standard, false);
                show = true;
            }
            break;
        }
        case SuggestedActionType::MegaSpinAvailable: {
            auto quantity = Detail(suggestedAction, "quantity");
            if (!quantity) throw std::runtime_error("the suggested action has no quantity");
            if (auto number = ParseWholeNumber(*quantity)) {
                // With the format "{0} left" a quantity of " 3 " gives "3 left". An unusable
                // format gives an empty subtext, and the card is still shown.
                subtext = SafeFormat(format, {std::to_string(*number)}).value_or(std::string());
                show = true;
            }
            break;
        }
        case SuggestedActionType::SurgeInactive: {
            auto events = co_await ISpecialEventsReader::Resolve()->GetAllSpecialEvents(false);
            // Each wait may see the bar or card destroyed or a newer set-up started, so the test
            // is repeated before either is touched again.
            if (!current()) co_return;
            const Networking::NWSpecialEvent* surge = nullptr;
            // Takes the first surge in list order; no search is made for the earliest start.
            for (const auto& e : events.Next) {
                if (e.Type == Networking::SpecialEventType::Surge) {
                    surge = &e;
                    break;
                }
            }
            // Without a surge that is still to come there is nothing to count down to; leaving the
            // switch here keeps show false and hides the card.
            if (!surge || !(surge->Start > Engine::DateTime::UtcNow())) break;
            // The countdown runs to the start of the next surge, not to an end. It begins before
            // the leaderboard is read, so the text it returns is from before those waits.
            subtext = self->HandleEndTimeBehavior(key, surge->Start, format, card->GetGameObject(),
                                                  Services::TimeFormat::TimedUserActions, true);
            auto shared = ServiceLocator::Get<Services::SharedValueService>();
            if (!shared) throw std::runtime_error("No shared value service for the surge leaderboard");
            auto board = co_await TaskExtensions::RunInScope(
                shared->Get<Networking::NWLeaderboard>(Services::SharedValueKeys::LEADERBOARD_SURGE(), false),
                TaskScope::Instance, self->GetInstanceID());
            if (!current()) co_return;
            // An empty leaderboard leaves a blank winner, which skips the picture fetch but still
            // reaches SetWinnerInfo.
            Networking::NWLeaderboardUser winner{};
            if (board.Top.Any()) winner = *board.Top.begin();
            // A card of another class is accepted: it gets its subtext and is shown, without
            // winner or picture.
            auto* surgeCard = dynamic_cast<SuggestedActionCardSurgeInactive*>(card.Get());
            std::shared_ptr<Engine::Sprite> sprite;
            if (surgeCard && winner.PictureURL && !winner.PictureURL->empty()) {
                sprite = co_await surgeCard->WinnerPicture().Fetch(*winner.PictureURL);
                if (!current()) co_return;
            }
            if (surgeCard) co_await surgeCard->SetWinnerInfo(winner, sprite);
            show = true;
            break;
        }
        default:
            // No arguments exist for these types, so the text is used as it stands and a "{0}" in
            // it would be shown literally.
            subtext = format;
            show = true;
            break;
    }
    if (!current()) co_return;
    // A reused card with nothing to show is hidden but stays filed, so a later reload can set it
    // up again.
    card->GetGameObject().SetActive(show);
    if (show) card->Init(type, suggestedAction.Header.value_or(std::string()), data.Icon, data, subtext);
}

// Attaches a countdown to the card's object and returns its text for the first display. Later
// texts and the expiry arrive in HandleUICountdownUpdate, which finds the card by parsing the key
// again, so the id must be the action's own key.
std::string SuggestedActionBar::HandleEndTimeBehavior(const std::string& key, Engine::DateTime endTime,
                                                      const std::string& format,
                                                      Engine::GameObject& cardObject,
                                                      Services::TimeFormat timeFormat,
                                                      bool dayFormatOverride) {
    auto time = ServiceLocator::Get<Services::ITimeService>();
    if (!time) throw std::runtime_error("No time service for the countdown");
    // The countdown formats its text with one argument: a format that is
    // ill-formed or names another one shows the time alone.
    const std::string textFormat = !format.empty() && SafeFormat(format, {std::string()}) ? format : "{0}";
    auto config = Services::CreateUICountdown(cardObject, endTime, time);
    Engine::Ref<SuggestedActionBar> self(this);
    config->WithTextFormat(textFormat)
        .WithFormatCallback([self](const std::string& id, const std::string& text, bool active) {
            if (self) self->HandleUICountdownUpdate(id, text, active);
        })
        .WithTimeFormat(timeFormat)
        .WithId(key);
    if (dayFormatOverride) config->WithDayFormatOverride();
    // Started only after all options are set, and the value is read after the start, so the
    // returned text reflects the chosen formats.
    config->StartCountdown();
    return config->GetValue();
}

void SuggestedActionBar::HandleUICountdownUpdate(const std::string& key, const std::string& text,
                                                 bool isActive) {
    auto type = ParseSuggestedActionType(key);
    if (!type) return;
    SuggestedActionCard* card = CardFor(*type);
    // An update can arrive after its card was dropped; it is then ignored.
    if (!card) return;
    if (isActive) {
        card->SetSubtext(text);
    } else {
        OnActionCardTimeExpired(*card);
    }
}

// Hides the card without dropping it and starts no reload itself. The flag makes the next reload
// fetch the user, and the forced events read can bring that reload about through
// HandleEventsUpdated.
void SuggestedActionBar::OnActionCardTimeExpired(SuggestedActionCard& card) {
    changeDetected = true;
    card.GetGameObject().SetActive(false);
    ForceEventsRead();
}

void SuggestedActionBar::ForceEventsRead() {
    // Runs outside any scope, so destroying the bar doesn't cancel it. That is possible because
    // the read holds no reference to the bar.
    Engine::Spawn(ReadAllEvents(true));
}

void SuggestedActionBar::OpenLink(const std::optional<std::string>& url) {
    // An absent link and a refused one are treated alike, and the warning leaves the link's text
    // out.
    if (!url || !IsWebLink(*url)) {
        logger.Warn("Not opening a suggested link that is not http or https");
        return;
    }
    if (OpenUrl) {
        OpenUrl(*url);
    } else {
        Navigator::GoToUrl(url);
    }
}

void SuggestedActionBar::HandleActionSelected(SuggestedActionType type) {
    SuggestedActionCard* card = CardFor(type);
    if (!card) return;
    auto screens = ServiceLocator::Get<ScreenManager>();
    auto bottomBar = ServiceLocator::Get<Services::BottomBarService>();
    Engine::Ref<SuggestedActionBar> self(this);
    // Handed to screens opened from a card, which may outlast the bar, hence the Ref. It passes
    // false, so the user is fetched only if a change was detected or no user is stored.
    auto reload = [self] {
        if (self) self->TryReloadSuggestedActions(false);
    };
    // Returns a closure instead of opening the screen, because the help dialog runs it later from
    // its button. It captures by value so that nothing refers to this call's locals by then.
    auto spinScreen = [screens, reload](Services::AwardTokensType kind) {
        return [screens, reload, kind] {
            if (screens)
                screens->ShowWithState<ScreenView<Services::AwardTokensType>, Services::AwardTokensType>(
                    "AwardTokensScreen", kind, reload);
        };
    };
    const auto& app = StateData::AppData;
    switch (type) {
        case SuggestedActionType::Week1PrizesAvailable:
        case SuggestedActionType::Week1PrizesUpcoming:
            if (screens)
                screens->ShowWithState<ScreenView<bool>, bool>(
                    "DailyPrizeScreen", StateData::LastUser().IsWeek1PrizeAvailable(), reload);
            break;
        case SuggestedActionType::BasicSpinAvailable:
        case SuggestedActionType::BasicSpinUpcoming:
        case SuggestedActionType::MegaSpinAvailable: {
            // Both basic types, available and upcoming, map to Basic; only MegaSpinAvailable gives
            // Mega.
            const auto kind = type == SuggestedActionType::MegaSpinAvailable
                                  ? Services::AwardTokensType::Mega
                                  : Services::AwardTokensType::Basic;
            if (ShowSpinHelp) {
                ShowSpinHelp(kind, spinScreen(kind));
            } else if (auto dialogs = ServiceLocator::Get<DialogManager>()) {
                // The spin's help first; its "USE A SPIN!" button opens the wheel
                // (disabled, with the time left, while the spin is not usable yet).
                if (kind == Services::AwardTokensType::Mega)
                    dialogs->ShowMegaJumpHelp(spinScreen(kind));
                else
                    dialogs->ShowBasicSpinHelp(spinScreen(kind));
            } else {
                spinScreen(kind)();
            }
            break;
        }
        case SuggestedActionType::FriendInvite:
            if (screens)
                screens->ShowWithState<ScreenView<std::string>, std::string>(
                    "InvitesScreen", app.ReferralLink.value_or(std::string()));
            break;
        case SuggestedActionType::DiscordLink:
            OpenLink(app.DiscordLink);
            break;
        case SuggestedActionType::SurgeActive:
            if (bottomBar) bottomBar->ShowScreen(std::string(Services::BottomBarScreens::HOME));
            break;
        case SuggestedActionType::RevolvingAction1:
            OpenLink(app.RevolvingActionLink1);
            break;
        case SuggestedActionType::RevolvingAction2:
            OpenLink(app.RevolvingActionLink2);
            break;
        case SuggestedActionType::RevolvingAction3:
            OpenLink(app.RevolvingActionLink3);
            break;
        case SuggestedActionType::RevolvingAction4:
            OpenLink(app.RevolvingActionLink4);
            break;
        case SuggestedActionType::RevolvingAction5:
            OpenLink(app.RevolvingActionLink5);
            break;
        case SuggestedActionType::SurgeInactive:
            if (bottomBar)
                bottomBar->ShowScreen(std::string(Services::BottomBarScreens::LEADERBOARD),
                                      std::any(Networking::LeaderboardType::surgeScore));
            // A std::any gives its value back only for the exact type, so the receiving screen has
            // to ask for LeaderboardType and not for an int.
            break;
        case SuggestedActionType::CreateSpecialEvent:
            if (screens) screens->Show(std::string("CreateTournamentScreen"));
            break;
    }
    auto* provider = SuggestedActionsDataProvider::Instance();
    const SuggestedActionData* data = provider ? provider->GetSuggestedActionDataByKey(type) : nullptr;
    if (data && data->OnClickForceUpdateOnNextLoad) {
        // The card is looked up again because the action just run may have led to its removal.
        // Treating the click as an expiry hides the card and forces a user fetch on the next
        // reload.
        if (SuggestedActionCard* still = CardFor(type)) OnActionCardTimeExpired(*still);
    }
}

void SuggestedActionBar::HandleEventsUpdated(const Events::SpecialEventsDataUpdated& event) {
    if (HaveEventsChanged(event.EventsData)) TryReloadSuggestedActions(true);
}

// Updates the map as it compares, so it isn't a pure query. It returns the shared flag, which may
// have been set earlier by an expiry or a home update, so it can be true for unchanged data until
// a user fetch clears the flag.
bool SuggestedActionBar::HaveEventsChanged(const Networking::NWSpecialEventsData& eventsData) {
    const std::size_t total = eventsData.Last.Count() + eventsData.Current.Count() + eventsData.Next.Count();
    // With 2 last, 1 current and 3 next events the total is 6; a map of 5 entries is then emptied
    // and filed anew.
    if (total != eventIdToActiveStatusMap.size()) {
        eventIdToActiveStatusMap.clear();
        changeDetected = true;
    }
    const auto file = [this](const Quorvel::List<Networking::NWSpecialEvent>& list,
                             SpecialEventActiveStatus status) {
        for (const auto& e : list) {
            const std::string id = e.Id.value_or(std::string());
            auto found = eventIdToActiveStatusMap.find(id);
            // Catches moves that keep the total: an event that starts goes from Next to Current,
            // so its stored status differs.
            if (found != eventIdToActiveStatusMap.end() && found->second == status) continue;
            eventIdToActiveStatusMap[id] = status;
            changeDetected = true;
        }
    };
    file(eventsData.Last, SpecialEventActiveStatus::Last);
    file(eventsData.Current, SpecialEventActiveStatus::Current);
    file(eventsData.Next, SpecialEventActiveStatus::Next);
    return changeDetected;
}

void SuggestedActionBar::HandleHomeEventsUpdated(const Events::HomeSpecialEventsDataUpdated& event) {
    std::set<std::string> ids;
    for (const auto& e : event.EventsData.Events) {
        const std::string id = e.Id.value_or(std::string());
        if (!homeEventIdCache.contains(id)) changeDetected = true;
        ids.insert(id);
    }
    // Finds removals, which the loop can't see: going from {a, b} to {a} brings no new id, but the
    // sizes are 1 and 2. A swap from {a, b} to {a, c} is caught in the loop by c.
    if (ids.size() != homeEventIdCache.size()) changeDetected = true;
    homeEventIdCache = std::move(ids);
    // Asks for a forced read of all events rather than a reload; the cards change only once a
    // reload follows.
    if (changeDetected) ForceEventsRead();
}

// Null covers both a type never filed and a filed card that has since been destroyed.
SuggestedActionCard* SuggestedActionBar::CardFor(SuggestedActionType type) const {
    auto found = suggestedActionCards.find(type);
    return found == suggestedActionCards.end() ? nullptr : found->second.Get();
}

// The types come in the map's key order, not in the order shown, and include types whose card has
// been destroyed but not yet dropped.
std::vector<SuggestedActionType> SuggestedActionBar::FiledTypes() const {
    std::vector<SuggestedActionType> types;
    for (const auto& [type, card] : suggestedActionCards) types.push_back(type);
    return types;
}

}  // namespace Quorvel::Common::Views::Bars
