#pragma once
// Picks a sub-source by where the guide's current step lies relative to the
// listed steps (orderedStepIds, in guide order): "pre-" + id before a listed
// step, the id at it, "post-" + the last id after the last one. The listed
// steps' positions are worked out once per newly found guide (the last step
// bearing an id wins; an id no step bears keeps position 0).

#include <string>
#include <vector>

#include "src/Shared/Networking/MockData/FtueProgressedMockDataSource.h"

namespace Quorvel::Common::Networking::MockData {

class FtueStepProgressedMockDataSource : public FtueProgressedMockDataSource {
public:
    FtueStepProgressedMockDataSource(std::vector<std::string> orderedStepIds, std::vector<Pair> pairs)
        : FtueProgressedMockDataSource(std::move(pairs)),
          orderedStepIds(std::move(orderedStepIds)),
          stepIndices(this->orderedStepIds.size(), 0) {}

protected:
    void InitControllerData(const IFtueGuide& guide) override;
    std::optional<std::string> GetSourceKey() override;

private:
    std::vector<std::string> orderedStepIds;
    std::vector<int> stepIndices;
};

}  // namespace Quorvel::Common::Networking::MockData
