#pragma once
// Picks a sub-source by the first mock data key and hands it the rest of the
// keys (sources nest, one key per level). A key not in the table is not found;
// absent keys, an empty list or a null first key fail the lookup
// (std::invalid_argument). Later pairs of the same key win.

#include <map>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "src/Shared/Networking/MockData/NullMockResponse.h"

namespace Quorvel::Common::Networking::MockData {

class KeyedMockDataSource : public IMockDataSource {
public:
    using Pair = std::pair<Requests::MockKey, std::shared_ptr<IMockDataSource>>;

    explicit KeyedMockDataSource(std::vector<Pair> pairs) {
        for (auto& [key, source] : pairs) dataSources[key] = std::move(source);
    }

    std::shared_ptr<IMockResponse> GetData(const std::optional<Requests::MockKeys>& args) override {
        if (!args || args->empty() || std::holds_alternative<std::monostate>(args->front())) {
            throw std::invalid_argument("A keyed mock source needs a first key");
        }
        auto it = dataSources.find(args->front());
        if (it == dataSources.end()) return std::make_shared<NullMockResponse>();
        return it->second->GetData(Requests::MockKeys(args->begin() + 1, args->end()));
    }

private:
    std::map<Requests::MockKey, std::shared_ptr<IMockDataSource>> dataSources;
};

}  // namespace Quorvel::Common::Networking::MockData
