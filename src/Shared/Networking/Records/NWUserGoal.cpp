#include "src/Shared/Networking/Records/NWUserGoal.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

void NWUserGoal::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    Id = X::ParseInt(o, "id");
    ParentId = X::ParseInt(o, "parentId");
    ObjectiveId = X::ParseInt(o, "objectiveId");
    TrackerType = X::ParseString(o, "type");
    Progress = X::ParseInt(o, "progress");
    SetState(X::ParseString(o, "state"));
    Description = X::ParseString(o, "description");
    Category = X::ParseString(o, "category");
    if (const auto* d = X::Member(o, "data"); d && !d->is_object()) {
        JsonReadException e("expected an object, got " + JsonConvert::KindOf(*d));
        e.PrependKey("data");
        throw e;
    }
    X::ReadRecord(o, "data", Data);
    GoalType = X::ParseString(o, "goalType");
    TargetValue = X::ParseInt(o, "targetValue");
    Prizes = X::TypedList<NWPrize>(o, "prizes");
    ExpireTime = X::ParseDateTime(o, "expireTime");
}

JsonObjectRef NWUserGoal::ToJson() const {
    throw NotImplementedException("NWUserGoal.ToJson");
}

void NWUserGoal::ResetState() {
    TargetValue = -1;
    Prizes.Clear();
    Description.reset();
    Data.ResetState();
    ExpireTime = NWNulls::DATETIME;
    ActiveState = GoalState::Inactive;
    Id = -1;
    ParentId = -1;
    ObjectiveId = -1;
    Progress = -1;
}

std::string NWUserGoal::State() const {
    return EnumToString(ActiveState);
}

void NWUserGoal::SetState(const std::optional<std::string>& state) {
    ActiveState = state ? EnumTryParse<GoalState>(*state, EnumCase::Exact).value_or(GoalState::Inactive)
                        : GoalState::Inactive;
}

}  // namespace Quorvel::Common::Networking
