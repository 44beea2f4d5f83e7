/*
 * Turns the JSON asset into typed records and serves them by action type. Init loads the text,
 * FromJson parses it into a provider, and SetInstance stores that provider and calls Load, which
 * builds the map that GetSuggestedActionDataByKey searches. The Read helpers treat bad input in
 * two ways: colours, numbers and sprites fall back to a default, while a bad screen list is
 * reported to the caller, which drops the record. Names are matched through two fixed tables that
 * the parse functions scan in order.
 */
#include "src/Shared/Views/Bars/SuggestedActionData.h"

#include <array>
#include <boost/json.hpp>
#include <cctype>
#include <utility>

#include "engine/io/Resources.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Common::Views::Bars {

namespace {

// Serves both directions, name to type and type to name. A new enumerator needs a row here, or its
// records are skipped and its name comes back empty. The array size must equal the number of rows:
// a spare slot would hold an empty name with type 0, and an empty key would match it.
constexpr std::array<std::pair<std::string_view, SuggestedActionType>, 15> TYPES{{
    {"Week1PrizesAvailable", SuggestedActionType::Week1PrizesAvailable},
    {"Week1PrizesUpcoming", SuggestedActionType::Week1PrizesUpcoming},
    {"BasicSpinAvailable", SuggestedActionType::BasicSpinAvailable},
    {"BasicSpinUpcoming", SuggestedActionType::BasicSpinUpcoming},
    {"MegaSpinAvailable", SuggestedActionType::MegaSpinAvailable},
    {"FriendInvite", SuggestedActionType::FriendInvite},
    {"DiscordLink", SuggestedActionType::DiscordLink},
    {"SurgeActive", SuggestedActionType::SurgeActive},
    {"RevolvingAction1", SuggestedActionType::RevolvingAction1},
    {"RevolvingAction2", SuggestedActionType::RevolvingAction2},
    {"RevolvingAction3", SuggestedActionType::RevolvingAction3},
    {"RevolvingAction4", SuggestedActionType::RevolvingAction4},
    {"RevolvingAction5", SuggestedActionType::RevolvingAction5},
    {"SurgeInactive", SuggestedActionType::SurgeInactive},
    {"CreateSpecialEvent", SuggestedActionType::CreateSpecialEvent},
}};

// Each flag is a single bit, so a list of screens can be joined with OR. None has no row, so the
// text "None" counts as an unknown screen.
constexpr std::array<std::pair<std::string_view, ScreenName>, 6> SCREENS{{
    {"ArcadeScreen", ScreenName::ArcadeScreen},
    {"InvitesScreen", ScreenName::InvitesScreen},
    {"MatchupsScreen", ScreenName::MatchupsScreen},
    {"LeaderboardScreen", ScreenName::LeaderboardScreen},
    {"TowerScreen", ScreenName::TowerScreen},
    {"HomeScreen", ScreenName::HomeScreen},
}};

// Compares byte by byte, so it folds the case of single-byte letters and not of multi-byte
// characters.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The casts matter: std::tolower is undefined for a negative char, which a non-ASCII byte
        // can be.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// A local static is created on first use, so code that runs during static initialisation can
// already call this.
std::unique_ptr<SuggestedActionsDataProvider>& Held() {
    static std::unique_ptr<SuggestedActionsDataProvider> instance;
    return instance;
}

const Utils::Logger& Log() {
    static const Utils::Logger logger = Utils::Logger::GetLogger<SuggestedActionsDataProvider>();
    return logger;
}

// "#RRGGBB" or "#RRGGBBAA"; white for anything else.
Engine::Color ReadColor(const boost::json::value* v) {
    if (!v || !v->is_string()) return Engine::Color::White();
    std::string_view s = v->as_string();
    if (s.size() != 7 && s.size() != 9) return Engine::Color::White();
    if (s[0] != '#') return Engine::Color::White();
    // Alpha starts at 255, so the seven-character form comes out opaque.
    std::uint8_t c[4] = {255, 255, 255, 255};
    // Here i steps over digit pairs and i / 2 is the channel. For "#3050C0", i = 0 reads "30" into
    // c[0] as 48, i = 2 reads "50" as 80 and i = 4 reads "C0" as 192; i = 6 then fails the length
    // test. Nine characters allow one more round, which fills alpha.
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        unsigned value = 0;
        for (std::size_t k = 1; k <= 2; ++k) {
            const char h = s[i + k];
            value <<= 4;
            if (h >= '0' && h <= '9') {
                value |= static_cast<unsigned>(h - '0');
            } else if (h >= 'a' && h <= 'f') {
                value |= static_cast<unsigned>(h - 'a' + 10);
            } else if (h >= 'A' && h <= 'F') {
                value |= static_cast<unsigned>(h - 'A' + 10);
            } else {
                return Engine::Color::White();
            }
        }
        c[i / 2] = static_cast<std::uint8_t>(value);
    }
    return Engine::Color::FromRgba32(c[0], c[1], c[2], c[3]);
}

