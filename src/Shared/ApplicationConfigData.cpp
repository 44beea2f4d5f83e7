/*
 * Turns the configuration asset's JSON text into an ApplicationConfigData. FromJsonText parses the
 * text, insists on an object, then calls Read once per field; the type of the field picks the
 * overload and with it the type check. Each Read leaves the field alone when its key is missing,
 * so the struct's defaults survive, and throws with the key's name when the type is wrong. Keys
 * that are not asked for are ignored.
 */
#include "src/Shared/ApplicationConfigData.h"

#include <boost/json.hpp>
#include <stdexcept>

namespace Quorvel::Common {
namespace {

namespace json = boost::json;

// Text is the one kind of field that accepts null, which counts as left out and keeps the default.
void Read(const json::object& o, const char* key, std::string& out) {
    if (auto* v = o.if_contains(key)) {
        if (v->is_null()) return;
        if (!v->is_string())
            throw std::runtime_error(std::string("configuration field ") + key + " must be text");
        out = std::string(v->as_string());
    }
}

// Takes the JSON literals true and false alone; 1 or "true" throws, and so does null.
void Read(const json::object& o, const char* key, bool& out) {
    if (auto* v = o.if_contains(key)) {
        if (!v->is_bool())
            throw std::runtime_error(std::string("configuration field ") + key + " must be true or false");
        out = v->as_bool();
    }
}

void Read(const json::object& o, const char* key, int& out) {
    if (auto* v = o.if_contains(key)) {
        if (v->is_int64()) {
            out = static_cast<int>(v->as_int64());
        } else if (v->is_uint64()) {
            out = static_cast<int>(v->as_uint64());
        } else {
            throw std::runtime_error(std::string("configuration field ") + key + " must be a whole number");
        }
    }
}

// Whole numbers pass as well, so 3 is read as 3.0; a number in quotes throws.
void Read(const json::object& o, const char* key, float& out) {
    if (auto* v = o.if_contains(key)) {
        if (v->is_number()) {
            out = static_cast<float>(v->to_number<double>());
        } else {
            throw std::runtime_error(std::string("configuration field ") + key + " must be a number");
        }
    }
}

}  // namespace

ApplicationConfigData ApplicationConfigData::FromJsonText(const std::string& text) {
    boost::system::error_code ec;
    // The error-code overload reports bad syntax through ec, so callers get the same
    // std::runtime_error as for a wrong field. Text left over after the first JSON value is an
    // error too.
    json::value v = json::parse(text, ec);
    if (ec) throw std::runtime_error("configuration data is not JSON: " + ec.message());
    if (!v.is_object()) throw std::runtime_error("configuration data must be a JSON object");
    const auto& o = v.as_object();
    // Filled locally and returned at the end, so a field that throws leaves the caller with no
    // half-read settings.
    ApplicationConfigData d;
    Read(o, "ProductName", d.ProductName);
    Read(o, "ApplicationIdentifier", d.ApplicationIdentifier);
    Read(o, "ServerHostUrl", d.ServerHostUrl);
    Read(o, "ApiVersion", d.ApiVersion);
    Read(o, "MinServerVersion", d.MinServerVersion);
    Read(o, "SecondsRequestTimeout", d.SecondsRequestTimeout);
    Read(o, "SecondsBetweenPollRequests", d.SecondsBetweenPollRequests);
    Read(o, "MaxSecondsBetweenPollRequests", d.MaxSecondsBetweenPollRequests);
    Read(o, "FakeServer", d.FakeServer);
    Read(o, "TimeToWaitForAdToLoad", d.TimeToWaitForAdToLoad);
    Read(o, "TimeToShowAdError", d.TimeToShowAdError);
    Read(o, "AdSdkKey", d.AdSdkKey);
    Read(o, "DesktopAdDisplaySeconds", d.DesktopAdDisplaySeconds);
    Read(o, "UserPoolId", d.UserPoolId);
    Read(o, "AppClientId", d.AppClientId);
    Read(o, "UrlScheme", d.UrlScheme);
    Read(o, "IdentityProviderUrl", d.IdentityProviderUrl);
    Read(o, "RecoveryRetries", d.RecoveryRetries);
    Read(o, "RecoveryRetryDelay", d.RecoveryRetryDelay);
    Read(o, "MaxRecoveryRetryDelay", d.MaxRecoveryRetryDelay);
    Read(o, "MaxRecoveryRetryJitter", d.MaxRecoveryRetryJitter);
    Read(o, "DesiredFrameRate", d.DesiredFrameRate);
    Read(o, "TimeBetweenSlowUpdated", d.TimeBetweenSlowUpdated);
    Read(o, "EngineAdsIOSGameId", d.EngineAdsIOSGameId);
    Read(o, "EngineAdsAndroidGameId", d.EngineAdsAndroidGameId);
    Read(o, "EngineAdsTestMode", d.EngineAdsTestMode);
    return d;
}

}  // namespace Quorvel::Common
