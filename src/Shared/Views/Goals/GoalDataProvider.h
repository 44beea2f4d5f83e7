#pragma once
// GoalDataProvider: the designer data of the goal containers, the asset
// "Data/ProgressTrackerDataProvider" (JSON) of the resource store:
//
//   { "defaultContainerData": { record },
//     "containerData": [ { record }, ... ] }
//
// where a record has the members of GoalContainerData by name, the two enums
// by member name ("Season", "SetsOfThree") or number. Init loads it once when
// the application loads; GetContainerData answers by name, with a fresh copy
// of the default (named as asked) for a name without a record. A later record
// with the same name replaces an earlier one.
//
// An asset that is missing or does not read leaves an empty provider (only
// the default) and logs an error: a screen still lays its goals out.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "src/Shared/Views/Goals/GoalContainerData.h"

namespace Quorvel::Common::Views {

class GoalDataProvider {
public:
    static constexpr const char* ASSET_KEY = "Data/ProgressTrackerDataProvider";

    GoalContainerData defaultContainerData;
    std::vector<GoalContainerData> containerData;

    // Loads the asset when no instance is loaded yet.
    static void Init();
    static GoalDataProvider* Instance() { return instance.get(); }
    // Drops the loaded instance (tests).
    static void Reset() { instance.reset(); }

    // Reads the designer JSON; throws std::runtime_error naming what does not read.
    static GoalDataProvider FromJson(std::string_view text);

    // Files every record under its name, in order.
    void Load();
    GoalContainerData GetContainerData(const std::string& name) const;

private:
    static inline std::unique_ptr<GoalDataProvider> instance;
    std::map<std::string, GoalContainerData> containerDataMap;
};

}  // namespace Quorvel::Common::Views
