/*
 * Keeps a map from event id to a container, and loads a pooled card into each container to display
 * the event. Init has to run first, since it stores the sizes and picks the pool that adding a
 * card needs. Adding, updating and removing all find the card by id, and the map's size together
 * with the special-card flag decides whether the list hides.
 */
#include "src/Shared/Components/SpecialEvents/TournamentListView.h"

#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "src/Shared/Services/TemplateAsset.h"
#include "src/Shared/Views/Pools/ObjectPoolProvider.h"

namespace Quorvel::Common::Components {

void TournamentListView::Init(const Services::TournamentListViewDefinition& value) {
    definition = value;
    if (Views::ObjectPoolProvider::HasInstance()) {
        pool = Views::ObjectPoolProvider::Instance().GetObjectPool<TournamentCard>(definition.CardTemplate);
    } else {
        auto* holder = Engine::GameObject::Create("TournamentCardPool", &GetGameObject());
        // The list's own pool parks its cards under an inactive child, so waiting cards are not
        // drawn.
        holder->SetActive(false);
        pool = std::make_shared<Views::SceneObjectPool<TournamentCard>>(definition.CardTemplate, holder);
    }
    if (auto* h = header.Get()) {
        h->SetText(definition.Header);
        h->GetGameObject().SetActive(!definition.Header.empty());
    }
    SetActive(false);
}

void TournamentListView::OnDestroy() {
    pooledObjectContainers.clear();
    pool.reset();
}

TournamentCard* TournamentListView::CardFor(const std::string& id) const {
    auto found = pooledObjectContainers.find(id);
    // A container destroyed elsewhere leaves an empty Ref in the map and counts as no card.
    if (found == pooledObjectContainers.end() || !found->second) return nullptr;
    return dynamic_cast<TournamentCard*>(found->second->GetPooledObject());
}

void TournamentListView::AddCard(const Networking::NWSpecialEvent& specialEvent,
                                 const Networking::NWUser::PlaySession& session) {
    SetActive(true);
    const std::string id = specialEvent.Id.value_or("");
    // Indexing inserts an empty slot for a new id, which is filled below. Events without an id all
    // share the slot "".
    auto& slot = pooledObjectContainers[id];
    if (!slot) {
        auto* go = Engine::GameObject::Create<Engine::RectTransform>("CardContainer", Content());
        go->AddComponent<Engine::LayoutElement>();
        auto* container = go->AddComponent<Views::PooledObjectContainer>();
        // Height comes before width here.
        container->Init({definition.PreferredHeight, definition.PreferredWidth}, pool);
        slot = container;
    }
    if (auto* card = dynamic_cast<TournamentCard*>(slot->LoadPooledObject())) card->UpdateFor(specialEvent, session);
}

void TournamentListView::UpdateCard(const Networking::NWSpecialEvent& specialEvent,
                                    const Networking::NWUser::PlaySession& session) {
    // An event that is not in the list is ignored, not added.
    if (auto* card = CardFor(specialEvent.Id.value_or(""))) card->UpdateFor(specialEvent, session);
}

void TournamentListView::RemoveCard(const Networking::NWSpecialEvent& specialEvent) {
    const std::string id = specialEvent.Id.value_or("");
    if (auto found = pooledObjectContainers.find(id); found != pooledObjectContainers.end()) {
        if (auto* container = found->second.Get()) {
            // The card is unloaded while its container still exists.
            container->UnloadPooledObject();
            Engine::GameObject::Destroy(&container->GetGameObject());
        }
        // Erased even if the container is already gone, so CardCount drops.
        pooledObjectContainers.erase(found);
    }
    if (pooledObjectContainers.empty() && !isShowingSpecialCard) SetActive(false);
}

void TournamentListView::AddSpecialCard(const std::string& templateKey, std::function<void()>) {
    // Nothing here resets this flag, so removing the last card no longer hides the list.
    isShowingSpecialCard = true;
    Services::TemplateAsset::Instantiate(templateKey, Content());
    SetActive(true);
}

}  // namespace Quorvel::Common::Components
