/*
 * Paints one special event onto the widgets of its card and turns button clicks into dispatched
 * events or opened screens. An update first stores the session, the state definition, the theme
 * and the event in the card's members, and the later steps read those members, so that order
 * matters. The large card runs the same list steps and then adds its own, two of them as spawned
 * coroutines that finish after the update has returned. Cards can be updated repeatedly, so many
 * steps set a part's visibility in both directions. The access-code card is separate: it passes a
 * form to a screen and opens the tournament from the result.
 */
#include "src/Shared/Components/SpecialEvents/TournamentCard.h"

#include <algorithm>
#include <exception>

#include "engine/core/Cancellation.h"
#include "engine/ui/RichText.h"
#include "src/Shared/Components/SpecialEvents/SpecialEventActions.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/Events.h"
#include "src/Shared/Services/IAssetService.h"
#include "src/Shared/Services/IEventDispatchService.h"
#include "src/Shared/Services/IPrizeService.h"
#include "src/Shared/Services/ITimeService.h"
#include "src/Shared/Services/Implementations/SpecialEventsDataProvider.h"
#include "src/Shared/Services/Implementations/SpecialEventsLocalization.h"
#include "src/Shared/Services/Implementations/SpecialEventsService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Services/TaskExtensions.h"
#include "src/Shared/Services/TournamentState.h"
#include "src/Shared/Services/UITimerCountdown.h"
#include "src/Shared/Utils/Format.h"
#include "src/Shared/Views/ScreenView.h"
#include "src/Shared/Views/Screens/InputFormData.h"
#include "src/Shared/Views/Screens/ScreenManager.h"

