#pragma once
// VirtualScroll: the recycling list. It sits on a scroll area and shows a
// long list of equal-size items along one axis while only the items of the
// visible index range are alive; an item that leaves the range is
// deactivated and kept in a pool for the next index that comes in. The list
// knows nothing of the data: an IDataProvider says how many rows there are
// and fills an item for a row.
//
//     list->ItemTemplate = cellPrototype;      // a VirtualItem
//     list->ScrollRect = scrollArea;           // its viewport's first child is the content
//     list->SetDataProvider(provider);         // set-up once, then a full rebuild
//     ...
//     list->FullRebuild();                     // after the row count changed
//
// Items are made only when the pool is empty and never destroyed while the
// list lives, so a warm list scrolls without allocating: the active items sit
// in a vector sorted by index, the scratch list of retired indexes keeps its
// capacity.
//
// Trap: rows that fall at or past a new, smaller count are retired by the
// next rebuild (they are never left showing a row that no longer exists).

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Common::Views {

class VirtualScroll : public Engine::Component {
public:
    enum class ScrollAxis { Horizontal = 0, Vertical = 1 };

    // The base of every recycled item.
    class VirtualItem : public Engine::Component {
    public:
        // Looked up once and then kept.
        Engine::RectTransform& Rect();
        // Called when the item leaves the list (after it was deactivated).
        virtual void Recycle() {}

    protected:
        bool WantsUpdate() const override { return false; }

    private:
        Engine::RectTransform* rect = nullptr;
    };

    class IDataProvider {
    public:
        virtual ~IDataProvider() = default;
        virtual bool IsDataModified() const = 0;
        virtual void SetIsDataModified(bool value) = 0;
        virtual int Count() = 0;
        // Once for each newly made item, before its first use.
        virtual void InitItem(Engine::GameObject& item) = 0;
        // Each time an item shows row `index`.
        virtual void SetData(int index, Engine::GameObject& item) = 0;
    };

    struct Range {
        int first = 0;
        int last = -1;
    };

    static constexpr const char* RECYCLE_WARNING = "Tried to recycle a destoryed/noninitialized item";

    Engine::Ref<VirtualItem> ItemTemplate;
    Engine::Ref<Engine::ScrollRect> ScrollRect;
    Engine::RectOffset Padding;
    int Spacing = 0;
    ScrollAxis Axis = ScrollAxis::Vertical;
    int ItemSize = 0;
    std::function<Range()> CalculateVisibleRange;
    std::function<Engine::Vector2(int)> CalculateItemPosition;
    std::function<void(Engine::RectTransform&)> SetRectProps;

    VirtualScroll();

    // Attaches the data (ignored for the provider already attached); set-up
    // runs on the first provider, then a full rebuild.
    void SetDataProvider(std::shared_ptr<IDataProvider> provider);
    const std::shared_ptr<IDataProvider>& DataProvider() const { return dataProvider; }
    int Count() const { return CachedCount; }
    bool Initialized() const { return initialized; }

    // Re-reads the row count and the item size, sizes the content and
    // rebuilds the visible range.
    virtual void FullRebuild();
    // Gives every active item its row again, then rebuilds.
    void Refresh();
    // Rebuilds the visible range.
    void Rebuild();
    // Raised when a rebuild brought new items into view.
    Engine::Event<>& OnRebuildChanged() { return onRebuildChanged; }

    // Items now showing rows, and the pool's size.
    int ActiveCount() const { return static_cast<int>(activeItems.size()); }
    int PooledCount() const { return static_cast<int>(itemPool.size()); }
    // The item showing row `index`, or null.
    VirtualItem* ActiveItem(int index) const;
    // Every item made so far (active and pooled).
    int MadeCount() const { return made; }
    Range LastRange() const { return lastRange; }

protected:
    void Awake() override { OnCreated(); }
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

    virtual void OnCreated() {}
    virtual void Init();
    virtual void Destroyed() {}
    virtual void OnScrollChanged(Engine::Vector2 position);
    virtual void SetContentSize();

    Range VerticalRange() const;
    Range HorizontalRange() const;
    Engine::Vector2 VerticalPosition(int index) const;
    Engine::Vector2 HorizontalPosition(int index) const;
    void VerticalRectProps(Engine::RectTransform& rect) const;
    void HorizontalRectProps(Engine::RectTransform& rect) const;
    Engine::RectTransform* Content() const;
    Engine::RectTransform& ViewportRect() const;

    int CachedCount = 0;
    Utils::Logger logger;

private:
    void RebuildRange(Range range);
    void RecycleOutOfRange(Range range);
    void Recycle(int index);
    VirtualItem* GetItem();
    std::vector<std::pair<int, Engine::Ref<VirtualItem>>>::iterator FindActive(int index);

    std::shared_ptr<IDataProvider> dataProvider;
    // Sorted by row index.
    std::vector<std::pair<int, Engine::Ref<VirtualItem>>> activeItems;
    std::vector<Engine::Ref<VirtualItem>> itemPool;
    std::vector<int> retired;
    Engine::Event<> onRebuildChanged;
    Engine::Subscription scrollSubscription;
    Range lastRange;
    int made = 0;
    bool initialized = false;
};

using VirtualItem = VirtualScroll::VirtualItem;

}  // namespace Quorvel::Common::Views
