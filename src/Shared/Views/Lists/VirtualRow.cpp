/*
 * Prepares a row that holds its own scroller and keeps it in step with its data. Init passes on
 * the template, links the row's scroll area to an enclosing one, settles the heights and hands
 * over the provider last. Refresh then re-reads that same provider, which row and scroller share,
 * rebuilds the scroller and shows or hides the row.
 */
#include "src/Shared/Views/Lists/VirtualRow.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "src/Shared/Views/Lists/NestedScrollRect.h"

namespace Quorvel::Common::Views {

void VirtualRow::Init(VirtualItem* itemTemplate, std::shared_ptr<IStrategicDataProvider> provider) {
    if (!Scroller) return;
    Scroller->ItemTemplate = itemTemplate;
    Engine::ScrollRect* own = Scroller->ScrollRect.Get();
    if (auto* nested = dynamic_cast<NestedScrollRect*>(own)) {
        // The nearest scroll area on the row or above it, other than the row's own.
        for (auto* go = &GetGameObject(); go; go = go->Parent()) {
            auto* found = go->GetComponent<Engine::ScrollRect>();
            if (found && found != own) {
                nested->SetParentRect(found);
                break;
            }
        }
    }
    if (own && itemTemplate) {
        auto& view = own->ViewRect();
        const float itemHeight =
            itemTemplate->GetGameObject().GetTransformAs<Engine::RectTransform>()->SizeDelta().y;
        // A template 80 high with padding of 10 above and below gives a view 100 high. This comes
        // before FitRow, which adds up the children's heights.
        view.SetSizeWithCurrentAnchors(
            Engine::RectAxis::Vertical,
            itemHeight + static_cast<float>(Scroller->Padding.top + Scroller->Padding.bottom));
    }
    if (FitToContent && !GetGameObject().GetComponent<Engine::VerticalLayoutGroup>()) FitRow();
    dataProvider = provider;
    Scroller->SetDataProvider(std::move(provider));
}

void VirtualRow::FitRow() {
    auto* rect = GetGameObject().GetTransformAs<Engine::RectTransform>();
    if (!rect) return;
    // The group exists only to place the children once, stacked from the top at full width; it is
    // removed straight after the forced layout.
    auto* group = GetGameObject().AddComponent<Engine::VerticalLayoutGroup>();
    if (group) {
        group->SetChildControlHeight(false);
        group->SetChildControlWidth(true);
        group->SetChildForceExpandHeight(false);
        group->SetChildForceExpandWidth(true);
        group->SetChildAlignment(Engine::TextAnchor::UpperLeft);
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
        Engine::GameObject::Destroy(group);
    }
    // Children are summed whether active or not, and no spacing is added between them.
    float height = 0;
    for (auto& child : GetGameObject().Children())
        if (auto* r = child->GetTransformAs<Engine::RectTransform>()) height += r->SizeDelta().y;
    rect->SetSizeWithCurrentAnchors(Engine::RectAxis::Vertical, height);
}

void VirtualRow::Refresh() {
    // The data is re-read first so that the rebuild and the emptiness test below see the new
    // records.
    if (dataProvider) dataProvider->Refresh();
    if (Scroller) Scroller->FullRebuild();
    const bool empty = !dataProvider || dataProvider->Count() == 0;
    // A missing provider counts as empty. The call works both ways, so a hidden row reappears at
    // the first Refresh that finds records.
    GetGameObject().SetActive(!(AutoHide && empty));
}

}  // namespace Quorvel::Common::Views
