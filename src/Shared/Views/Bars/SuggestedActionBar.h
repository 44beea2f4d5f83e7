#pragma once
// SuggestedActionBar: the strip of suggested-action cards on some tab
// screens. The cards come from the last user record's suggested actions: one
// card per action whose type the designer data knows and allows on the
// screen on show, in the server's order. The screen manager tells the bar
// the name of every screen that comes to the top; that drives the reloads.
//
// Reloads never overlap. One asked for while another runs is remembered and
// runs once the running one has ended (a fresh user record when any of the
// askers wanted one). While signed out the bar fetches no user record.
// Server texts are shown as plain text; a server format text is used only
// when it is well formed and names no argument beyond the ones given to it;
// server links are opened only when they are http or https.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "engine/ui/RectTransform.h"
#include "src/Shared/Networking/Records/NWSpecialEventsData.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Sequencing/Components/QuorvelComponent.h"
#include "src/Shared/Services/Events.h"
#include "src/Shared/Services/IEventDispatchService.h"
#include "src/Shared/Services/IPrizeService.h"
#include "src/Shared/Services/TimeFormat.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shared/Views/Bars/SuggestedActionCard.h"
#include "src/Shared/Views/Bars/SuggestedActionData.h"
#include "src/Shared/Views/Screens/ScreenManager.h"

namespace Quorvel::Common::Views::Bars {

enum class SpecialEventActiveStatus { Last = 0, Current = 1, Next = 2 };

class SuggestedActionBar : public Components::QuorvelComponent, public ISuggestedActionBar {
public:
    using Action = Networking::NWUser::NWSuggestedAction;

    Engine::Ref<Engine::RectTransform> content;

    // Opens a checked web link; the navigator by default.
    static inline std::function<void(const std::string&)> OpenUrl;
    // Whether a player is signed in; by default whether the auth service's
    // user holds a token.
    static inline std::function<bool()> IsSignedIn;
    // Shows the help of a spin, whose spin button runs `next`; by default the
    // dialog manager's spin help (`next` at once when there is none).
    static inline std::function<void(Services::AwardTokensType, std::function<void()> next)> ShowSpinHelp;

    void OnScreenChanged(const std::string& screenKey) override;
    void OnScreensCleared() override;
    void TryReloadSuggestedActions(bool updateUser);
    Engine::Task<void> ReloadSuggestedActions(bool updateUser);
    void HandleActionSelected(SuggestedActionType type);
    void HandleEventsUpdated(const Services::Events::SpecialEventsDataUpdated& event);
    void HandleHomeEventsUpdated(const Services::Events::HomeSpecialEventsDataUpdated& event);
    bool HaveEventsChanged(const Networking::NWSpecialEventsData& eventsData);
    void HandleUICountdownUpdate(const std::string& key, const std::string& text, bool isActive);

    SuggestedActionCard* CardFor(SuggestedActionType type) const;
    std::vector<SuggestedActionType> FiledTypes() const;
    bool IsUpdating() const { return updating; }
    bool ChangeDetected() const { return changeDetected; }
    const std::string& ActiveScreen() const { return activeScreen; }

    // `format` with the given texts, or none when it is ill-formed or names
    // an argument it is not given.
    static std::optional<std::string> SafeFormat(const std::string& format,
                                                 const std::vector<std::string>& args);
    // Whether `url` is an http or https link with a host.
    static bool IsWebLink(std::string_view url);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    static Engine::Task<void> Reload(Engine::Ref<SuggestedActionBar> self, bool updateUser);
    static Engine::Task<void> Rebuild(Engine::Ref<SuggestedActionBar> self, bool updateUser);
    static Engine::Task<void> SetupActionCard(Engine::Ref<SuggestedActionBar> self, Action suggestedAction,
                                              SuggestedActionType type, Engine::Ref<SuggestedActionCard> card,
                                              SuggestedActionData data, std::uint64_t setup);
    std::string HandleEndTimeBehavior(const std::string& key, Engine::DateTime endTime,
                                      const std::string& format, Engine::GameObject& cardObject,
                                      Services::TimeFormat timeFormat, bool dayFormatOverride);
    void OnActionCardTimeExpired(SuggestedActionCard& card);
    void ForceEventsRead();
    void OpenLink(const std::optional<std::string>& url);
    SuggestedActionCard* MakeCard(SuggestedActionType type, const SuggestedActionData& data);
    void DropCard(SuggestedActionType type);
    void Hide() { GetGameObject().SetActive(false); }

    std::map<SuggestedActionType, Engine::Ref<SuggestedActionCard>> suggestedActionCards;
    std::map<SuggestedActionType, Engine::Subscription> cardSubscriptions;
    std::map<SuggestedActionType, std::uint64_t> cardSetups;
    bool updating = false;
    bool reloadPending = false;
    bool pendingUpdateUser = false;
    bool changeDetected = false;
    std::string activeScreen;
    Utils::Logger logger{std::string("Quorvel.Common.Components.SuggestedActionBar")};
    std::map<std::string, SpecialEventActiveStatus> eventIdToActiveStatusMap;
    std::set<std::string> homeEventIdCache;
    std::shared_ptr<Services::IEventDispatchService> subscribedBus;
};

}  // namespace Quorvel::Common::Views::Bars
