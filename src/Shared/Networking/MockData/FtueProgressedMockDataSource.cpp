/*
 * Each lookup finds the running guide, takes its current step id as a key and forwards the
 * arguments to the sub-source under that key. The guide is held weakly, so a lookup never keeps it
 * alive.
 */
#include "src/Shared/Networking/MockData/FtueProgressedMockDataSource.h"

#include <stdexcept>

#include "src/Shared/ServiceLocator.h"

namespace Quorvel::Common::Networking::MockData {

FtueProgressedMockDataSource::FtueProgressedMockDataSource(std::vector<Pair> pairs) {
    // When a key occurs twice, the later source replaces the earlier one.
    for (auto& [key, source] : pairs) dataSources[key] = std::move(source);
}

std::shared_ptr<IFtueGuide> FtueProgressedMockDataSource::Guide() {
    std::shared_ptr<IFtueGuide> guide = ftueController.lock();
    // An object still held elsewhere may already be destroyed, so a successful lock is not enough.
    if (guide && !guide->IsDestroyed()) return guide;
    // Bound only while the first-time guide runs.
    guide = Services::ServiceLocator::TryGet<IFtueGuide>();
    if (!guide || guide->IsDestroyed()) return nullptr;
    ftueController = guide;
    InitControllerData(*guide);
    return guide;
}

std::optional<std::string> FtueProgressedMockDataSource::GetSourceKey() {
    auto guide = Guide();
    if (!guide) return std::nullopt;
    const auto steps = guide->StepIds();
    const int index = guide->StepIndex();
    // With three steps, indexes 0 to 2 pass and 3 throws; an empty step list always throws.
    if (index < 0 || static_cast<std::size_t>(index) >= steps.size()) {
        throw std::out_of_range("The first-time guide is past its last step");
    }
    return steps[static_cast<std::size_t>(index)];
}

std::shared_ptr<IMockResponse> FtueProgressedMockDataSource::GetData(
    const std::optional<Requests::MockKeys>& args) {
    const std::optional<std::string> key = GetSourceKey();
    if (!key || key->empty()) return std::make_shared<NullMockResponse>();
    auto it = dataSources.find(*key);
    if (it == dataSources.end()) return std::make_shared<NullMockResponse>();
    return it->second->GetData(args);
}

}  // namespace Quorvel::Common::Networking::MockData
