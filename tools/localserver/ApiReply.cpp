/*
 * Fills HTTP responses with the JSON envelopes of the API, setting status and content type
 * together. Failure takes its body from ErrorBody, which needs no response object and so can also
 * be used alone.
 */
#include "tools/localserver/ApiReply.h"

namespace Quorvel::LocalServer {

namespace {
constexpr const char* JSON_TYPE = "application/json";
}

void ApiReply::Data(httplib::Response& res, const boost::json::value& data, int status) {
    boost::json::object envelope;
    envelope["data"] = data;
    res.status = status;
    res.set_content(boost::json::serialize(envelope), JSON_TYPE);
}

void ApiReply::Failure(httplib::Response& res, int status, ErrCode code, std::string_view msg) {
    res.status = status;
    res.set_content(ErrorBody(code, msg), JSON_TYPE);
}

std::string ApiReply::ErrorBody(ErrCode code, std::string_view msg) {
    boost::json::object error;
    // The cast sends the enum's number, so AuthError goes out as 17.
    error["code"] = static_cast<int>(code);
    error["msg"] = msg;
    boost::json::object envelope;
    envelope["error"] = std::move(error);
    return boost::json::serialize(envelope);
}

}  // namespace Quorvel::LocalServer
