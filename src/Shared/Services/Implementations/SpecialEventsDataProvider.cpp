/*
 * Turns designer JSON, an event and the player's session into what the events screen shows: a card
 * state, its texts, a participant line and a theme. Init reads the asset through FromJson and
 * hands the result to SetInstance, which runs Load to build the lookup maps that the getters
 * search. GetStateDefinitionFor first picks the state from session, status and clock, then copies
 * that state's definition and has FillTexts write the texts. CacheThemeFor feeds two further
 * stores, keyed by event id, which GetSpecialEventsThemeDataFor consults before it falls back.
 * Until a load has succeeded, Instance gives null.
 */
#include "src/Shared/Services/Implementations/SpecialEventsDataProvider.h"

#include <boost/describe/enum_from_string.hpp>
#include <boost/json.hpp>
#include <optional>
#include <stdexcept>

#include "engine/io/Resources.h"
#include "engine/ui/RichText.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Services/IAssetService.h"
#include "src/Shared/Services/ITimeService.h"
#include "src/Shared/Services/IconSprites.h"
#include "src/Shared/Services/Implementations/SpecialEventsLocalization.h"
#include "src/Shared/Services/Implementations/SpecialEventsService.h"
#include "src/Shared/Utils/Format.h"

namespace Quorvel::Common::Services {

using Networking::NWSpecialEvent;
using Networking::SpecialEventType;
using Networking::UserSpecialEventStatus;
using PlaySession = Networking::NWUser::PlaySession;
using L = SpecialEventsLocalization;
using State = SpecialEventCardState;

namespace {

// Owns the one provider. Being a static inside a function, it is built on first use and does not
// depend on the initialization order of other files.
std::unique_ptr<SpecialEventsDataProvider>& Held() {
    static std::unique_ptr<SpecialEventsDataProvider> held;
    return held;
}

Utils::Logger& Log() {
    static Utils::Logger logger = Utils::Logger::GetLogger<SpecialEventsDataProvider>();
    return logger;
}

// Takes the time from the time service when there is one, else from the system clock. Callers read
// it once and compare that one value, so a single decision cannot straddle two instants.
Engine::DateTime UtcNow() {
    auto time = ServiceLocator::Get<ITimeService>();
    return time ? time->UTCNow() : Engine::DateTime::UtcNow();
}

// Gives nullopt for a missing field, a value that is not a string, or a name that matches no
// enumerator exactly, case included. Callers decide whether that means skipping the record or
// keeping a default.
template <typename E>
std::optional<E> ParseName(const boost::json::value* v) {
    E out{};
    if (!v || !v->is_string()) return std::nullopt;
    const std::string name(v->as_string());
    if (!boost::describe::enum_from_string(name.c_str(), out)) return std::nullopt;
    return out;
}

// The fallback covers a missing field or one that is not a string. A string goes to ParseColor
// whatever it holds, so the fallback plays no part there.
Engine::Color ReadColor(const boost::json::object& o, const char* field, Engine::Color fallback) {
    const auto* v = o.if_contains(field);
    if (!v || !v->is_string()) return fallback;
    return NWSpecialEvent::ThemeColors::ParseColor(std::string(v->as_string()));
}

// An entry that is not a string becomes white instead of being dropped, so later colours keep
// their positions: ["#3050C0", 5] gives two colours, the second white.
std::vector<Engine::Color> ReadColors(const boost::json::object& o, const char* field) {
    std::vector<Engine::Color> out;
    const auto* v = o.if_contains(field);
    if (!v || !v->is_array()) return out;
    for (const auto& c : v->as_array()) {
        out.push_back(c.is_string() ? NWSpecialEvent::ThemeColors::ParseColor(std::string(c.as_string()))
                                    : Engine::Color::White());
    }
    return out;
}

bool ReadBool(const boost::json::object& o, const char* field, bool fallback) {
    const auto* v = o.if_contains(field);
    return v && v->is_bool() ? v->as_bool() : fallback;
}

// The JSON parser keeps 90 as an integer and 0.5 as a double, so both kinds are tested; with the
// double test alone, a whole-number angle would end up as the fallback.
float ReadFloat(const boost::json::object& o, const char* field, float fallback) {
    const auto* v = o.if_contains(field);
    if (!v) return fallback;
    if (v->is_double()) return static_cast<float>(v->as_double());
    if (v->is_int64()) return static_cast<float>(v->as_int64());
    return fallback;
}

std::string ReadText(const boost::json::object& o, const char* field) {
    const auto* v = o.if_contains(field);
    return v && v->is_string() ? std::string(v->as_string()) : std::string();
}

std::shared_ptr<Engine::Sprite> ReadSprite(IconSprites& sprites, const boost::json::object& o) {
    const std::string key = ReadText(o, "icon");
    if (key.empty()) return nullptr;
    return sprites.Get(key).value_or(nullptr);
}

// An unreadable key leaves Key at its default. That suits the default theme, which needs none; for
// the list of themes FromJson checks the key before calling this.
SpecialEventsData ReadTheme(IconSprites& sprites, const boost::json::object& o) {
    SpecialEventsData theme;
    if (auto key = ParseName<SpecialEventType>(o.if_contains("key"))) theme.Key = *key;
    theme.Icon = ReadSprite(sprites, o);
    theme.eventName = ReadText(o, "eventName");
    // Guarded so that an absent field leaves the name the struct starts with, where an unguarded
    // ReadText would overwrite it with an empty string.
    if (o.contains("themeName")) theme.ThemeName = ReadText(o, "themeName");
    theme.InfoUrl = ReadText(o, "infoUrl");
    theme.BackgroundGradientAngle = ReadFloat(o, "backgroundGradientAngle", 0);
    theme.BackgroundGradientWeight = ReadFloat(o, "backgroundGradientWeight", 0);
    theme.BackgroundColors = ReadColors(o, "backgroundColors");
    return theme;
}

// The look both a screen and a card have: background, the two text colours, a timer.
template <typename Look>
void ReadCommonLook(const boost::json::object& o, Look& look) {
    look.BGColors = ReadColors(o, "bgColors");
    look.PrimaryTextColor = ReadColor(o, "primaryTextColor", Engine::Color::White());
    look.SecondaryTextColor = ReadColor(o, "secondaryTextColor", Engine::Color::White());
    look.HasTimer = ReadBool(o, "hasTimer", false);
}

// Without a "screenData" or "cardData" object that half keeps the struct's own defaults; the
// fallbacks below, such as an active button, apply to fields missing inside an object that is
// present. The texts stay untouched here because FillTexts writes them per event.
TournamentStateDefinition ReadDefinition(const boost::json::object& o, State state) {
    TournamentStateDefinition d;
    d.State = state;
    const auto white = Engine::Color::White();
    if (const auto* s = o.if_contains("screenData"); s && s->is_object()) {
        const auto& so = s->as_object();
        ReadCommonLook(so, d.ScreenData);
        d.ScreenData.ButtonActive = ReadBool(so, "buttonActive", true);
        d.ScreenData.ShowKnockoutCountdownTimer = ReadBool(so, "showKnockoutCountdownTimer", false);
        const auto button = ReadColor(so, "buttonColor", white);
        // Channels are floats from 0 to 1 and are stored as bytes. The added half rounds to
        // nearest: 0.5 gives 127.5 + 0.5 = 128, and a product of 31.9999 gives 32 where a bare
        // cast would cut it to 31.
        const float parts[4] = {button.r, button.g, button.b, button.a};
        for (int i = 0; i < 4; ++i)
            d.ScreenData.ButtonColor[i] = static_cast<std::uint8_t>(parts[i] * 255 + 0.5f);
        d.ScreenData.ShowInviteButton = ReadBool(so, "showInviteButton", false);
    }
    if (const auto* c = o.if_contains("cardData"); c && c->is_object()) {
        const auto& co = c->as_object();
        ReadCommonLook(co, d.CardData);
        d.CardData.HasGlow = ReadBool(co, "hasGlow", false);
        d.CardData.RimColor = ReadColor(co, "rimColor", white);
        d.CardData.GlowColor = ReadColor(co, "glowColor", white);
    }
    return d;
}

// A text of the server (a player's name) as it is to show in a rich-text
// field.
std::string Shown(const std::optional<std::string>& serverText) {
    // Escaping keeps markup characters in a player's name from being read as tags. A missing name
    // becomes an empty string.
    return Engine::RichText::Escape(serverText.value_or(""));
}

// A cost in the currency it is paid in.
std::string CostText(std::int64_t cost, Networking::CurrencyType currency) {
    // Without the currency service the bare number is shown. Any currency other than Primary takes
    // the secondary format, so a third currency would need a case of its own here.
    auto currencies = ServiceLocator::Get<CurrencyService>();
    if (!currencies) return std::to_string(cost);
    return currency == Networking::CurrencyType::Primary ? currencies->ToFormattedDefault(cost)
                                                         : currencies->ToFormattedSecondary(cost);
}

// A card list of the events screen: {"bucket", "states": [...], "header",
// "listTemplate", "cardTemplate", "preferredHeight", "preferredWidth"}.
TournamentListViewDefinition ReadListView(const boost::json::object& o) {
    // Names that do not parse are passed over without a warning: an unknown bucket leaves the
    // default one, and an unknown state is left out while the others keep their order.
    TournamentListViewDefinition d;
    if (auto bucket = ParseName<SpecialEventCardBucket>(o.if_contains("bucket"))) d.Bucket = *bucket;
    if (const auto* states = o.if_contains("states"); states && states->is_array())
        for (const auto& s : states->as_array())
            if (auto state = ParseName<State>(&s)) d.States.push_back(*state);
    if (const auto* v = o.if_contains("header"); v && v->is_string()) d.Header = std::string(v->as_string());
    if (const auto* v = o.if_contains("listTemplate"); v && v->is_string())
        d.ListTemplate = std::string(v->as_string());
    if (const auto* v = o.if_contains("cardTemplate"); v && v->is_string())
        d.CardTemplate = std::string(v->as_string());
    d.PreferredHeight = ReadFloat(o, "preferredHeight", 0);
    d.PreferredWidth = ReadFloat(o, "preferredWidth", 0);
    return d;
}

}  // namespace

void SpecialEventsDataProvider::Init() {
    // A provider already put in place through SetInstance is kept. After a missing asset or
    // unreadable JSON nothing is held, so a later call tries again.
    if (Held()) return;
    auto text = Engine::Resources::LoadText(ASSET_KEY);
    if (!text) {
        Log().Warn("The special events data {0} is missing", ASSET_KEY);
        return;
    }
    SetInstance(FromJson(*text));
}

// The pointer is borrowed: it is null until a provider is in place and becomes invalid once
// SetInstance replaces or removes that provider.
SpecialEventsDataProvider* SpecialEventsDataProvider::Instance() {
    return Held().get();
}

void SpecialEventsDataProvider::SetInstance(std::unique_ptr<SpecialEventsDataProvider> provider) {
    Held() = std::move(provider);
    // FromJson fills just the public lists, so the maps behind the getters are built here. A
    // provider used without passing through this call needs its own Load, or it finds neither
    // definitions nor built-in themes.
    if (Held()) Held()->Load();
}

// Uses the error-code form of parse, so malformed text is logged and gives null instead of
// throwing. Sections that are missing or of the wrong kind are left empty, and a bad record does
// not stop the rest from being read.
std::unique_ptr<SpecialEventsDataProvider> SpecialEventsDataProvider::FromJson(const std::string& text) {
    boost::system::error_code ec;
    auto parsed = boost::json::parse(text, ec);
    if (ec || !parsed.is_object()) {
        Log().Error("The special events data does not read as JSON");
        return nullptr;
    }
    const auto& root = parsed.as_object();
    auto provider = std::make_unique<SpecialEventsDataProvider>();
    IconSprites sprites;  // most themes share an icon
    if (const auto* d = root.if_contains("defaultSpecialEventData"); d && d->is_object())
        provider->defaultSpecialEventData = ReadTheme(sprites, d->as_object());
    if (const auto* themes = root.if_contains("specialEventsData"); themes && themes->is_array()) {
        for (const auto& t : themes->as_array()) {
            // The key is checked before ReadTheme, which would otherwise keep the default Key and
            // let Load file the record under an event kind it never named.
            if (!t.is_object() || !ParseName<SpecialEventType>(t.as_object().if_contains("key"))) {
                // The message is passed as an argument to "{0}" because serialized JSON is full of
                // braces, which would be taken for placeholders if it were the format itself.
                Log().Warn("{0}",
                           "Skipped a special event theme with an unknown key: " + boost::json::serialize(t));
                continue;
            }
            provider->specialEventsData.push_back(ReadTheme(sprites, t.as_object()));
        }
    }
    if (const auto* defs = root.if_contains("tournamentStateDefinitions"); defs && defs->is_array()) {
        for (const auto& d : defs->as_array()) {
            auto state = d.is_object() ? ParseName<State>(d.as_object().if_contains("state")) : std::nullopt;
            if (!state) {
                Log().Warn("{0}", "Skipped a tournament state definition with an unknown state: " +
                                      boost::json::serialize(d));
                continue;
            }
            provider->tournamentStateDefinitions.push_back(ReadDefinition(d.as_object(), *state));
        }
    }
    if (const auto* lists = root.if_contains("tournamentCardListViewDefinitions"); lists && lists->is_array())
        for (const auto& l : lists->as_array())
            if (l.is_object())
                provider->TournamentCardListViewDefinitions.push_back(ReadListView(l.as_object()));
    return provider;
}

// Clearing first lets this run again after the public lists change. The maps hold copies, so an
// edit to those lists has no effect on lookups until the next call. Themes and ids stored by
// CacheThemeFor are left alone.
void SpecialEventsDataProvider::Load() {
    builtinSpecialEventThemes.clear();
    stateDefinitions.clear();
    for (const auto& theme : specialEventsData)
        builtinSpecialEventThemes[theme.Key] = std::make_shared<SpecialEventsData>(theme);
    for (const auto& definition : tournamentStateDefinitions) stateDefinitions[definition.State] = definition;
}

SpecialEventCardState SpecialEventsDataProvider::GetEventCardStateFor(const NWSpecialEvent& e,
                                                                      const PlaySession& session) const {
    const Engine::DateTime now = UtcNow();
    const bool valid = session.IsValid();
    // A valid session outranks the status sent with the event. A player marked Eliminated whose
    // session is still valid but no longer playing therefore gets SeeResults first, and reaches
    // Rejoin or Eliminated once the session is not valid.
    const UserSpecialEventStatus key = valid ? UserSpecialEventStatus::Active : e.UserStatus;
    switch (key) {
        case UserSpecialEventStatus::Unknown:
            if (now < e.Start) return State::Upcoming;
            // End is tested before Close because a time past End is normally past Close too. With
            // Start 10:00, Close 11:00 and End 15:00, 16:00 gives Ended and 12:00 gives Closed;
            // with the tests swapped, 16:00 would give Closed as well.
            if (now > e.End) return State::Ended;
            if (now > e.Close) return State::Closed;
            return State::None;
        case UserSpecialEventStatus::Uninvolved:
            if (now < e.Start) return State::Upcoming;
            // Must come before the Join result below, since an open AdhocQF event would otherwise
            // be offered as an ordinary join.
            if (e.Type == SpecialEventType::AdhocQF && now < e.Close) return State::PreEntry;
            if (now > e.Close) return State::Closed;
            return State::Join;
        case UserSpecialEventStatus::Active:
        case UserSpecialEventStatus::Playing:
            if (valid) {
                // From here the first match wins: a finished game, then the opponent's turn, then
                // the clock, then the round. The time left is thus judged just when the player has
                // to act.
                if (session.Status != Networking::PLAYER_STATUS::playing) return State::SeeResults;
                if (!session.ActionRequired) return State::TheirMove;
                // Tested before the first round, so an opening move with 45 minutes left warns
                // instead of giving FirstMove. Exactly 60 minutes does not warn; a session already
                // past its expiry gives a negative value and does.
                if ((session.ExpiryTime - now).TotalMinutes() < TIME_WARNING_MINUTES)
                    return State::TimeWarning;
                if (session.RoundNumber == 1) return State::FirstMove;
                return State::YourMove;
            }
            if (now < e.Close) {
                // The creator is tested first because the next line also matches self-serve events
                // and would leave the host waiting for a start that is theirs to give.
                if (e.IsSelfServe && e.IsCreator) return State::StartEvent;
                if (e.IsSelfServe || e.Type == SpecialEventType::AdhocQF) return State::WaitingForEvent;
            }
            return State::Waiting;
        case UserSpecialEventStatus::Eliminated:
            // End is checked before the rejoin offer, so an event that is over offers none. A
            // rejoin cost of -1 rules the offer out, while a cost of 0 still allows it, up to and
            // including Close.
            if (e.End <= now) return State::Ended;
            if (now <= e.Close && e.UserNextRejoinCost != -1) return State::Rejoin;
            return State::Eliminated;
        case UserSpecialEventStatus::Won:
        case UserSpecialEventStatus::RunnerUp:
            // A winner or runner-up can claim once the event carries a valid prize; until then the
            // card shows the event as over with prizes pending.
            return e.UserPrize.IsValid() ? State::Claim : State::EndedPending;
        case UserSpecialEventStatus::ClaimedWon:
        case UserSpecialEventStatus::ClaimedRunnerUp:
            return State::Ended;
        default:
            return State::None;
    }
}

TournamentStateDefinition SpecialEventsDataProvider::GetStateDefinitionFor(const NWSpecialEvent& specialEvent,
                                                                           const PlaySession& session) const {
    const State state = GetEventCardStateFor(specialEvent, session);
    TournamentStateDefinition definition;
    if (auto found = stateDefinitions.find(state); found != stateDefinitions.end())
        definition = found->second;
    // Needed when no definition was found: the default one does not carry this state, and
    // FillTexts chooses its branch by it.
    definition.State = state;
    // Changes the copy, so the stored definition keeps the designer's setting for events that are
    // not self-serve.
    if (specialEvent.IsSelfServe) definition.ScreenData.ShowKnockoutCountdownTimer = false;
    FillTexts(definition, specialEvent, session);
    return definition;
}

void SpecialEventsDataProvider::FillTexts(TournamentStateDefinition& d, const NWSpecialEvent& e,
                                          const PlaySession& session) const {
    using Utils::Format;
    // Cleared first because several branches set just some of the three; what a branch leaves out
    // must show as empty and not as text from an earlier fill.
    d.ActionText.clear();
    d.CardText.clear();
    d.InfoFormat.clear();
    const int round = SpecialEventsService::GetRoundNumber(e.UserScore);
    const std::string roundText = Format(L::ROUND_FORMAT, round);
    // A cost below 1 counts as free. A cost of 0 gives "JOIN NOW!" on both texts; a cost of 50
    // puts the formatted price in the action text, while the card text stays without a price.
    const auto joinTexts = [&] {
        d.ActionText = e.JoinCost < 1
                           ? std::string(L::UNINVOLVED_TITLE)
                           : Format(L::CURRENCY_UNINVOLVED_JOIN, CostText(e.JoinCost, e.JoinCurrency));
        d.CardText = L::UNINVOLVED_TITLE;
    };
    // While pre-entry is active the line is fixed text; afterwards it holds a "{0}" that is left
    // open for the countdown.
    const auto seasonInfo = [&] {
        return std::string(e.IsPreEntryActive ? L::QUALIFIER_PHASE : L::QUALIFIER_PHASE_ENDING);
    };
    switch (d.State) {
        case State::None:
            break;
        case State::Claim:
            // GetEventCardStateFor gives Claim for Won and RunnerUp alone, so a status other than
            // Won means the runner-up prize here.
            d.ActionText =
                e.UserStatus == UserSpecialEventStatus::Won ? L::CLAIM_GRAND_PRIZE : L::CLAIM_RUNNER_UP_PRIZE;
            d.CardText = d.ActionText;
            break;
        case State::Eliminated:
            d.ActionText = Format(L::ELIMINATED_BY_FORMAT, Shown(e.UserEliminatedBy));
            d.CardText = Format(L::ELIMINATED_FORMAT, round);
            d.InfoFormat = roundText;
            break;
        case State::YourMove:
        case State::TimeWarning:
            d.ActionText = d.CardText = L::YOUR_TURN;
            // In round 3 this gives "ROUND 3 | {0} LEFT". The round is formatted before the suffix
            // is joined on; formatting the joined text would put the round number where the
            // countdown belongs.
            d.InfoFormat = roundText + L::TIME_LEFT_SUFFIX;
            break;
        case State::Waiting:
            d.ActionText = d.CardText = L::EVENT_WAIT_FOR_START;
            d.InfoFormat = Format(L::YOUR_ROUND_FORMAT, round);
            break;
        case State::Ended:
            d.ActionText = d.CardText = L::EVENT_OVER;
            break;
        case State::Join:
            joinTexts();
            d.InfoFormat =
                e.Type == SpecialEventType::AdhocSeason ? seasonInfo() : std::string(L::TIME_LEFT_FORMAT);
            break;
        case State::TheirMove:
            d.ActionText = d.CardText = L::WAITING_OPPONENT;
            d.InfoFormat = roundText;
            // MinValue marks an opponent without an expiry time. The line then stays at the round
            // alone, with no placeholder waiting for a time.
            if (session.OpponentExpiryTime != Engine::DateTime::MinValue)
                d.InfoFormat += L::OPPONENT_TIME_SUFFIX;
            break;
        case State::Rejoin:
            d.ActionText = Format(L::BUY_BACK_IN_FOR, CostText(e.UserNextRejoinCost, e.UserRejoinCurrency));
            d.CardText = L::BUY_BACK_IN;
            // Both branches override the designer's HasTimer, since the event's type decides
            // whether this line has a countdown: a season shows its phase, the others name who
            // eliminated the player.
            if (e.Type == SpecialEventType::AdhocSeason) {
                d.InfoFormat = seasonInfo();
                d.ScreenData.HasTimer = true;
            } else {
                // No countdown fills this line: it is shown as it stands, so
                // the name's braces are not doubled.
                d.InfoFormat = Format(L::ELIMINATED_SUBTEXT_FORMAT, Shown(e.UserEliminatedBy), round);
                d.ScreenData.HasTimer = false;
            }
            break;
        case State::FirstMove:
            d.ActionText = d.CardText = Format(L::START_ROUND_FORMAT, round);
            d.InfoFormat = roundText + L::TIME_LEFT_SUFFIX;
            break;
        case State::SeeResults: {
            // For a player still Active or Won the line shows UserScore itself, so a score of 2
            // gives "ROUND 2 | SEE RESULTS". Any other status shows the number from
            // GetRoundNumber.
            const bool atScore =
                e.UserStatus == UserSpecialEventStatus::Active || e.UserStatus == UserSpecialEventStatus::Won;
            d.ActionText = d.CardText = L::ACKNOWLEDGE_MATCH;
            d.InfoFormat = Format(L::ROUND_FORMAT, atScore ? e.UserScore : round) + L::SEE_RESULTS_SUFFIX;
            break;
        }
        case State::Upcoming:
            d.ActionText = d.CardText = L::EVENT_UPCOMING;
            break;
        case State::Closed:
            d.ActionText = d.CardText = L::EVENT_CLOSED;
            break;
        case State::PreEntry:
            joinTexts();
            // A self-serve event begins when its host starts it, so its info line stays empty
            // instead of promising a time.
            if (!e.IsSelfServe) d.InfoFormat = L::QUICK_FIRE_START_TIME_FORMAT;
            break;
        case State::WaitingForEvent:
            d.ActionText = e.IsSelfServe ? L::EVENT_WAIT_FOR_HOST : L::EVENT_WAITING;
            d.CardText = e.IsSelfServe ? L::EVENT_WAITING_FOR_HOST_CARD : L::EVENT_WAITING;
            break;
        case State::StartEvent:
            d.ActionText = L::CLOSE_ENTRY_AND_START_EVENT;
            d.CardText = L::START_EVENT;
            break;
        case State::EndedPending:
            d.ActionText = L::EVENT_OVER;
            d.CardText = d.InfoFormat = L::EVENT_OVER_PENDING;
            break;
        default:
            // Each state that GetEventCardStateFor returns has a case above. A newly added state
            // needs one too, or GetStateDefinitionFor throws for it.
            throw std::out_of_range(Utils::Format("state: {0} is not valid.", static_cast<int>(d.State)));
    }
}

std::string SpecialEventsDataProvider::GetParticipantStringFor(const NWSpecialEvent& e) const {
    using Utils::Format;
    const Engine::DateTime now = UtcNow();
    // The tests run in the order of the event's life, and each relies on the earlier ones having
    // failed. Without the time service the text ends after "STARTS IN ".
    if (now < e.Start) {
        auto time = ServiceLocator::Get<ITimeService>();
        const std::string left = time ? time->ConvertTimeSpanToString(e.Start - now, 2) : std::string();
        return Format(L::UPCOMING_EVENT_FORMAT, left);
    }
    // A winner sees the final total even before End, since a count of players remaining no longer
    // applies to them.
    if (now > e.End || e.UserStatus == UserSpecialEventStatus::Won)
        return Format(L::PLAYERS_PARTICIPATED_FORMAT, e.PlayerCount);
    if (now < e.Close) {
        // ActiveCount decides whether anyone is there yet, but the number shown during entry is
        // PlayerCount. After Close both appear: 8 active of 32 gives "8 OF 32 REMAIN".
        if (e.ActiveCount == 0) return L::NO_PLAYERS_YET;
        return Format(L::PLAYER_COUNT_LONG_FORMAT, e.PlayerCount);
    }
    return Format(L::PLAYERS_REMAIN_FORMAT, e.ActiveCount, e.PlayerCount);
}

std::shared_ptr<const SpecialEventsData> SpecialEventsDataProvider::GetSpecialEventsThemeDataFor(
    const std::string& id, SpecialEventType type) const {
    // A theme sent with the event wins over the other sources. The caller shares the stored
    // object, so an icon that loads later shows up through the pointer already held.
    if (auto filed = dynamicallyLoadedSpecialEventThemes.find(id);
        filed != dynamicallyLoadedSpecialEventThemes.end())
        return filed->second;
    // An event that asked for "default" but whose kind has no built-in theme falls through to the
    // fallback below.
    if (defaultThemedSpecialEventIds.contains(id)) {
        if (auto builtin = builtinSpecialEventThemes.find(type); builtin != builtinSpecialEventThemes.end())
            return builtin->second;
    }
    // Built anew on each call and not stored, so a theme cached later is found by the next lookup.
    // It takes colours and icon from the default data, but key and name from the event type.
    auto fallback = std::make_shared<SpecialEventsData>();
    fallback->Key = type;
    fallback->eventName = boost::describe::enum_to_string(type, "Unknown");
    fallback->ThemeName = "fallback";
    fallback->BackgroundColors = defaultSpecialEventData.BackgroundColors;
    fallback->Icon = defaultSpecialEventData.Icon;
    fallback->BackgroundGradientAngle = defaultSpecialEventData.BackgroundGradientAngle;
    fallback->BackgroundGradientWeight = defaultSpecialEventData.BackgroundGradientWeight;
    return fallback;
}

// The event is taken by value because the coroutine may still be waiting for the logo after the
// caller's own object is gone. The provider itself must outlive the task, which uses its logger
// after the wait.
Engine::Task<void> SpecialEventsDataProvider::CacheThemeFor(NWSpecialEvent specialEvent) {
    const std::string id = specialEvent.Id.value_or("");
    if (id.empty()) co_return;
    const std::string themeName = specialEvent.Theme.Name.value_or("");
    try {
        if (themeName == "default") {
            defaultThemedSpecialEventIds.insert(id);
            co_return;
        }
        // An event sent without a theme has no colours of its own: filed, its
        // logo would stand on a transparent gradient. It keeps the fallback.
        if (themeName.empty()) co_return;
        auto& filed = dynamicallyLoadedSpecialEventThemes[id];
        // The same theme name means the work is done or under way, so repeated calls, even during
        // the first load, do not request the logo again. A new name refills the existing object,
        // and those holding it see the change.
        if (filed && filed->ThemeName == themeName) co_return;
        if (!filed) filed = std::make_shared<SpecialEventsData>();
        auto theme = filed;  // the map may change while the logo loads
        theme->Key = specialEvent.Type;
        theme->ThemeName = themeName;
        theme->eventName = specialEvent.Theme.EventName.value_or("");
        theme->InfoUrl = specialEvent.Theme.InfoUrl.value_or("");
        // Stands in until the logo arrives, and stays if it cannot be loaded.
        theme->Icon = defaultSpecialEventData.Icon;
        theme->BackgroundGradientAngle = static_cast<float>(specialEvent.Theme.Colors.BgAngle);
        theme->BackgroundGradientWeight = static_cast<float>(specialEvent.Theme.Colors.BgWeight);
        theme->BackgroundColors = {specialEvent.Theme.Colors.BgColor1, specialEvent.Theme.Colors.BgColor2};
        auto assets = ServiceLocator::Get<IAssetService>();
        if (!assets) throw std::runtime_error("no asset service to load the logo with");
        // The coroutine can pause here while lookups go on, so the fields above are filled
        // beforehand; the icon is the one part still to come.
        RemoteAsset logo = co_await assets->GetRemoteSprite(specialEvent.Theme.LogoUrl.value_or(""));
        if (logo.Sprite) {
            theme->Icon = logo.Sprite;
        } else {
            logger.Warn("{0}", "Could not load icon for (Theme: " + themeName + ") in (Event: " + id +
                                   ") because the remote sprite is null");
        }
        logger.Info("{0}", "Loaded theme: " + themeName + " for event " + id);
    } catch (const std::exception& e) {
        // Exceptions from the steps above, a missing asset service included, end here as a
        // warning. The theme stays filed with its colours and the default icon.
        logger.Warn("{0}", "Could not load (Theme: " + themeName + ") for (Event: " + id + ") due to: ", e);
    }
}

}  // namespace Quorvel::Common::Services
