#pragma once
// Picks a sub-source by the round that the active match waits for, so every
// fetch of the match record gets the record scripted for the round about to be
// shown. Without an active match the lookup fails (std::logic_error); a round
// not in the table is not found.

#include <map>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "src/Shared/Networking/MockData/IMockDataContext.h"
#include "src/Shared/Networking/MockData/NullMockResponse.h"

namespace Quorvel::Common::Networking::MockData {

class GameRoundMockDataSource : public IMockDataSource {
public:
    using Pair = std::pair<int, std::shared_ptr<IMockDataSource>>;

    explicit GameRoundMockDataSource(std::vector<Pair> pairs) {
        for (auto& [round, source] : pairs) dataSources[round] = std::move(source);
    }

    std::shared_ptr<IMockResponse> GetData(const std::optional<Requests::MockKeys>& args) override {
        const std::optional<int> round = MockDataContext::Current().WaitingForRoundNumber();
        if (!round) throw std::logic_error("A per-round mock source needs an active game runner");
        auto it = dataSources.find(*round);
        if (it == dataSources.end()) return std::make_shared<NullMockResponse>();
        return it->second->GetData(args);
    }

private:
    std::map<int, std::shared_ptr<IMockDataSource>> dataSources;
};

}  // namespace Quorvel::Common::Networking::MockData
