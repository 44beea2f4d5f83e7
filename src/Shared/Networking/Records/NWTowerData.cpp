/*
 * Reads the tower's nested arrays into lists of levels and notes the highest available level on
 * the way. Reading adds to what is held, so ResetState comes first when a record is used again; it
 * also sets the maximum to -1, below any real level.
 */
#include "src/Shared/Networking/Records/NWTowerData.h"

#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

namespace {

constexpr auto kLevelDataFields = std::tuple{
    Wire(&LevelData::Level, "level"),
    Wire(&LevelData::Amount, "amount"),
    Wire(&LevelData::Available, "available"),
    Wire(&LevelData::UnlocksAtRank, "unlocksAtRank"),
};

}  // namespace

void LevelData::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    FieldTable::Read(*this, X::AsObject(jsonData), kLevelDataFields);
}
JsonObjectRef LevelData::ToJson() const {
    throw NotImplementedException("LevelData.ToJson");
}
void LevelData::ResetState() {
    FieldTable::ResetAll(*this, kLevelDataFields);
}

void NWTowerData::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    if (!jsonData->is_array())
        throw JsonReadException("expected the tower's stages as an array, got an object");
    if (TowerStages.IsNull()) TowerStages = Quorvel::List<Quorvel::List<LevelData>>::Empty();
    const auto& stages = jsonData->get_array();
    for (std::size_t i = 0; i < stages.size(); ++i) {
        const auto& stage = stages[i];
        if (!stage.is_array()) {
            JsonReadException e("expected a stage array, got " + JsonConvert::KindOf(stage));
            e.PrependIndex(i);
            throw e;
        }
        // Empty stages are dropped, so positions can shift: [[a], [], [b]] gives two stages, with
        // b's at index 1. Error paths still use the reply's index, 2.
        if (stage.get_array().empty()) continue;
        std::vector<LevelData> levels;
        levels.reserve(stage.get_array().size());
        for (std::size_t j = 0; j < stage.get_array().size(); ++j) {
            LevelData level{};
            level.ResetState();
            AtIndex(i, [&] { AtIndex(j, [&] { level.FromJson(&stage.get_array()[j]); }); });
            // Locked levels don't count: from -1, level 3 available and level 5 locked give 3.
            if (level.Available && level.Level > MaxLevelAvailable) MaxLevelAvailable = level.Level;
            levels.push_back(level);
        }
        TowerStages.Add(Quorvel::List<LevelData>(std::move(levels)));
    }
}

JsonObjectRef NWTowerData::ToJson() const {
    throw NotImplementedException("NWTowerData.ToJson");
}

void NWTowerData::ResetState() {
    if (TowerStages.IsNull()) {
        TowerStages = Quorvel::List<Quorvel::List<LevelData>>::Empty();
    } else {
        // The inner lists go first, as they can't be reached from here once the outer one is
        // empty. Anyone still sharing a stage sees it emptied too.
        for (auto& stage : TowerStages) stage.Clear();
        TowerStages.Clear();
    }
    MaxLevelAvailable = -1;
}

}  // namespace Quorvel::Common::Networking
