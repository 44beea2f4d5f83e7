// The goals and the first-week prize:
//   GET  /users/progress_trackers         the goals reply (NWUserObjectives)
//   POST /users/progress_trackers/claim   {"progressTrackerId": id}: pays the
//        goal's prizes, opens the goals it unlocks, and answers the goals
//        reply with "awardedPrizes"; a goal that is unknown or not complete
//        is refused with a 400
//   POST /users/claim_week_1_prize        claims today's prize and answers the
//        user record; refused with a 400 when no day is available
// (WorldStateGoals.cpp keeps the state.)

#include "tools/localserver/ApiReply.h"
#include "tools/localserver/Routes.h"

namespace Quorvel::LocalServer {

void Routes::AddGoalRoutes() {
    Add("GET", "/users/progress_trackers", Access::Player,
        [this](const auto&, const auto&, auto& res) { ApiReply::Data(res, this->world.ProgressTrackers()); });
    Add("POST", "/users/progress_trackers/claim", Access::Player,
        [this](const auto&, const boost::json::object& body, auto& res) {
            const auto* id = body.if_contains("progressTrackerId");
            if (!id || !id->is_int64()) {
                ApiReply::Failure(res, 400, ErrCode::Error, "\"progressTrackerId\" must be a whole number.");
                return;
            }
            auto claim = this->world.ClaimProgressTracker(id->as_int64());
            if (auto* error = std::get_if<std::string>(&claim)) {
                ApiReply::Failure(res, 400, ErrCode::Error, *error);
                return;
            }
            ApiReply::Data(res, std::get<boost::json::object>(claim));
        });
    Add("POST", "/users/claim_week_1_prize", Access::Player, [this](const auto&, const auto&, auto& res) {
        this->world.RollWeek1();
        auto claim = this->world.ClaimWeek1Prize();
        if (auto* error = std::get_if<std::string>(&claim)) {
            ApiReply::Failure(res, 400, ErrCode::Error, *error);
            return;
        }
        ApiReply::Data(res, std::get<boost::json::object>(claim));
    });
}

}  // namespace Quorvel::LocalServer
