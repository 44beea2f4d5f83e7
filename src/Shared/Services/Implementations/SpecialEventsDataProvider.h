#pragma once
// SpecialEventsDataProvider: the special events' designer data and the rules
// that turn an event and the player's play session in it into one of the 18
// card states, that state's texts for this event, the participant line, and
// the look (theme) of each event. The designer data is the JSON asset
// "Data/SpecialEventsDataProvider", loaded once at start-up (Init):
//
//     { "defaultSpecialEventData": { "eventName": "EVENT", "icon": "Sprites/Token",
//           "backgroundGradientAngle": 90, "backgroundGradientWeight": 1,
//           "backgroundColors": ["#3050C0", "#102060"] },
//       "specialEventsData": [ { "key": "Surge", ...the same fields... } ],
//       "tournamentStateDefinitions": [ { "state": "Join",
//           "screenData": { "bgColors": [...], "primaryTextColor": "#FFFFFF", "secondaryTextColor":
//           "#C0C0C0",
//                           "hasTimer": true, "buttonActive": true, "showKnockoutCountdownTimer": false,
//                           "buttonColor": "#20C060", "showInviteButton": false },
//           "cardData": { "bgColors": [...], "primaryTextColor": "#FFFFFF", "secondaryTextColor": "#C0C0C0",
//                         "hasGlow": false, "rimColor": "#FFFFFF", "glowColor": "#FFFFFF", "hasTimer": true }
//                         } ] }
//
// Colours are "#RRGGBB" or "#RRGGBBAA". A record with an unknown key or
// state is skipped with a warning.
//
// Each call of GetStateDefinitionFor fills a copy of the state's definition
// for that event, so two events in one state never share their texts.
// Themes sent with an event are filed under the event's id at once and get
// their logo once it has loaded. Main thread only.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "src/Shared/Networking/Records/NWSpecialEvent.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Services/SpecialEventCardState.h"
#include "src/Shared/Services/SpecialEventsData.h"
#include "src/Shared/Services/TournamentListViewDefinition.h"
#include "src/Shared/Services/TournamentStateDefinition.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Common::Services {

class SpecialEventsDataProvider {
public:
    static constexpr const char* ASSET_KEY = "Data/SpecialEventsDataProvider";
    // Under an hour before the session expires the card warns.
    static constexpr double TIME_WARNING_MINUTES = 60.0;

    // Loads the asset once (a later call does nothing).
    static void Init();
    static SpecialEventsDataProvider* Instance();
    // Puts a provider in place (tests, Init); null removes it.
    static void SetInstance(std::unique_ptr<SpecialEventsDataProvider> provider);
    static std::unique_ptr<SpecialEventsDataProvider> FromJson(const std::string& text);

    // Files the themes by event kind and the definitions by state; a later
    // record replaces an earlier one of the same key.
    void Load();

    SpecialEventCardState GetEventCardStateFor(const Networking::NWSpecialEvent& specialEvent,
                                               const Networking::NWUser::PlaySession& session) const;
    // The state's definition with its texts filled for this event: a copy of
    // its own. A state without a definition gives a plain one of that state.
    TournamentStateDefinition GetStateDefinitionFor(const Networking::NWSpecialEvent& specialEvent,
                                                    const Networking::NWUser::PlaySession& session) const;
    // The rich-text line of who takes part.
    std::string GetParticipantStringFor(const Networking::NWSpecialEvent& specialEvent) const;
    // The event's theme: the one sent with it, the built-in one of its kind
    // when it asked for "default", else a fresh fallback.
    std::shared_ptr<const SpecialEventsData> GetSpecialEventsThemeDataFor(
        const std::string& id, Networking::SpecialEventType type) const;
    // Files the event's theme and loads its logo; never fails.
    Engine::Task<void> CacheThemeFor(Networking::NWSpecialEvent specialEvent);

    // The card lists of the events screen, in their order.
    std::vector<TournamentListViewDefinition> TournamentCardListViewDefinitions;
    std::vector<TournamentStateDefinition> tournamentStateDefinitions;
    SpecialEventsData defaultSpecialEventData;
    std::vector<SpecialEventsData> specialEventsData;

private:
    void FillTexts(TournamentStateDefinition& definition, const Networking::NWSpecialEvent& specialEvent,
                   const Networking::NWUser::PlaySession& session) const;

    Utils::Logger logger = Utils::Logger::GetLogger<SpecialEventsDataProvider>();
    std::map<Networking::SpecialEventType, std::shared_ptr<SpecialEventsData>> builtinSpecialEventThemes;
    std::map<std::string, std::shared_ptr<SpecialEventsData>> dynamicallyLoadedSpecialEventThemes;
    std::set<std::string> defaultThemedSpecialEventIds;
    std::map<SpecialEventCardState, TournamentStateDefinition> stateDefinitions;
};

}  // namespace Quorvel::Common::Services
