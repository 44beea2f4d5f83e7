// The developer routes, answered only when the server stands for a stack
// other than PRODUCTION (--stack); on PRODUCTION each is refused with a 403
// before its body is looked at:
//   POST /games/request_levels  {"game_type", "game_level": [level, ...],
//        "only_bots"}: a live session of that game at the first level, as
//        /games/request_match files one (only_bots: matched at once); the
//        reply is the user record
//   POST /users/set_balance     {"amount": cents}: the account becomes that
//   POST /users/set_xp          {"xp"}: the experience, and the rank with its
//        bounds (WorldStateDeveloper.cpp)
//   POST /users/progress_trackers/set_progress {"phone", "id", "progressValue"}:
//        the goal's progress; an Active goal that reaches its target becomes
//        Complete, a Complete one below it Active again; the goals reply
//   POST /users/progress_trackers/rollback_timestamps {"phone"}: every goal's
//        expiry and the next dailies update a day earlier; the goals reply
//   POST /games/disable_bot_play {"phone", "botPlayDisabled", "gameId"}: the
//        match's bot switch (GameService::SetBotPlayDisabled); no data
// A "phone" must be the player's own (otherwise 400 UserNotFound).
//
// Beside them, on every stack, the first-time guide's completion:
//   POST /users/ftue_complete   {}: counted in the record's "ftueCompletions";
//        the reply is the user record

#include "tools/localserver/ApiReply.h"
#include "tools/localserver/GameService.h"
#include "tools/localserver/Matchmaking.h"
#include "tools/localserver/Routes.h"

namespace Quorvel::LocalServer {

namespace {

constexpr const char* GAME_TYPES[] = {"TemplateGame", "MagnetGame", "OmbritGame", "ShootingGalleryGame",
                                      "AsteroidGame"};

const boost::json::value* Field(const boost::json::object& body, const char* key) {
    return body.if_contains(key);
}

bool IsWhole(const boost::json::value* v) {
    return v && v->is_int64();
}

}  // namespace

void Routes::AddDeveloperRoutes(bool answered) {
    // Each route refuses first on a production stack, then checks its phone.
    auto developer = [this, answered](std::string path, Handler handler, bool checksPhone) {
        Add("POST", std::move(path), Access::Player,
            [this, answered, checksPhone, handler = std::move(handler)](
                const httplib::Request& req, const boost::json::object& body, httplib::Response& res) {
                if (!answered) {
                    ApiReply::Failure(res, 403, ErrCode::Error,
                                      "Developer endpoints are not served on the production stack.");
                    return;
                }
                if (checksPhone) {
                    const auto* phone = Field(body, "phone");
                    if (!phone || !phone->is_string() || !this->world.IsPlayerPhone(phone->as_string())) {
                        ApiReply::Failure(res, 400, ErrCode::UserNotFound, "\"phone\" is not the player's.");
                        return;
                    }
                }
                handler(req, body, res);
            });
    };

    developer(
        "/games/request_levels",
        [this](const auto&, const boost::json::object& body, auto& res) {
            const auto* game = Field(body, "game_type");
            const auto* levels = Field(body, "game_level");
            const auto* bots = Field(body, "only_bots");
            bool known = false;
            for (const char* name : GAME_TYPES) known = known || (game && game->is_string() && game->as_string() == name);
            if (!known || !levels || !levels->is_array() || levels->as_array().empty() ||
                !IsWhole(&levels->as_array()[0]) || (bots && !bots->is_bool())) {
                ApiReply::Failure(res, 400, ErrCode::Error,
                                  "The body needs a known \"game_type\", a list \"game_level\" of whole "
                                  "numbers and a true or false \"only_bots\".");
                return;
            }
            boost::json::object request{{"type", "live"},
                                        {"gameType", game->as_string()},
                                        {"level", levels->as_array()[0]},
                                        {"botsOnly", bots && bots->as_bool()}};
            auto reply = this->matchmaking->RequestMatch(request, std::nullopt);
            if (reply.status != 200) {
                ApiReply::Failure(res, reply.status, static_cast<ErrCode>(reply.errCode), reply.message);
                return;
            }
            ApiReply::Data(res, reply.data.as_object().at("user"));
        },
        false);
    developer(
        "/users/set_balance",
        [this](const auto&, const boost::json::object& body, auto& res) {
            const auto* amount = Field(body, "amount");
            if (!IsWhole(amount) || amount->as_int64() < 0) {
                ApiReply::Failure(res, 400, ErrCode::Error, "\"amount\" must be a whole number of cents.");
                return;
            }
            ApiReply::Data(res, this->world.SetBalance(amount->as_int64()));
        },
        false);
    developer(
        "/users/set_xp",
        [this](const auto&, const boost::json::object& body, auto& res) {
            const auto* xp = Field(body, "xp");
            if (!IsWhole(xp) || xp->as_int64() < 0 || xp->as_int64() > INT32_MAX) {
                ApiReply::Failure(res, 400, ErrCode::Error, "\"xp\" must be a whole number from 0.");
                return;
            }
            ApiReply::Data(res, this->world.SetXp(xp->as_int64()));
        },
        false);
    developer(
        "/users/progress_trackers/set_progress",
        [this](const auto&, const boost::json::object& body, auto& res) {
            const auto* id = Field(body, "id");
            const auto* progress = Field(body, "progressValue");
            if (!IsWhole(id) || !IsWhole(progress) || progress->as_int64() < 0) {
                ApiReply::Failure(res, 400, ErrCode::Error,
                                  "\"id\" and \"progressValue\" must be whole numbers (the progress from 0).");
                return;
            }
            auto set = this->world.SetGoalProgress(id->as_int64(), progress->as_int64());
            if (auto* error = std::get_if<std::string>(&set)) {
                ApiReply::Failure(res, 400, ErrCode::Error, *error);
                return;
            }
            ApiReply::Data(res, std::get<boost::json::object>(set));
        },
        true);
    developer(
        "/users/progress_trackers/rollback_timestamps",
        [this](const auto&, const auto&, auto& res) { ApiReply::Data(res, this->world.RollbackGoalTimestamps()); },
        true);
    developer(
        "/games/disable_bot_play",
        [this](const auto&, const boost::json::object& body, auto& res) {
            const auto* game = Field(body, "gameId");
            const auto* disabled = Field(body, "botPlayDisabled");
            if (!game || !game->is_string() || !disabled || !disabled->is_bool()) {
                ApiReply::Failure(res, 400, ErrCode::Error,
                                  "The body needs a \"gameId\" and a true or false \"botPlayDisabled\".");
                return;
            }
            if (!this->games->SetBotPlayDisabled(std::string(game->as_string()), disabled->as_bool())) {
                ApiReply::Failure(res, 400, ErrCode::Error, "No such game.");
                return;
            }
            ApiReply::Data(res, boost::json::object());
        },
        true);

    Add("POST", "/users/ftue_complete", Access::Player,
        [this](const auto&, const auto&, auto& res) { ApiReply::Data(res, this->world.CompleteFtue()); });
}

}  // namespace Quorvel::LocalServer
