// The cash-out and the profile picture:
//   POST /users/cashout_start    what may be cashed out now (WorldState::CashoutStart)
//   POST /users/cashout_finish   the split of that balance; UpdateFailure (4) when
//                                the balance moved since the start
//   GET  /users/cashouts         the finish bodies taken so far, as they came (for tests)
//   POST /users/profile_picture  a multipart form with the file part "file"
//                                ("profilepic.jpg", "image/jpg"), at most
//                                MAX_PICTURE_BYTES; the picture is then served as
//                                GET /media/NAME and its URL is the player's
//                                "profile"."pictureURL"

#include <fmt/format.h>

#include "tools/localserver/ApiReply.h"
#include "tools/localserver/Routes.h"

namespace Quorvel::LocalServer {

namespace {

constexpr std::size_t MAX_PICTURE_BYTES = 1024 * 1024;

// "http://HOST:PORT/v1/media": the media folder as the caller reached this
// server; `relative` is the request's path below the API prefix.
std::string MediaBase(const httplib::Request& req, const std::string& relative) {
    const std::string prefix = req.path.substr(0, req.path.size() - relative.size());
    return fmt::format("http://{}{}/media", req.get_header_value("Host"), prefix);
}

}  // namespace

void Routes::AddCashoutRoutes() {
    Add("POST", "/users/cashout_start", Access::Player,
        [this](const auto&, const auto&, auto& res) { ApiReply::Data(res, this->world.CashoutStart()); });
    Add("POST", "/users/cashout_finish", Access::Player,
        [this](const auto&, const boost::json::object& body, auto& res) {
            auto done = this->world.CashoutFinish(body);
            if (auto* refusal = std::get_if<WorldState::Refusal>(&done)) {
                ApiReply::Failure(res, refusal->status, static_cast<ErrCode>(refusal->code),
                                  refusal->message);
                return;
            }
            ApiReply::Data(res, std::get<boost::json::object>(done));
        });
    Add("GET", "/users/cashouts", Access::Player,
        [this](const auto&, const auto&, auto& res) { ApiReply::Data(res, this->world.CashoutsReceived()); });
    Add("POST", "/users/profile_picture", Access::Player,
        [this](const httplib::Request& req, const auto&, httplib::Response& res) {
            if (!req.is_multipart_form_data() || !req.has_file("file")) {
                ApiReply::Failure(res, 400, ErrCode::Error, "The form needs the file part \"file\".");
                return;
            }
            const auto file = req.get_file_value("file");
            if (file.filename != "profilepic.jpg" || file.content_type != "image/jpg") {
                ApiReply::Failure(res, 400, ErrCode::Error,
                                  "The picture must come as \"profilepic.jpg\" of type \"image/jpg\".");
                return;
            }
            if (file.content.empty() || file.content.size() > MAX_PICTURE_BYTES) {
                ApiReply::Failure(res, 413, ErrCode::Error,
                                  fmt::format("The picture must be 1 to {} bytes.", MAX_PICTURE_BYTES));
                return;
            }
            ApiReply::Data(
                res, this->world.SetProfilePicture(file.content, MediaBase(req, "/users/profile_picture")));
        });
}

}  // namespace Quorvel::LocalServer
