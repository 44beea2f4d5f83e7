/*
 * Covers the viewport with as few items as it needs. Attaching a provider picks the axis functions
 * once and runs FullRebuild, which measures the template and sizes the content. Scroll events then
 * run Rebuild, which turns the scroll offset into an index range, pools the items outside it and
 * fills the gaps. Ranges and positions rest on CachedCount and ItemSize, so a new count or
 * template size takes effect only through FullRebuild.
 */
#include "src/Shared/Views/Lists/VirtualScroll.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/scene/GameObject.h"
#include "src/Shared/Services/TemplateAsset.h"
#include "src/Shared/Utils/TypeName.h"

namespace Quorvel::Common::Views {

namespace {
// Built on first use and copied into each list, until SetDataProvider gives the list a logger that
// names its provider.
Utils::Logger& StaticLogger() {
    static Utils::Logger logger{typeid(VirtualScroll)};
    return logger;
}
int FloorToInt(float v) {
    return static_cast<int>(std::floor(v));
}
int CeilToInt(float v) {
    return static_cast<int>(std::ceil(v));
}
}  // namespace

Engine::RectTransform& VirtualScroll::VirtualItem::Rect() {
    if (!rect) rect = GetGameObject().GetTransformAs<Engine::RectTransform>();
    return *rect;
}

VirtualScroll::VirtualScroll() : logger(StaticLogger()) {
    activeItems.reserve(16);
    retired.reserve(16);
}

// ScrollRect must be set before the first call: Init runs once, and without a scroll area it
// leaves CalculateVisibleRange empty, so Rebuild does nothing.
void VirtualScroll::SetDataProvider(std::shared_ptr<IDataProvider> provider) {
    if (provider == dataProvider) return;
    dataProvider = std::move(provider);
    if (dataProvider) {
        const auto& p = *dataProvider;
        logger = Utils::Logger("VirtualScroll[" + Utils::ShortTypeName(typeid(p)) + "]");
    }
    if (!initialized) {
        Init();
        initialized = true;
    }
    FullRebuild();
}

void VirtualScroll::Init() {
    if (!ScrollRect) return;
    scrollSubscription =
        ScrollRect->OnValueChanged().Add([this](Engine::Vector2 position) { OnScrollChanged(position); });
    // Horizontal wins if the scroll area allows both directions. The three functions are
    // overwritten here, so custom ones must be set later or in an override of Init.
    if (ScrollRect->Horizontal()) {
        ScrollRect->SetVertical(false);
        Axis = ScrollAxis::Horizontal;
        CalculateVisibleRange = [this] { return HorizontalRange(); };
        CalculateItemPosition = [this](int index) { return HorizontalPosition(index); };
        SetRectProps = [this](Engine::RectTransform& rect) { HorizontalRectProps(rect); };
    } else {
        ScrollRect->SetVertical(true);
        Axis = ScrollAxis::Vertical;
        CalculateVisibleRange = [this] { return VerticalRange(); };
        CalculateItemPosition = [this](int index) { return VerticalPosition(index); };
        SetRectProps = [this](Engine::RectTransform& rect) { VerticalRectProps(rect); };
    }
}

void VirtualScroll::OnDestroy() {
    // Runs first so that an override still finds the provider attached.
    Destroyed();
    dataProvider.reset();
    scrollSubscription.Reset();
}

void VirtualScroll::OnScrollChanged(Engine::Vector2) {
    Rebuild();
}

void VirtualScroll::FullRebuild() {
    if (!dataProvider) return;
    CachedCount = std::max(0, dataProvider->Count());
    if (ItemTemplate) {
        Engine::Vector2 size =
            ItemTemplate->GetGameObject().GetTransformAs<Engine::RectTransform>()->SizeDelta();
        // This is the stride between rows, not the item's length: a template 100 high with Spacing
        // 8 gives 108. Fractions are cut here and in the rect props alike.
        ItemSize = Spacing + static_cast<int>(Axis == ScrollAxis::Vertical ? size.y : size.x);
    }
    SetContentSize();
    if (CachedCount > 0) {
        Rebuild();
    } else {
        retired.clear();
        // The indexes are copied first because Recycle erases from activeItems, which would break
        // a loop over it.
        for (auto& [index, item] : activeItems) retired.push_back(index);
        for (int index : retired) Recycle(index);
    }
}

void VirtualScroll::SetContentSize() {
    auto* content = Content();
    if (!content) return;
    if (Axis == ScrollAxis::Vertical) {
        // The last row has no gap after it: paddings of 10 and 10, 5 rows, stride 108 and Spacing
        // 8 give 20 + 540 - 8 = 552.
        content->SetSizeWithCurrentAnchors(
            Engine::RectAxis::Vertical,
            static_cast<float>(Padding.top + Padding.bottom + CachedCount * ItemSize - Spacing));
    } else {
        content->SetSizeWithCurrentAnchors(
            Engine::RectAxis::Horizontal,
            static_cast<float>(Padding.left + Padding.right + CachedCount * ItemSize - Spacing));
    }
}

void VirtualScroll::Refresh() {
    if (!dataProvider) return;
    // SetData runs inside a loop over activeItems, so a provider must not rebuild the list from
    // there.
    for (auto& [index, item] : activeItems)
        if (item && index < CachedCount) dataProvider->SetData(index, item->GetGameObject());
    Rebuild();
}

void VirtualScroll::Rebuild() {
    if (!dataProvider || !CalculateVisibleRange) return;
    RebuildRange(CalculateVisibleRange());
    dataProvider->SetIsDataModified(false);
}

void VirtualScroll::RebuildRange(Range range) {
    if (!dataProvider) return;
    lastRange = range;
    // Comes before the fill so that freed items can be reused at once. The empty range {0, -1}
    // retires every item here.
    RecycleOutOfRange(range);
    if (range.last < range.first) return;
    bool added = false;
    // The range may pass either end of the list: with 10 rows, {-1, 2} fills 0 to 2 and {8, 11}
    // fills 8 and 9.
    const int from = std::max(range.first, 0);
    const int to = std::min(range.last, CachedCount - 1);
    for (int index = from; index <= to; ++index) {
        auto it = FindActive(index);
        if (it != activeItems.end() && it->first == index && it->second) {
            VirtualItem& item = *it->second;
            dataProvider->SetData(index, item.GetGameObject());
            item.Rect().SetAnchoredPosition(CalculateItemPosition(index));
            continue;
        }
        VirtualItem* item = GetItem();
        if (!item) return;
        item->GetGameObject().SetActive(true);
        dataProvider->SetData(index, item->GetGameObject());
        item->Rect().SetAnchoredPosition(CalculateItemPosition(index));
        if (it != activeItems.end() && it->first == index) {
            it->second = item;  // its earlier item was destroyed from outside
        } else {
            // FindActive gave the first entry not below index, so inserting there keeps the order.
            activeItems.emplace(it, index, item);
        }
        added = true;
    }
    if (added) onRebuildChanged.Invoke();
}

void VirtualScroll::RecycleOutOfRange(Range range) {
    retired.clear();
    // Rows at or past the count are retired too: a list that shrank must not
    // keep showing rows that no longer exist.
    for (auto& [index, item] : activeItems)
        if (index < range.first || index > range.last || index >= CachedCount) retired.push_back(index);
    for (int index : retired) Recycle(index);
}

void VirtualScroll::Recycle(int index) {
    auto it = FindActive(index);
    if (it == activeItems.end() || it->first != index) return;
    Engine::Ref<VirtualItem> item = std::move(it->second);
    // The entry goes even if its item is dead; a dead item is logged and never pooled.
    activeItems.erase(it);
    if (!item || item->GetGameObject().IsBeingDestroyed()) {
        logger.Warn(RECYCLE_WARNING);
        return;
    }
    item->GetGameObject().SetActive(false);
    item->Recycle();
    itemPool.push_back(std::move(item));
}

// Reuses the item pooled last, and makes one only when the pool is empty. The item comes back
// inactive and outside the pool, so the caller must activate and record it. On null, RebuildRange
// stops filling.
VirtualScroll::VirtualItem* VirtualScroll::GetItem() {
    while (!itemPool.empty() && !itemPool.back()) itemPool.pop_back();
    if (itemPool.empty()) {
        if (!ItemTemplate || !ScrollRect) return nullptr;
        auto* content = Content();
        Engine::GameObject* parent = content ? &content->GetGameObject() : &ScrollRect->GetGameObject();
        Engine::GameObject* go = Services::TemplateAsset::Instantiate(ItemTemplate->GetGameObject(), parent);
        if (!go) return nullptr;
        auto* item = go->GetComponent<VirtualItem>();
        if (!item) return nullptr;
        item->Rect().SetLocalScale({1, 1, 1});
        if (SetRectProps) SetRectProps(item->Rect());
        ++made;
        if (dataProvider) dataProvider->InitItem(*go);
        go->SetActive(false);
        itemPool.emplace_back(item);
    }
    Engine::Ref<VirtualItem> top = std::move(itemPool.back());
    itemPool.pop_back();
    return top.Get();
}

VirtualScroll::VirtualItem* VirtualScroll::ActiveItem(int index) const {
    auto it = std::lower_bound(activeItems.begin(), activeItems.end(), index,
                               [](const auto& entry, int i) { return entry.first < i; });
    return (it != activeItems.end() && it->first == index) ? it->second.Get() : nullptr;
}

// For an absent index this is the insertion point, so callers must compare the entry's index
// before using it.
std::vector<std::pair<int, Engine::Ref<VirtualScroll::VirtualItem>>>::iterator VirtualScroll::FindActive(
    int index) {
    return std::lower_bound(activeItems.begin(), activeItems.end(), index,
                            [](const auto& entry, int i) { return entry.first < i; });
}

Engine::RectTransform* VirtualScroll::Content() const {
    if (!ScrollRect) return nullptr;
    if (auto* content = ScrollRect->Content()) return content;
    auto& view = ScrollRect->ViewRect();
    if (view.ChildCount() == 0) return nullptr;
    return dynamic_cast<Engine::RectTransform*>(view.GetChild(0));
}

Engine::RectTransform& VirtualScroll::ViewportRect() const {
    return ScrollRect->ViewRect();
}

// Offset 250, top padding 10, stride 100 and a viewport 300 high give floor(2.4) = 2 and a span of
// 3, so rows 2 to 5; the extra row covers a partly scrolled first one. Floor matters above the
// top, where offset -50 gives -1 and a cast would give 0.
VirtualScroll::Range VirtualScroll::VerticalRange() const {
    auto* content = Content();
    if (!content || ItemSize <= 0) return {0, -1};
    const float s = static_cast<float>(ItemSize);
    const int first = FloorToInt((content->AnchoredPosition().y - static_cast<float>(Padding.top)) / s);
    const int span = std::max(2, CeilToInt(ViewportRect().Size().y / s));
    return {first, first + span};
}

VirtualScroll::Range VirtualScroll::HorizontalRange() const {
    auto* content = Content();
    if (!content || ItemSize <= 0) return {0, -1};
    const float s = static_cast<float>(ItemSize);
    // Scrolling right moves the content to negative x, hence the minus: x = -250 without padding
    // at stride 100 starts at row 2.
    const int first = FloorToInt((-content->AnchoredPosition().x - static_cast<float>(Padding.left)) / s);
    const int span = std::max(2, CeilToInt(ViewportRect().Size().x / s));
    return {first, first + span};
}

// The pivot is centred across the list, so unequal paddings shift the item by half their
// difference: left 20 and right 10 give 5. Rows run downwards: top 10 and stride 108 put row 3 at
// -334.
Engine::Vector2 VirtualScroll::VerticalPosition(int index) const {
    return {static_cast<float>(Padding.left - Padding.right) * 0.5f,
            static_cast<float>(-Padding.top - index * ItemSize)};
}

Engine::Vector2 VirtualScroll::HorizontalPosition(int index) const {
    return {static_cast<float>(Padding.left + index * ItemSize),
            static_cast<float>(Padding.top - Padding.bottom) * -0.5f};
}

void VirtualScroll::VerticalRectProps(Engine::RectTransform& rect) const {
    const float h =
        ItemTemplate
            ? std::trunc(ItemTemplate->GetGameObject().GetTransformAs<Engine::RectTransform>()->SizeDelta().y)
            : 0;
    rect.SetAnchors({0, 1}, {1, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, h});
    // Set last, as it replaces the size the offsets gave. The anchors stretch in x, so this x is
    // relative to the parent's width: paddings 20 and 10 make the item 30 narrower.
    rect.SetSizeDelta({static_cast<float>(-Padding.left - Padding.right), h});
}

void VirtualScroll::HorizontalRectProps(Engine::RectTransform& rect) const {
    const float w =
        ItemTemplate
            ? std::trunc(ItemTemplate->GetGameObject().GetTransformAs<Engine::RectTransform>()->SizeDelta().x)
            : 0;
    rect.SetAnchors({0, 0}, {0, 1});
    rect.SetPivot({0, 0.5f});
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({w, 0});
    rect.SetSizeDelta({w, static_cast<float>(-Padding.top - Padding.bottom)});
}

}  // namespace Quorvel::Common::Views
