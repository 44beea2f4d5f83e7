/*
 * Turns the guide's current step index into a text key by comparing it with the positions stored
 * by InitControllerData, which must be filled before GetSourceKey reads them.
 */
#include "src/Shared/Networking/MockData/FtueStepProgressedMockDataSource.h"

namespace Quorvel::Common::Networking::MockData {

void FtueStepProgressedMockDataSource::InitControllerData(const IFtueGuide& guide) {
    const auto steps = guide.StepIds();
    for (std::size_t i = 0; i < orderedStepIds.size(); ++i) {
        for (std::size_t j = 0; j < steps.size(); ++j) {
            if (steps[j] == orderedStepIds[i]) stepIndices[i] = static_cast<int>(j);
        }
    }
}

std::optional<std::string> FtueStepProgressedMockDataSource::GetSourceKey() {
    auto guide = Guide();
    if (!guide) return std::nullopt;
    if (orderedStepIds.empty()) return std::string();
    const int s = guide->StepIndex();
    // With positions 2 and 5, step 3 passes the first entry and stops at the second as "pre-" plus
    // its id, while step 6 runs past both and gives "post-".
    for (std::size_t i = 0; i < orderedStepIds.size(); ++i) {
        if (s == stepIndices[i]) return orderedStepIds[i];
        if (s < stepIndices[i]) return "pre-" + orderedStepIds[i];
        if (i + 1 == orderedStepIds.size()) return "post-" + orderedStepIds[i];
    }
    return std::nullopt;
}

}  // namespace Quorvel::Common::Networking::MockData