// An absent field and a faulty one differ: no field gives None, while a non-array, a non-string
// entry or an unknown name gives nullopt. One bad name rejects the whole list. ["HomeScreen",
// "TowerScreen"] gives 32 | 16 = 48.
std::optional<ScreenName> ReadScreens(const boost::json::value* v) {
    ScreenName flags = ScreenName::None;
    if (!v) return flags;
    if (!v->is_array()) return std::nullopt;
    for (const auto& name : v->as_array()) {
        if (!name.is_string()) return std::nullopt;
        auto flag = ParseScreenName(name.as_string());
        if (!flag) return std::nullopt;
        flags = flags | *flag;
    }
    return flags;
}

// Boost.JSON stores 90 as an integer and 90.5 as a double, so both kinds are accepted; any other
// kind gives the fallback.
float ReadFloat(const boost::json::object& o, const char* field, float fallback) {
    const auto* v = o.if_contains(field);
    if (!v) return fallback;
    if (v->is_double()) return static_cast<float>(v->as_double());
    if (v->is_int64()) return static_cast<float>(v->as_int64());
    return fallback;
}

// A missing field, a non-string or bytes that fail to load give null, so a record is kept even
// without its icon.
std::shared_ptr<Engine::Sprite> ReadSprite(const boost::json::value* v) {
    if (!v || !v->is_string()) return nullptr;
    std::string key(v->as_string());
    auto bytes = Engine::Resources::LoadBytes(key);
    return bytes ? Engine::Sprite::FromBytes(*bytes, key) : nullptr;
}

}  // namespace

std::optional<SuggestedActionType> ParseSuggestedActionType(std::string_view key) {
    for (const auto& [name, type] : TYPES) {
        if (EqualsIgnoringCase(name, key)) return type;
    }
    return std::nullopt;
}

std::string_view SuggestedActionTypeName(SuggestedActionType type) {
    for (const auto& [name, value] : TYPES) {
        if (value == type) return name;
    }
    return {};
}

std::optional<ScreenName> ParseScreenName(std::string_view screenKey) {
    for (const auto& [name, flag] : SCREENS) {
        if (EqualsIgnoringCase(name, screenKey)) return flag;
    }
    return std::nullopt;
}

// An unknown screen name is never shown. With flags 48, "towerscreen" tests 48 & 16 and is true,
// while "ArcadeScreen" tests 48 & 1 and is false.
bool FlagsShowScreen(ScreenName flags, std::string_view screenKey) {
    auto flag = ParseScreenName(screenKey);
    if (!flag) return false;
    return (static_cast<std::uint32_t>(flags) & static_cast<std::uint32_t>(*flag)) != 0;
}

// After a failed load nothing is held, so a later call tries again; once a provider is held,
// further calls return at once.
void SuggestedActionsDataProvider::Init() {
    if (Held()) return;
    auto text = Engine::Resources::LoadText(ASSET_KEY);
    if (!text) {
        Log().Warn("The suggested actions data {0} is missing", ASSET_KEY);
        return;
    }
    SetInstance(FromJson(*text));
}

