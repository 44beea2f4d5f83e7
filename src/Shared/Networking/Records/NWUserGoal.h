/*
 * Holds one goal as the server reports it, with its state, progress and target. FromJson fills the
 * members and ResetState puts them back, except for those the field table keeps. ToJson throws, so
 * a goal cannot be sent back through this record.
 */
#pragma once
// One goal (progress tracker) of the user, with its prizes.

#include <boost/describe/enum.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/DateTime.h"
#include "src/Shared/List.h"
#include "src/Shared/Networking/INetworkObject.h"
#include "src/Shared/Networking/NWNulls.h"
#include "src/Shared/Networking/Records/NWObjectiveClientData.h"
#include "src/Shared/Networking/Records/NWPrize.h"

namespace Quorvel::Common::Networking {

struct NWUserGoal : INetworkObject {
    enum class GoalState {
        Inactive = 0,
        Active = 1,
        Complete = 2,
        Claimed = 3,
        WaitForChildReset = 4,
        Locked = 5
    };
    // Boost.Describe knows only the names listed here, so a new state must be added to this list
    // as well as to the enum.
    BOOST_DESCRIBE_NESTED_ENUM(GoalState, Inactive, Active, Complete, Claimed, WaitForChildReset, Locked)

    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    // The member name of ActiveState; setting parses it exactly (unknown or absent: Inactive).
    std::string State() const;
    void SetState(const std::optional<std::string>& state);

    std::optional<std::string> Category;
    std::optional<std::string> GoalType;
    std::int32_t TargetValue = 0;
    Quorvel::List<NWPrize> Prizes;
    std::optional<std::string> Description;
    NWObjectiveClientData Data;
    Engine::DateTime ExpireTime = NWNulls::DATETIME;
    // Read from the key "state", unlike most members here, whose keys follow their own names.
    GoalState ActiveState = GoalState::Inactive;
    std::int32_t Id = 0;
    std::int32_t ParentId = 0;
    std::int32_t ObjectiveId = 0;
    // Read from the key "type"; GoalType has its own key, "goalType".
    std::optional<std::string> TrackerType;
    std::int32_t Progress = 0;
};

}  // namespace Quorvel::Common::Networking
