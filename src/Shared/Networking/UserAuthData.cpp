/*
 * Keeps the sign-in tokens with their expiry times, decides from them when a refresh or a new
 * sign-in is due, and carries the record to and from protected storage as JSON text. UpdateTokens
 * fills a record after a sign-in or refresh, and Save writes it. Restore reads it back, works out
 * an unknown sign-in type, turns expiry and issue times into UTC and expires a record that lacks a
 * token. The access expiry is changed through SetAccessExpirationTime, which keeps the refresh
 * moment in step with it.
 */
#include "src/Shared/Networking/UserAuthData.h"

#include <algorithm>
#include <boost/json.hpp>
#include <ctime>
#include <stdexcept>

#include "engine/core/Runtime.h"
#include "platform/protectedstorage/ProtectedStorage.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shared/Utils/QuorvelException.h"

namespace Quorvel::Common::Services {
namespace {

namespace json = boost::json;
using Engine::DateTime;
using Engine::TimeSpan;
using Kind = UserAuthData::TimeKind;

const Utils::Logger& Log() {
    static const Utils::Logger logger(std::string("Quorvel.Common.Services.UserAuthData"));
    return logger;
}

// The machine's offset from UTC at an instant, in milliseconds.
std::int64_t LocalOffsetMs(DateTime at) {
    std::time_t t = static_cast<std::time_t>(at.UnixSeconds());
    if (at < DateTime::FromParts(1902, 1, 1)) t = 0;  // outside time_t on some systems: use the epoch's
    std::tm local{};
    ::localtime_r(&t, &local);
    // tm_gmtoff counts seconds east of UTC, so UTC+2 gives 7200 and a result of 7200000.
    return static_cast<std::int64_t>(local.tm_gmtoff) * 1000;
}

// `t` moved by `ms` milliseconds, held within MinValue..MaxValue.
DateTime Shift(DateTime t, std::int64_t ms) {
    std::int64_t ticks = t.Ticks() + ms * TimeSpan::TicksPerMillisecond;
    // Without the clamp, moving the earliest time back by an offset would give negative ticks:
    // MinValue taken as local time in UTC+2 stays MinValue.
    return DateTime::FromTicks(std::clamp<std::int64_t>(ticks, 0, DateTime::MaxTicks));
}

// A wall time of this machine's zone as a UTC instant.
DateTime LocalToUtc(DateTime wall) {
    return Shift(wall, -LocalOffsetMs(wall));
}

// Counterpart of ParseTime: the kind selects a "Z", an offset or no zone at all, so a stored time
// reads back with the same kind.
std::string FormatTime(DateTime t, Kind kind) {
    // ISO 8601 with the fraction only when set (milliseconds are what we keep).
    std::string utc = t.ToIso8601();  // "...Z"
    if (kind == Kind::Utc) return utc;
    std::int64_t offset = kind == Kind::Local ? LocalOffsetMs(t) : 0;
    DateTime wall = Shift(t, offset);
    std::string text = wall.ToIso8601();
    text.pop_back();  // drop "Z"
    if (kind == Kind::Unspecified) return text;
    std::int64_t mins = offset / 60000;
    char sign = mins < 0 ? '-' : '+';
    // The sign is taken off first, because dividing a negative count would put a minus in both
    // parts. An offset of -210 minutes becomes "-03:30".
    if (mins < 0) mins = -mins;
    char buf[8];
    std::snprintf(buf, sizeof buf, "%c%02d:%02d", sign, static_cast<int>(mins / 60),
                  static_cast<int>(mins % 60));
    return text + buf;
}

struct ParsedTime {
    DateTime instant;  // for unspecified: the wall time read as if UTC
    Kind kind;
};

std::optional<ParsedTime> ParseTime(std::string_view text) {
    auto t = DateTime::ParseIso8601(text);
    if (!t) return std::nullopt;
    Kind kind = Kind::Unspecified;
    if (!text.empty() && (text.back() == 'Z' || text.back() == 'z')) {
        kind = Kind::Utc;
    } else if (text.size() > 19) {
        // The first 19 characters hold the date and time to the second, and the hyphens of the
        // date must not count as an offset sign. "2024-05-01T12:00:00+02:00" leaves "+02:00" and
        // is Local; a tail of ".250" stays Unspecified.
        auto tail = text.substr(19);
        if (tail.find('+') != std::string_view::npos || tail.find('-') != std::string_view::npos)
            kind = Kind::Local;
    }
    return ParsedTime{*t, kind};
}

// An absent key and a JSON null both mean no value, while another type throws, so a damaged record
// is not read halfway. Flag and Time follow the same pattern, with Flag giving false for no value.
std::optional<std::string> Text(const json::object& o, const char* key) {
    auto* v = o.if_contains(key);
    if (!v || v->is_null()) return std::nullopt;
    if (!v->is_string())
        throw std::runtime_error(std::string("stored sign-in state: ") + key + " must be text");
    return std::string(v->as_string());
}

bool Flag(const json::object& o, const char* key) {
    auto* v = o.if_contains(key);
    if (!v || v->is_null()) return false;
    if (!v->is_bool())
        throw std::runtime_error(std::string("stored sign-in state: ") + key + " must be a flag");
    return v->as_bool();
}

std::optional<ParsedTime> Time(const json::object& o, const char* key) {
    auto* v = o.if_contains(key);
    if (!v || v->is_null()) return std::nullopt;
    if (!v->is_string())
        throw std::runtime_error(std::string("stored sign-in state: ") + key + " must be a time");
    auto t = ParseTime(v->as_string());
    if (!t) throw std::runtime_error(std::string("stored sign-in state: ") + key + " is not a time");
    return t;
}

json::value TextValue(const std::optional<std::string>& s) {
    return s ? json::value(*s) : json::value(nullptr);
}

}  // namespace

UserAuthData::UserAuthData(std::string phoneNumber)
    : PhoneNumber(std::move(phoneNumber)), Type(AuthType::Phone) {}

void UserAuthData::SetAccessExpirationTime(DateTime t, TimeKind kind) {
    accessExpirationTime_ = t;
    accessExpirationKind_ = kind;
    // Tested before subtracting, since a time in the first 30 seconds of the range would otherwise
    // fall below MinValue.
    if (t >= DateTime::MinValue + TimeSpan::FromSeconds(REFRESH_PERIOD)) {
        accessRefreshTime_ = t - TimeSpan::FromSeconds(REFRESH_PERIOD);
    } else {
        accessRefreshTime_ = DateTime::MinValue;
    }
}

bool UserAuthData::NeedsRefresh() const {
    const DateTime now = DateTime::UtcNow();
    if (now >= accessRefreshTime_) return true;
    // The lifetime is the provider's own difference, so neither end depends
    // on this device's clock.
    if (IssuedTime <= DateTime::MinValue || accessExpirationTime_ <= IssuedTime) return false;
    // A token issued for 3600 s is due 3570 s after it was received. A lifetime of 30 s or less
    // gives zero or a negative number, so the refresh is due on receipt.
    const double refreshAfter = (accessExpirationTime_ - IssuedTime).TotalSeconds() - REFRESH_PERIOD;
    if (accessReceivedAt_) return Engine::Time::RealtimeSinceStartup() - *accessReceivedAt_ >= refreshAfter;
    // With no receipt time there is nothing to count from, and the expiry test above decides
    // alone.
    if (RefreshedTime <= DateTime::MinValue) return false;
    return (now - RefreshedTime).TotalSeconds() >= refreshAfter;
}

bool UserAuthData::NeedsReAuth() const {
    auto now = DateTime::UtcNow();
    // The comparison is inclusive. An empty record has MinValue as its expiry, so it needs a
    // sign-in and IsAuthenticated is false for it.
    bool needs = now >= RefreshExpirationTime;
    if (needs) {
        Log().Warn("NeedsReAuth! now={0:O}, RefreshExpirationTime={1:O}, diff={2}", now,
                   RefreshExpirationTime, now > RefreshExpirationTime ? 1 : 0);
    }
    return needs;
}

bool UserAuthData::WillNeedReAuthSoon() const {
    // True during the last 10 minutes and also after the expiry. Unlike NeedsReAuth, it logs
    // nothing.
    return DateTime::UtcNow() + TimeSpan::FromMinutes(10) >= RefreshExpirationTime;
}

// Replaces the whole token set in memory; storing it takes a separate call to Save. The
// refreshExpirationTime argument is ignored unless refreshing is true.
void UserAuthData::UpdateTokens(const AuthSession& session, bool refreshing, DateTime refreshExpirationTime) {
    IdToken = session.IdToken;
    AccessToken = session.AccessToken;
    RefreshToken = session.RefreshToken;
    SetAccessExpirationTime(session.ExpirationTime, TimeKind::Utc);
    IssuedTime = session.IssuedTime;
    issuedKind_ = TimeKind::Utc;
    // A refresh keeps the expiry passed in, while a new sign-in gets 2592000 s, or 30 days, from
    // the issue time. IssuedTime therefore has to be set before this line.
    RefreshExpirationTime = refreshing ? refreshExpirationTime : IssuedTime + TimeSpan::FromSeconds(2592000);
    refreshExpirationKind_ = TimeKind::Utc;
    RefreshedTime = DateTime::UtcNow();
    refreshedKind_ = TimeKind::Utc;
    accessReceivedAt_ = Engine::Time::RealtimeSinceStartup();
}

// The refresh moment and the steady-clock receipt time are left out: the first is derived again on
// loading, and the second has no meaning in another run.
std::string UserAuthData::ToJsonText() const {
    json::object o;
    o["PhoneNumber"] = TextValue(PhoneNumber);
    o["Email"] = TextValue(Email);
    o["IsSignedUp"] = IsSignedUp;
    o["IsConfirmed"] = IsConfirmed;
    o["IsRegistered"] = IsRegistered;
    o["IdToken"] = TextValue(IdToken);
    o["AccessToken"] = TextValue(AccessToken);
    o["RefreshToken"] = TextValue(RefreshToken);
    o["RefreshExpirationTime"] = FormatTime(RefreshExpirationTime, refreshExpirationKind_);
    o["IssuedTime"] = FormatTime(IssuedTime, issuedKind_);
    o["RefreshedTime"] = FormatTime(RefreshedTime, refreshedKind_);
    o["AuthenticatingSessionId"] = TextValue(AuthenticatingSessionId);
    o["DeviceKey"] = TextValue(DeviceKey);
    o["Type"] = static_cast<int>(Type);
    o["AccessExpirationTime"] = FormatTime(accessExpirationTime_, accessExpirationKind_);
    return json::serialize(o);
}

UserAuthData UserAuthData::FromJsonText(const std::string& text) {
    // The error code form lets malformed text be reported with a message that names the stored
    // sign-in state.
    boost::system::error_code ec;
    json::value v = json::parse(text, ec);
    if (ec) throw std::runtime_error("stored sign-in state is not JSON: " + ec.message());
    if (!v.is_object()) throw std::runtime_error("stored sign-in state must be a JSON object");
    const auto& o = v.as_object();
    UserAuthData d;
    d.PhoneNumber = Text(o, "PhoneNumber");
    d.Email = Text(o, "Email");
    d.IsSignedUp = Flag(o, "IsSignedUp");
    d.IsConfirmed = Flag(o, "IsConfirmed");
    d.IsRegistered = Flag(o, "IsRegistered");
    d.IdToken = Text(o, "IdToken");
    d.AccessToken = Text(o, "AccessToken");
    d.RefreshToken = Text(o, "RefreshToken");
    // A missing time leaves the defaults in place, MinValue and Unspecified.
    if (auto t = Time(o, "RefreshExpirationTime")) {
        d.RefreshExpirationTime = t->instant;
        d.refreshExpirationKind_ = t->kind;
    }
    if (auto t = Time(o, "IssuedTime")) {
        d.IssuedTime = t->instant;
        d.issuedKind_ = t->kind;
    }
    if (auto t = Time(o, "RefreshedTime")) {
        d.RefreshedTime = t->instant;
        d.refreshedKind_ = t->kind;
    }
    d.AuthenticatingSessionId = Text(o, "AuthenticatingSessionId");
    d.DeviceKey = Text(o, "DeviceKey");
    // The range is checked before the cast, so a stored 7 becomes Unknown. A missing or
    // non-integer value also leaves Unknown, and Restore may then work out the type.
    if (auto* t = o.if_contains("Type"); t && t->is_int64()) {
        auto n = t->as_int64();
        d.Type = (n >= 0 && n <= 4) ? static_cast<AuthType>(n) : AuthType::Unknown;
    }
    // Uses the setter so that the refresh moment, which is not stored, is computed again.
    if (auto t = Time(o, "AccessExpirationTime")) d.SetAccessExpirationTime(t->instant, t->kind);
    return d;
}

void UserAuthData::Save() const {
    // An access token without a refresh token is only reported, unless a sign-in is under way. The
    // record is stored in either case, and Restore expires it when it is read back.
    if (!AuthenticatingSessionId && AccessToken && !RefreshToken) {
        Log().Error("Error saving auth data: ", QuorvelException("RefreshToken is null"));
    }
    Platform::ProtectedStorage::Instance().Set(SAVE_KEY, ToJsonText());
}

UserAuthData UserAuthData::Restore() {
    auto stored = Platform::ProtectedStorage::Instance().Get(SAVE_KEY);
    if (!stored) return UserAuthData();
    UserAuthData d = FromJsonText(*stored);
    // The phone number wins if both are filled in. One made of whitespace counts as missing, and
    // the e-mail is tried next; with neither, the type stays Unknown.
    if (d.Type == AuthType::Unknown) {
        auto blank = [](const std::optional<std::string>& s) {
            return !s || s->find_first_not_of(" \t\r\n") == std::string::npos;
        };
        if (!blank(d.PhoneNumber)) {
            d.Type = AuthType::Phone;
        } else if (d.Email && !d.Email->empty()) {
            d.Type = AuthType::Google;
        }
    }
    // A wall time without "Z" is taken as this machine's local time. (A time
    // with an offset already names its instant.)
    auto coerce = [](DateTime& t, TimeKind& kind) {
        // The old value is returned for the log line. A Local time only changes its label, while
        // an Unspecified 12:00 in UTC+2 becomes 10:00 UTC.
        DateTime old = t;
        if (kind == TimeKind::Unspecified) t = LocalToUtc(t);
        kind = TimeKind::Utc;
        return old;
    };
    if (d.accessExpirationKind_ != TimeKind::Utc) {
        // Works on copies and writes back through the setter, because the refresh moment has to
        // move with the expiry.
        DateTime t = d.accessExpirationTime_;
        TimeKind k = d.accessExpirationKind_;
        DateTime old = coerce(t, k);
        d.SetAccessExpirationTime(t, TimeKind::Utc);
        Log().Warn("Coercing restored AccessExpirationTime {0} to UTC: {1}!", old, t);
    }
    if (d.issuedKind_ != TimeKind::Utc) {
        DateTime old = coerce(d.IssuedTime, d.issuedKind_);
        Log().Warn("Coercing restored IssuedTime {0} to UTC {1}!", old, d.IssuedTime);
    }
    if (d.refreshExpirationKind_ != TimeKind::Utc) {
        DateTime old = coerce(d.RefreshExpirationTime, d.refreshExpirationKind_);
        Log().Warn("Coercing restored RefreshExpirationTime {0} to UTC {1}!", old, d.RefreshExpirationTime);
    }
    // Puts both expiries far in the past so that NeedsRefresh and NeedsReAuth hold, while the
    // phone number and the other fields are kept. In UTC-5 the time becomes 05:00 on the first day
    // of year 1; in UTC+2 it is clamped to MinValue.
    auto invalidate = [&d](const char* why) {
        d.SetAccessExpirationTime(LocalToUtc(DateTime::MinValue), TimeKind::Utc);
        d.RefreshExpirationTime = LocalToUtc(DateTime::MinValue);
        d.refreshExpirationKind_ = TimeKind::Utc;
        Log().Warn(why);
    };
    // Either missing token is enough. With both missing, the second call sets the same times again
    // and logs its own reason.
    if (!d.AccessToken) invalidate("Invalidating restored auth data due to missing AccessToken!");
    if (!d.RefreshToken) invalidate("Invalidating restored auth data due to missing RefreshToken!");
    return d;
}

}  // namespace Quorvel::Common::Services
