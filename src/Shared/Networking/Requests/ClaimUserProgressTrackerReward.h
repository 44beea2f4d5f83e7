#pragma once
// Claims the reward of a completed goal; the id goes out widened to 64 bits.
// A reply without its record ("data" absent, null or not an object) is not
// a claim's answer: it is read as a reply that cannot be read, so the claim
// is in doubt and the caller reads what the server holds.

#include <boost/json/monotonic_resource.hpp>

#include "src/Shared/Networking/JsonReadException.h"
#include "src/Shared/Networking/JsonReplyParser.h"
#include "src/Shared/Networking/Records/NWClaimObjectiveRewardArg.h"
#include "src/Shared/Networking/Records/NWUserObjectives.h"
#include "src/Shared/Networking/Requests/PostRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class ClaimUserProgressTrackerReward : public PostRequest<NWUserObjectives, NWClaimObjectiveRewardArg> {
public:
    explicit ClaimUserProgressTrackerReward(std::int32_t progressTrackerInstanceId) {
        requestData.ObjectiveId = static_cast<std::int64_t>(progressTrackerInstanceId);
        SetMockDataKeys(MakeMockKeys(progressTrackerInstanceId));
    }

    // Moves money or prizes: not sent again once the server may have applied it.
    RetrySafety GetRetrySafety() const override { return RetrySafety::NotAfterPossibleDelivery; }

    Response ExtractResponseText(std::optional<std::string_view> data) override {
        const std::string_view text = data.value_or(std::string_view());
        boost::json::monotonic_resource arena(text.size() + text.size() / 2);
        const boost::json::value reply = JsonReplyParser::Parse(text, &arena);
        if (reply.is_object()) {
            const boost::json::value* record = reply.get_object().if_contains("data");
            if (!record || !record->is_object())
                throw JsonReadException("expected the claim's record in \"data\"");
        }
        return ApiDataCustomJsonConverter<NWUserObjectives>::ReadJsonToken(reply);
    }

protected:
    std::optional<std::string> Path() const override {
        return QuorvelEndpoints::CLAIM_PROGRESS_TRACKER_REWARD;
    }
};

}  // namespace Quorvel::Common::Networking::Requests