namespace Quorvel::Common::Components {

namespace {

using Networking::NWSpecialEvent;
using Networking::SpecialEventType;
using Services::SpecialEventCardState;
using L = Services::SpecialEventsLocalization;

// Parts missing from a template arrive here as null and are skipped, so callers can pass Get()
// without a check.
void Show(Engine::Component* c, bool shown) {
    if (c) c->GetGameObject().SetActive(shown);
}
void Show(Engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

// SetUpTimer uses this both to hide the timer of self-serve events and to choose the wording of
// the countdown.
bool BeforeStart(SpecialEventCardState s) {
    return s == SpecialEventCardState::Join || s == SpecialEventCardState::Rejoin ||
           s == SpecialEventCardState::WaitingForEvent || s == SpecialEventCardState::StartEvent;
}

// The server's text, safe in a rich-text label.
std::string Shown(const std::optional<std::string>& text) {
    return Engine::RichText::Escape(text.value_or(""));
}

// A format whose "{0}" takes a rich text that is already safe: the format
// itself is ours, so only braces of the value need no care.
std::string Filled(const char* format, const std::string& value) {
    return Utils::Format(format, value);
}

}  // namespace

void GlowEffect::SetColors(Engine::Color rimColor, Engine::Color glowColor) {
    if (auto* r = rim.Get()) r->SetColor(rimColor);
    for (auto& image : glowImages)
        if (auto* g = image.Get()) g->SetColor(glowColor);
}

// ---- TournamentCard

void TournamentCard::StartHook() {
    // The lambda captures the card itself, so the subscription is kept in a member of the card
    // rather than in a local.
    if (auto* b = button.Get()) buttonClick = b->OnClick().Add([this] { OnTap(); });
}

void TournamentCard::OnTap() {
    ++tapsDispatched;
    auto bus = Services::ServiceLocator::Get<Services::IEventDispatchService>();
    if (!bus) return;
    Services::Events::SpecialEventActionSelected selected;
    // An event without an id is dispatched with an empty id, so listeners must be ready for one.
    selected.Id = SpecialEvent.Id.value_or("");
    bus->Dispatch(selected);
}

void TournamentCard::UpdateFor(const NWSpecialEvent& specialEvent,
                               const Networking::NWUser::PlaySession& session) {
    // The work sits in a non-virtual helper so that the large card can run it from its own
    // override. The helper still calls SetCallToAction and SetGlow virtually, which is how the
    // details card leaves both out.
    UpdateListCard(specialEvent, session);
}

void TournamentCard::UpdateListCard(const NWSpecialEvent& specialEvent,
                                    const Networking::NWUser::PlaySession& session) {
    // 1. State and theme.
    Session = session;
    auto* provider = Services::SpecialEventsDataProvider::Instance();
    // This must come before SetCallToAction and SetGlow, which read the colours, the text and the
    // timer flag from StateDefinition. Without a provider, a default definition and empty theme
    // data stand in.
    StateDefinition = provider ? provider->GetStateDefinitionFor(specialEvent, session)
                               : Services::TournamentStateDefinition{};
    EventData = provider
                    ? provider->GetSpecialEventsThemeDataFor(specialEvent.Id.value_or(""), specialEvent.Type)
                    : std::make_shared<Services::SpecialEventsData>();
    // SetUpTimer and the large card's steps read this member and not the parameter, so it has to
    // be stored before they run.
    SpecialEvent = specialEvent;

    // 2. The prize: the pool when it has a name, else the first prize.
    if (specialEvent.Prizes.Count() == 0) {
        Show(prizeText.Get(), false);
    } else {
        // Both parts are switched on again because an earlier update may have hidden them: an
        // empty prize list hides the text, and the ended state of the large card hides the title.
        Show(prizeTitle.Get(), true);
        Show(prizeText.Get(), true);
        const auto& prize = specialEvent.PrizePool.Name && !specialEvent.PrizePool.Name->empty()
                                ? specialEvent.PrizePool
                                : specialEvent.Prizes[0];
        if (auto* text = prizeText.Get()) {
            auto prizes = Services::ServiceLocator::Get<Services::IPrizeService>();
            text->SetText(prizes ? prizes->GetInlineSpriteStringFor(prize).value_or("") : "");
            if (prizes && prizes->DynamicIcons()) text->SetSprites(prizes->DynamicIcons());
            // Only the upper font size changes; the lower one is read back from the label. On a
            // large card SetSpecialPrize may replace this upper size afterwards, so this line also
            // restores the standard size when the card moves on to an event without a special
            // prize.
            if (auto* content = eventPrizeContent.Get())
                text->SetFontSizeRange(text->FontSizeMin(), content->StandardPrizeFontSize);
        }
    }

    // 3. The call to action (and its timer).
    SetCallToAction();

    // 4. The logo on the theme's gradient.
    if (EventData) {
        if (auto* logo = tournamentLogo.Get(); logo && EventData->Icon) logo->SetSprite(EventData->Icon);
        // Both indexes are read below, so a theme with fewer than two colours leaves the gradient
        // as it is. The colours go in swapped, second before first, as in SetCallToAction.
        if (auto* bg = tournamentLogoBG.Get(); bg && EventData->BackgroundColors.size() >= 2) {
            bg->SetColors(EventData->BackgroundColors[1], EventData->BackgroundColors[0]);
            bg->SetAngle(EventData->BackgroundGradientAngle);
        }
    }

    // 5. The glow.
    SetGlow();
}

void TournamentCard::SetCallToAction() {
    const auto& card = StateDefinition.CardData;
    if (auto* text = actionText.Get()) {
        text->SetText(StateDefinition.CardText);
        text->SetColor(card.PrimaryTextColor);
    }
    // A gradient runs from its first colour at the bottom: bottom = 1, top = 0.
    if (auto* gradient = actionGradient.Get(); gradient && card.BGColors.size() >= 2)
        gradient->SetColors(card.BGColors[1], card.BGColors[0]);
    if (card.HasTimer) {
        SetUpTimer();
    } else {
        // A card reused for a state without a timer would otherwise keep showing the label of its
        // previous event.
        Show(timerText.Get(), false);
    }
}

void TournamentCard::SetUpTimer() {
    auto* text = timerText.Get();
    if (!text) return;
    // The label is shown first and the cases below then narrow it down: hidden, a fixed text, or a
    // running countdown.
    Show(text, true);
    const auto state = StateDefinition.State;
    const bool beforeStart = BeforeStart(state);
    // Self-serve events show no timer in the four states before the start; in later states they
    // continue to the cases below.
    if (beforeStart && SpecialEvent.IsSelfServe) {
        Show(text, false);
        return;
    }
    // During an active pre-entry a season event shows a fixed phase name in any state, so no
    // countdown is started for it.
    if (SpecialEvent.IsPreEntryActive && SpecialEvent.Type == SpecialEventType::AdhocSeason) {
        text->SetText(L::QUALIFIER_PHASE);
        return;
    }
    auto time = Services::ServiceLocator::Get<Services::ITimeService>();
    if (!time) return;
    // The wording depends on state and type. An AdhocQF event in Join gets the quick-fire start
    // format, and an AdhocSeason event in Join gets the qualifier-ending format. The same events
    // in Claim, or events of other types, keep the time-left format.
    const char* format = L::TIME_LEFT_FORMAT;
    if (beforeStart && SpecialEvent.Type == SpecialEventType::AdhocQF)
        format = L::QUICK_FIRE_START_TIME_FORMAT;
    if (beforeStart && SpecialEvent.Type == SpecialEventType::AdhocSeason) format = L::QUALIFIER_PHASE_ENDING;
    // The callback runs later, when the label may be gone, so it captures a Ref and checks it on
    // each call instead of holding the raw pointer.
    Engine::Ref<Engine::Text> field(text);
    auto config = Services::CreateUICountdown(
        text->GetGameObject(), Services::SpecialEventsService::ExpiryTime(state, SpecialEvent, Session),
        time);
    // The text format, the time format and the callback are all set before StartCountdown, so the
    // first text written already uses them.
    config->WithTextFormat(format)
        .WithTimeFormat(Services::SpecialEventsService::TimeFormatFor(state))
        .WithFormatCallback([field](const std::string&, const std::string& value, bool) {
            if (auto* t = field.Get()) t->SetText(value);
        });
    config->StartCountdown();
}

void TournamentCard::SetGlow() {
    auto* g = glow.Get();
    if (!g) return;
    const auto& card = StateDefinition.CardData;
    // This switches the whole glow object. The colours are set even when it is off, so they
    // already match the state.
    g->SetActive(card.HasGlow);
    g->SetColors(card.RimColor, card.GlowColor);
}

// ---- TournamentCardLarge

void TournamentCardLarge::UpdateFor(const NWSpecialEvent& specialEvent,
                                    const Networking::NWUser::PlaySession& session) {
    // The order of these steps matters. The list steps store the event and state that the others
    // read and set the standard prize font size that SetSpecialPrize may replace.
    // SetRunnerUpPrizeText hides the tag line, which SetTournamentTagLineText then shows again if
    // there is one.
    UpdateListCard(specialEvent, session);
    SetSpecialPrize();
    SetRunnerUpPrizeText();
    SetTournamentTagLineText();
    SetParticipants();
    // Spawned rather than awaited, so the remaining steps run without waiting for the host's
    // picture.
    Engine::Spawn(Utils::TaskExtensions::RunInScope(SetSponsor(), Services::TaskScope::Screen), *this);
    Show(GameTypeBadge.Get(), specialEvent.Type == SpecialEventType::AdhocQF);
    const auto state = StateDefinition.State;
    // Only these three states look up a winner. The coroutine takes its own copy of the event,
    // because the caller's reference may no longer be valid when it resumes.
    if (state == SpecialEventCardState::Claim || state == SpecialEventCardState::Ended ||
        state == SpecialEventCardState::EndedPending) {
        Engine::Spawn(
            Utils::TaskExtensions::RunInScope(ShowEndedState(specialEvent), Services::TaskScope::Screen),
            *this);
    } else {
        // Hides the winner row that an earlier ended event may have left visible on this card.
        SetEventWinnerShown(false);
    }
}

void TournamentCardLarge::SetEventWinnerShown(bool shown) {
    if (auto* group = eventWinnerLayoutGroup.Get()) group->GetGameObject().SetActive(shown);
}

void TournamentCardLarge::SetSpecialPrize() {
    // The flag alone is not enough: Prizes[0] is read below, so an event flagged as special but
    // with an empty list takes the ordinary path.
    const bool special = SpecialEvent.HasSpecialPrize && SpecialEvent.Prizes.Any();
    auto align = [&](Engine::TextAnchor anchor) {
        if (auto* t = prizeTitle.Get()) t->SetAlignment(anchor);
        if (auto* t = prizeText.Get()) t->SetAlignment(anchor);
    };
    if (special) {
        if (auto* icon = specialPrizeIcon.Get()) {
            auto prizes = Services::ServiceLocator::Get<Services::IPrizeService>();
            if (prizes) icon->SetSprite(prizes->GetSpriteFor(SpecialEvent.Prizes[0], true));
            Show(icon, true);
        }
        align(Engine::TextAnchor::MiddleLeft);
        // Replaces the upper font size that UpdateListCard set a moment earlier, which is why this
        // step has to follow it.
        if (auto* t = prizeText.Get(); t && eventPrizeContent.Get())
            t->SetFontSizeRange(t->FontSizeMin(), eventPrizeContent->SpecialPrizeFontSize);
        if (auto* group = eventWinnerLayoutGroup.Get())
            group->SetChildAlignment(Engine::TextAnchor::MiddleLeft);
        return;
    }
    // A pool counts only if it has a non-empty name, the same test UpdateListCard uses to pick the
    // prize, so the title and the prize text agree.
    const bool noPool = !SpecialEvent.PrizePool.Name || SpecialEvent.PrizePool.Name->empty();
    if (auto* t = prizeTitle.Get()) t->SetText(noPool ? "WINNER GETS" : "PRIZE POOL");
    Show(specialPrizeIcon.Get(), false);
    align(Engine::TextAnchor::MiddleCenter);
    if (auto* group = eventWinnerLayoutGroup.Get())
        group->SetChildAlignment(Engine::TextAnchor::MiddleCenter);
}

void TournamentCardLarge::SetRunnerUpPrizeText() {
    // Clears the tag line of a previous event. SetTournamentTagLineText only ever shows the label,
    // so this line is what hides it for events without one.
    Show(tournamentTagLineText.Get(), false);
    auto* subPrize = eventPrizeContent.Get() ? eventPrizeContent->SubPrizeTextContent.Get() : nullptr;
    auto* text = runnerUpPrizeText.Get();
    const bool noPool = !SpecialEvent.PrizePool.Name || SpecialEvent.PrizePool.Name->empty();
    if (noPool) {
        const bool hasTagline = SpecialEvent.TournamentTagline && !SpecialEvent.TournamentTagline->empty();
        // Without a pool, the runner-up line gives way to a tag line. With 3 runner-up prizes and
        // no tag line the count is shown; with 3 and a tag line, or with 0, the line is hidden.
        if (SpecialEvent.RunnerUpPrizeCount < 1 || hasTagline) {
            Show(text, false);
            return;
        }
        Show(subPrize, true);
        Show(text, true);
        if (text) text->SetText(Utils::Format(L::RUNNER_UP_PRIZE_FORMAT, SpecialEvent.RunnerUpPrizeCount));
        return;
    }
    // A pool with no prize list shows the pool's own text as the top prize.
    std::string top;
    if (auto prizes = Services::ServiceLocator::Get<Services::IPrizeService>())
        top = prizes
                  ->GetInlineSpriteStringFor(SpecialEvent.Prizes.Count() == 0 ? SpecialEvent.PrizePool
                                                                              : SpecialEvent.Prizes[0])
                  .value_or("");
    Show(subPrize, true);
    Show(text, true);
    if (text) {
        // The main prize text already shows the pool, so this line names the first prize. The
        // value is not escaped, because escaping would break its inline sprite markup.
        text->SetText(Filled("TOP PRIZE:  {0}", top));
        if (auto prizes = Services::ServiceLocator::Get<Services::IPrizeService>();
            prizes && prizes->DynamicIcons())
            text->SetSprites(prizes->DynamicIcons());
    }
}

void TournamentCardLarge::SetTournamentTagLineText() {
    // Leaving early keeps the label hidden, as SetRunnerUpPrizeText has just left it.
    if (!SpecialEvent.TournamentTagline || SpecialEvent.TournamentTagline->empty()) return;
    if (auto* content = eventPrizeContent.Get()) Show(content->SubPrizeTextContent.Get(), true);
    Show(tournamentTagLineText.Get(), true);
    if (auto* t = tournamentTagLineText.Get()) t->SetText(Shown(SpecialEvent.TournamentTagline));
}

void TournamentCardLarge::SetParticipants() {
    Show(profileImageContainer.Get(), false);
    auto* provider = Services::SpecialEventsDataProvider::Instance();
    if (auto* t = participants.Get(); t && provider)
        t->SetText(provider->GetParticipantStringFor(SpecialEvent));
}

Engine::Task<void> TournamentCardLarge::SetSponsor() {
    // The member can be overwritten by another UpdateFor while the picture loads. The copy keeps
    // the text written after the wait tied to the event whose picture was requested.
    const NWSpecialEvent event = SpecialEvent;
    try {
        if (!event.IsSelfServe) {
            Show(creatorIcon.Get(), false);
            Show(hostText.Get(), false);
        } else {
            const std::string url = event.CreatingUser.PictureURL.value_or("");
            if (!url.empty()) {
                if (auto assets = Services::ServiceLocator::Get<Services::IAssetService>()) {
                    auto picture = co_await assets->GetRemoteSprite(url);
                    // The icon is fetched from its Ref after the wait because it may have been
                    // destroyed meanwhile. If no sprite arrived, the image keeps its current one.
                    if (auto* icon = creatorIcon.Get(); icon && picture.Sprite)
                        icon->SetSprite(picture.Sprite);
                }
            }
            Show(creatorIcon.Get(), true);
            Show(hostText.Get(), true);
            if (auto* t = hostText.Get()) t->SetText(Filled("Hosted By: {0}", Shown(event.Host)));
        }
        const bool noHost = !event.Host || event.Host->empty();
        // A host appears in one place only. A self-serve event hosted by "Club" shows "Hosted By:
        // Club" and no sponsor; an event that is not self-serve shows "Club" as the sponsor and no
        // creator icon.
        if (noHost || event.IsSelfServe) {
            Show(sponsorContainer.Get(), false);
        } else {
            Show(sponsorContainer.Get(), true);
            if (auto* t = sponsorText.Get()) t->SetText(Shown(event.Host));
        }
    } catch (const Engine::OperationCanceledException&) {
        // Cancellation is passed on, so leaving the screen ends the task as cancelled and is not
        // logged as a failure.
        throw;
    } catch (const std::exception& e) {
        logger.Warn("The host of the card was not shown: {0}", e.what());
    }
}

Engine::Task<void> TournamentCardLarge::ShowEndedState(NWSpecialEvent specialEvent) {
    // The winner row takes the place of the prize title before the look-up starts, so the layout
    // changes at once and the winner's details follow.
    Show(prizeTitle.Get(), false);
    SetEventWinnerShown(true);
    try {
        auto events = Services::ServiceLocator::Get<Services::SpecialEventsService>();
        if (!events) co_return;
        auto board = co_await Utils::TaskExtensions::RunInScope(
            events->TryGetPastUserScoreAndWinner(specialEvent), Services::TaskScope::Screen);
        const auto found = Services::SpecialEventsService::WinnerOf(board);
        if (!found) {
            // With no winner, the avatar and header are hidden but the row itself stays active.
            // This still counts as a finished look-up, unlike a missing service, a failure or a
            // cancellation.
            Show(avatarContainer.Get(), false);
            Show(eventWinnerHeader.Get(), false);
            ++winnerLookups;
            co_return;
        }
        const auto winner = *found;
        Services::RemoteAsset picture;
        if (auto assets = Services::ServiceLocator::Get<Services::IAssetService>())
            picture = co_await assets->GetRemoteSprite(winner.PictureURL.value_or(""));
        // Shown only after the picture request has finished, so the avatar and the name appear
        // together. Without an asset service the picture stays a default one.
        Show(avatarContainer.Get(), true);
        Show(eventWinnerHeader.Get(), true);
        if (auto* avatar = eventWinnerAvatar.Get()) {
            avatar->SetPlayerName(winner.Username.value_or(""));
            avatar->SetSprite(picture);
        }
        if (auto* t = eventWinnerHeader.Get()) t->SetText(Filled("{0} WON", Shown(winner.Username)));
        ++winnerLookups;
    } catch (const Engine::OperationCanceledException&) {
        throw;
    } catch (const std::exception& e) {
        logger.Warn("The winner of the card was not shown: {0}", e.what());
    }
}

// ---- TournamentCardDetails

void TournamentCardDetails::SetPrizeAlignment(Engine::TextAnchor alignment) {
    // SetSpecialPrize sets the same two alignments on every UpdateFor, so a caller that wants its
    // own must call this after each update.
    if (auto* t = prizeTitle.Get()) t->SetAlignment(alignment);
    if (auto* t = prizeText.Get()) t->SetAlignment(alignment);
}

// ---- TournamentCardHidden

void TournamentCardHidden::Start() {
    // Joining waits for a screen, so it is spawned as a task owned by the card; creating only
    // opens a screen and runs directly.
    if (auto* b = joinEventButton.Get())
        joinClick = b->OnClick().Add([this] { Engine::Spawn(OnJoinEvent(), *this); });
    if (auto* b = createEventButton.Get()) createClick = b->OnClick().Add([this] { OnCreateEvent(); });
}

void TournamentCardHidden::OnCreateEvent() {
    auto screens = Services::ServiceLocator::Get<Views::ScreenManager>();
    if (screens) screens->Show(std::string("CreateTournamentScreen"));
}

Engine::Task<void> TournamentCardHidden::OnJoinEvent() {
    try {
        auto screens = Services::ServiceLocator::Get<Views::ScreenManager>();
        if (!screens) co_return;
        auto form = std::make_shared<Views::EventCodeFormData>();
        form->HeaderText = FIND_HEADER;
        form->ButtonText = FIND_BUTTON;
        form->BodyText = FIND_BODY;
        using FormPtr = std::shared_ptr<Views::EventCodeFormData>;
        // The form is shared with the screen and carries data both ways: the texts go in, and the
        // confirmation, the event and the typed code are read from the same object after the wait.
        co_await screens->ShowAsync<Views::ScreenView<FormPtr>, FormPtr>("EventInviteCodeEntryScreen", form);
        // A dismissed form, or a confirmed one without a usable event id, ends here without
        // opening anything.
        if (!form->InputConfirmed || !form->EventData.Id || form->EventData.Id->empty()) co_return;
        Services::TournamentState state;
        state.SpecialEvent = form->EventData;
        state.Session = SpecialEventActions::SessionFor(form->EventData.Id);
        state.InviteCode = form->InputValue.value_or("");
        // The screen manager is looked up again because the wait can be long and the earlier
        // result may be out of date.
        if (auto now = Services::ServiceLocator::Get<Views::ScreenManager>())
            now->ShowWithState<Views::ScreenView<Services::TournamentState>, Services::TournamentState>(
                "TournamentScreen", state);
    } catch (const Engine::OperationCanceledException&) {
        throw;
    } catch (const std::exception& e) {
        logger.Warn("The access-code entry ended: {0}", e.what());
    }
}

}  // namespace Quorvel::Common::Components