SuggestedActionsDataProvider* SuggestedActionsDataProvider::Instance() {
    return Held().get();
}

// Replacing the provider destroys the former one, so pointers taken from Instance or from its
// records must not be kept across this call. A null provider clears the instance.
void SuggestedActionsDataProvider::SetInstance(std::unique_ptr<SuggestedActionsDataProvider> provider) {
    Held() = std::move(provider);
    if (Held()) Held()->Load();
}

// Returns null just for text that is not a JSON object; a missing or non-array record list gives a
// provider without records. The result has no lookup map yet, so Load must run before records are
// fetched by key, as SetInstance does.
std::unique_ptr<SuggestedActionsDataProvider> SuggestedActionsDataProvider::FromJson(
    const std::string& text) {
    boost::system::error_code ec;
    // This overload reports bad syntax through ec instead of throwing.
    auto parsed = boost::json::parse(text, ec);
    if (ec || !parsed.is_object()) {
        Log().Error("The suggested actions data does not read as JSON");
        return nullptr;
    }
    const auto& root = parsed.as_object();
    auto provider = std::make_unique<SuggestedActionsDataProvider>();
    // A faulty list at the root becomes None, so the asset still loads but the provider-wide
    // screen check is false for every screen.
    provider->displaysOn = ReadScreens(root.if_contains("displaysOn")).value_or(ScreenName::None);
    const auto* records = root.if_contains("suggestedActionData");
    if (!records || !records->is_array()) return provider;
    for (const auto& entry : records->as_array()) {
        if (!entry.is_object()) continue;
        const auto& o = entry.as_object();
        const auto* key = o.if_contains("key");
        auto type = key && key->is_string() ? ParseSuggestedActionType(key->as_string()) : std::nullopt;
        auto screens = ReadScreens(o.if_contains("displaysOn"));
        if (!type || !screens) {
            // The message is passed as an argument, not as the format, because the serialized
            // record contains braces of its own.
            Log().Warn("{0}", "Skipped a suggested action record with an unknown key or screen: " +
                                  boost::json::serialize(entry));
            continue;
        }
        SuggestedActionData data;
        data.Key = *type;
        data.DisplaysOn = *screens;
        data.Icon = ReadSprite(o.if_contains("icon"));
        data.HeaderColor = ReadColor(o.if_contains("headerColor"));
        data.SubtextColor = ReadColor(o.if_contains("subtextColor"));
        if (const auto* t = o.if_contains("cardTemplate"); t && t->is_string())
            data.CardTemplate = t->as_string();
        data.BackgroundGradientAngle = ReadFloat(o, "backgroundGradientAngle", 0);
        data.BackgroundGradientWeight = ReadFloat(o, "backgroundGradientWeight", 1);
        if (const auto* colors = o.if_contains("backgroundColors"); colors && colors->is_array()) {
            for (const auto& c : colors->as_array()) data.BackgroundColors.push_back(ReadColor(&c));
        }
        if (const auto* f = o.if_contains("onClickForceUpdateOnNextLoad"); f && f->is_bool())
            data.OnClickForceUpdateOnNextLoad = f->as_bool();
        provider->suggestedActionData.push_back(std::move(data));
    }
    return provider;
}

// The map holds copies, so a change to suggestedActionData shows in lookups after the next Load.
void SuggestedActionsDataProvider::Load() {
    suggestedActionsMap.clear();
    for (const auto& record : suggestedActionData) suggestedActionsMap[record.Key] = record;
}

// The pointer refers into the map and is valid until Load runs again or the provider is destroyed;
// null means no record for the key.
const SuggestedActionData* SuggestedActionsDataProvider::GetSuggestedActionDataByKey(
    SuggestedActionType key) const {
    auto found = suggestedActionsMap.find(key);
    return found == suggestedActionsMap.end() ? nullptr : &found->second;
}

}  // namespace Quorvel::Common::Views::Bars
