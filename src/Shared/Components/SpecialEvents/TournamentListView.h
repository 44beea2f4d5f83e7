#pragma once
// TournamentListView: one titled list of tournament cards on the events
// screen, one card per event, each in a container of the definition's size.
// The list shows itself when it gets a card and hides when its last card
// goes (unless it shows a special card, which stays).
//
//     list->Init(definition);
//     list->AddCard(event, session);      // a second time only updates it
//     list->RemoveCard(event);
//
// Removed cards are destroyed with their container. Main thread only.

#include <map>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/SpecialEvents/TournamentCard.h"
#include "src/Shared/Services/TournamentListViewDefinition.h"
#include "src/Shared/Views/Pools/PooledObjectContainer.h"
#include "src/Shared/Views/Pools/SceneObjectPool.h"

namespace Quorvel::Common::Components {

class TournamentListView : public Engine::Component {
public:
    static constexpr const char* TEMPLATE_KEY = "TournamentListView";

    Engine::Ref<Engine::Text> header;
    Engine::Ref<Engine::GameObject> content;

    void Init(const Services::TournamentListViewDefinition& definition);
    void AddCard(const Networking::NWSpecialEvent& specialEvent, const Networking::NWUser::PlaySession& session);
    void UpdateCard(const Networking::NWSpecialEvent& specialEvent, const Networking::NWUser::PlaySession& session);
    void RemoveCard(const Networking::NWSpecialEvent& specialEvent);
    // Places an instance of the template at the end of the list.
    void AddSpecialCard(const std::string& templateKey, std::function<void()> callback = {});
    void SetActive(bool active) { GetGameObject().SetActive(active); }
    bool IsShowingSpecialCard() const { return isShowingSpecialCard; }

    const Services::TournamentListViewDefinition& Definition() const { return definition; }
    std::size_t CardCount() const { return pooledObjectContainers.size(); }
    // The card of the event; null when the list holds none.
    TournamentCard* CardFor(const std::string& id) const;

protected:
    bool WantsUpdate() const override { return false; }
    void OnDestroy() override;

private:
    Engine::GameObject* Content() { return content ? content.Get() : &GetGameObject(); }

    std::map<std::string, Engine::Ref<Views::PooledObjectContainer>> pooledObjectContainers;
    Services::TournamentListViewDefinition definition;
    std::shared_ptr<Views::SceneObjectPool<TournamentCard>> pool;
    bool isShowingSpecialCard = false;
};

}  // namespace Quorvel::Common::Components
