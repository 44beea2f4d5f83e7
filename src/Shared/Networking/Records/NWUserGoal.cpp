/*
 * Reads and resets a goal through one field table, which ties each member to its JSON key and its
 * reset rule. FromJson and ResetState both walk that table, so an entry added there serves both.
 * State and SetState convert ActiveState to and from text.
 */
#include "src/Shared/Networking/Records/NWUserGoal.h"

#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

namespace {

// The category, goal type and tracker type are kept by ResetState.
constexpr auto kNWUserGoalFields = std::tuple{
    Wire(&NWUserGoal::Id, "id"),
    Wire(&NWUserGoal::ParentId, "parentId"),
    Wire(&NWUserGoal::ObjectiveId, "objectiveId"),
    Wire(&NWUserGoal::TrackerType, "type", Reset(OnReset::Keep)),
    Wire(&NWUserGoal::Progress, "progress"),
    Wire(&NWUserGoal::ActiveState, "state"),
    Wire(&NWUserGoal::Description, "description"),
    Wire(&NWUserGoal::Category, "category", Reset(OnReset::Keep)),
    Wire(&NWUserGoal::Data, "data", ObjectOnly),
    Wire(&NWUserGoal::GoalType, "goalType", Reset(OnReset::Keep)),
    Wire(&NWUserGoal::TargetValue, "targetValue"),
    Wire(&NWUserGoal::Prizes, "prizes", Reset(OnReset::Cleared)),
    Wire(&NWUserGoal::ExpireTime, "expireTime"),
};

}  // namespace

void NWUserGoal::FromJson(const boost::json::value* jsonData) {
    // Data without values leaves the goal untouched; it does not reset it, so a reused object
    // keeps its old contents.
    if (!X::HasValues(jsonData)) return;
    FieldTable::Read(*this, X::AsObject(jsonData), kNWUserGoalFields);
}

JsonObjectRef NWUserGoal::ToJson() const {
    throw NotImplementedException("NWUserGoal.ToJson");
}

void NWUserGoal::ResetState() {
    FieldTable::ResetAll(*this, kNWUserGoalFields);
}

std::string NWUserGoal::State() const {
    return EnumToString(ActiveState);
}

void NWUserGoal::SetState(const std::optional<std::string>& state) {
    // The match is case-sensitive: "Claimed" gives Claimed, while "claimed" fails to parse and
    // becomes Inactive.
    ActiveState = state ? EnumTryParse<GoalState>(*state, EnumCase::Exact).value_or(GoalState::Inactive)
                        : GoalState::Inactive;
}

}  // namespace Quorvel::Common::Networking
