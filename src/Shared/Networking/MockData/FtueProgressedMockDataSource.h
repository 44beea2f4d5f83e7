#pragma once
// Picks a sub-source by the id of the first-time guide's current step.
//
// The guide is found through the service container (IFtueGuide) and kept
// weakly; whenever the kept guide is gone or destroyed, the next lookup asks
// the container again (which logs its warning when nothing is bound) and calls
// InitControllerData once for a newly found guide. Without a guide, or with a
// key not in the table, the answer is not found. A step index past the last
// step fails the lookup (std::out_of_range).

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "src/Shared/Networking/MockData/IFtueGuide.h"
#include "src/Shared/Networking/MockData/NullMockResponse.h"

namespace Quorvel::Common::Networking::MockData {

class FtueProgressedMockDataSource : public IMockDataSource {
public:
    using Pair = std::pair<std::string, std::shared_ptr<IMockDataSource>>;

    explicit FtueProgressedMockDataSource(std::vector<Pair> pairs);

    std::shared_ptr<IMockResponse> GetData(const std::optional<Requests::MockKeys>& args) override;

protected:
    virtual void InitControllerData(const IFtueGuide&) {}
    virtual std::optional<std::string> GetSourceKey();

    // The guide for this lookup, or null.
    std::shared_ptr<IFtueGuide> Guide();

private:
    std::map<std::string, std::shared_ptr<IMockDataSource>> dataSources;
    std::weak_ptr<IFtueGuide> ftueController;
};

}  // namespace Quorvel::Common::Networking::MockData
