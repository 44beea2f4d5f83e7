#pragma once
// VirtualRow: a labelled horizontal row that wraps one recycling list fed
// by a StrategicDataProvider; the challenge hub stacks such rows.
//
//     auto* row = VirtualRow::Build<NWUser::PlaySession, ActiveChallengeCell>(
//         rowTemplate, page, cellTemplate, [&] { return sessions; }, [](auto& cell) { ... });
//     row->Refresh();   // nothing shows before the first refresh
//
// A row inside another scroll area links its nested list to it, so drags
// across the row move the page.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "src/Shared/Services/TemplateAsset.h"
#include "src/Shared/Views/Lists/IStrategicDataProvider.h"
#include "src/Shared/Views/Lists/StrategicDataProvider.h"
#include "src/Shared/Views/Lists/VirtualScroll.h"

namespace Quorvel::Common::Views {

class VirtualRow : public Engine::Component {
public:
    Engine::Ref<Engine::Text> Label;
    Engine::Ref<VirtualScroll> Scroller;
    Engine::Ref<Engine::GameObject> pushNotificationButton;
    Engine::Ref<Engine::GameObject> pushNotificationToggle;
    bool AutoHide = true;
    bool FitToContent = true;

    void Init(VirtualItem* itemTemplate, std::shared_ptr<IStrategicDataProvider> provider);
    // Re-reads the data, rebuilds the list, hides an empty row (AutoHide).
    void Refresh();
    const std::shared_ptr<IStrategicDataProvider>& DataProvider() const { return dataProvider; }

    template <typename TData, typename TCell>
    static VirtualRow* Build(
        const VirtualRow& rowTemplate, Engine::RectTransform& parentRect, VirtualItem* itemTemplate,
        typename StrategicDataProvider<TData, TCell>::DataStrategy dataProviderDelegate,
        typename StrategicDataProvider<TData, TCell>::InitializationStrategy itemInitializer) {
        auto* go =
            Services::TemplateAsset::Instantiate(rowTemplate.GetGameObject(), &parentRect.GetGameObject());
        auto* row = go ? go->GetComponent<VirtualRow>() : nullptr;
        if (!row) return nullptr;
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(parentRect);
        row->Init(itemTemplate, std::make_shared<StrategicDataProvider<TData, TCell>>(
                                    std::move(dataProviderDelegate), std::move(itemInitializer)));
        return row;
    }

protected:
    bool WantsUpdate() const override { return false; }

private:
    void FitRow();

    std::shared_ptr<IStrategicDataProvider> dataProvider;
};

}  // namespace Quorvel::Common::Views
