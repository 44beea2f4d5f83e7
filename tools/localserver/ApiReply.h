#pragma once
// The reply shapes of the API: every answer carries its record under "data";
// a failure carries {"error": {"code": <ErrCode>, "msg": <text>}}.

#include <httplib.h>

#include <boost/json.hpp>
#include <string>
#include <string_view>

namespace Quorvel::LocalServer {

// The error codes this server sends, with the numbers the client knows them by.
enum class ErrCode : int {
    None = 0,
    UpdateFailure = 4,
    UserNotFound = 5,
    AuthError = 17,
    InternalError = 22,
    InvalidQueryParams = 23,
    GlobalPennyCapExceeded = 45,
    RankTooLow = 80,
    Error = 111,
};

class ApiReply {
public:
    static void Data(httplib::Response& res, const boost::json::value& data, int status = 200);
    static void Failure(httplib::Response& res, int status, ErrCode code, std::string_view msg);
    static std::string ErrorBody(ErrCode code, std::string_view msg);
};

}  // namespace Quorvel::LocalServer
