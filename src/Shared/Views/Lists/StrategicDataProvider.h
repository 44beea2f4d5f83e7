#pragma once
// StrategicDataProvider<TData, TCell>: a list's data source made of two
// functions. Refresh copies the sequence the data function yields (a
// snapshot: later changes to the source show at the next Refresh); a new
// cell with a TCell component is given to the initialiser once; a cell with
// an IDataReceiver<TData> component is given its row's record.

#include <functional>
#include <utility>
#include <vector>

#include "engine/scene/GameObject.h"
#include "src/Shared/Views/Lists/IDataReceiver.h"
#include "src/Shared/Views/Lists/IStrategicDataProvider.h"

namespace Quorvel::Common::Views {

template <typename TData, typename TCell>
class StrategicDataProvider : public IStrategicDataProvider {
public:
    using DataStrategy = std::function<std::vector<TData>()>;
    using InitializationStrategy = std::function<void(TCell&)>;

    StrategicDataProvider(DataStrategy dataStrategy, InitializationStrategy initializationStrategy)
        : dataProviderDelegate(std::move(dataStrategy)), itemInitializer(std::move(initializationStrategy)) {}

    void Refresh() override {
        data = dataProviderDelegate ? dataProviderDelegate() : std::vector<TData>{};
        isDataModified = true;
    }
    bool IsDataModified() const override { return isDataModified; }
    void SetIsDataModified(bool value) override { isDataModified = value; }
    int Count() override { return static_cast<int>(data.size()); }
    void InitItem(Engine::GameObject& item) override {
        if (!itemInitializer) return;
        if (auto* cell = item.GetComponent<TCell>()) itemInitializer(*cell);
    }
    void SetData(int index, Engine::GameObject& item) override {
        if (index < 0 || index >= Count()) return;
        if (auto* receiver = item.GetComponent<IDataReceiver<TData>>())
            receiver->SetData(data[static_cast<std::size_t>(index)]);
    }
    const std::vector<TData>& Data() const { return data; }

private:
    DataStrategy dataProviderDelegate;
    InitializationStrategy itemInitializer;
    std::vector<TData> data;
    bool isDataModified = false;
};

}  // namespace Quorvel::Common::Views
