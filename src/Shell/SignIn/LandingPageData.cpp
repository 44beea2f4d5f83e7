/*
 * Turns the landing page's JSON text into a filled LandingPageData. Load fetches the text from the
 * resource store and passes it to FromJson, which starts from the struct's defaults and overwrites
 * them field by field through two small readers. An unusable field is passed over by itself; the
 * whole reading fails only when the text is no JSON object.
 */
#include "src/Shell/SignIn/LandingPageData.h"

#include <boost/json.hpp>

#include "engine/io/Resources.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Shell::SignIn {

namespace {

namespace json = boost::json;

void ReadText(const json::object& o, const char* key, std::string& into) {
    if (const auto* v = o.if_contains(key); v && v->is_string()) into = std::string(v->get_string());
}

// The target is written only after a successful conversion, and the error code keeps to_number
// from throwing. So 3000000000 for a 32-bit offset leaves the offset at its default.
template <typename Int>
void ReadInt(const json::object& o, const char* key, Int& into) {
    const auto* v = o.if_contains(key);
    if (!v) return;
    boost::system::error_code ec;
    const Int n = v->to_number<Int>(ec);  // a text or a number out of range is refused
    if (!ec) into = n;
}

}  // namespace

std::optional<LandingPageData> LandingPageData::FromJson(const std::string& text, Engine::DateTime now) {
    boost::system::error_code ec;
    const json::value parsed = json::parse(text, ec);
    if (ec || !parsed.is_object()) return std::nullopt;
    const auto& o = parsed.get_object();
    LandingPageData data;
    ReadText(o, "winningsHeader", data.WinningsHeader);
    ReadInt(o, "amount", data.Amount);
    ReadText(o, "timestampFormat", data.TimestampFormat);
    ReadText(o, "eventsContainerText", data.EventsContainerText);
    if (const auto* users = o.if_contains("users"); users && users->is_array()) {
        for (const auto& u : users->get_array()) {
            if (!u.is_object()) continue;
            const auto& e = u.get_object();
            DummyWinningsFeedItem item;
            std::string name, picture;
            ReadText(e, "username", name);
            ReadText(e, "pictureURL", picture);
            // Set even when the key was missing, so a nameless entry carries an empty name, not an
            // absent one.
            item.Username = name;
            item.PictureURL = picture;
            ReadInt(e, "winnings", item.Winnings);
            ReadInt(e, "offsetSeconds", item.OffsetSeconds);
            ReadText(e, "actionTextFormat", item.ActionTextFormat);
            // Widened to 64 bits before the multiplication, which would overflow 32 bits. An
            // offset of -3600 puts the entry one hour before now.
            item.Timestamp = now + Engine::TimeSpan::FromTicks(static_cast<std::int64_t>(item.OffsetSeconds) *
                                                               Engine::TimeSpan::TicksPerSecond);
            data.Users.push_back(std::move(item));
        }
    }
    return data;
}

LandingPageData LandingPageData::Load(Engine::DateTime now) {
    auto logger = Common::Utils::Logger::GetLogger<LandingPageData>();
    const auto text = Engine::Resources::LoadText(ASSET_KEY);
    if (!text) {
        logger.Warn("The landing page data {0} is missing", ASSET_KEY);
        return {};
    }
    auto data = FromJson(*text, now);
    if (!data) {
        logger.Warn("The landing page data {0} does not read as JSON", ASSET_KEY);
        return {};
    }
    return *data;
}

}  // namespace Quorvel::Shell::SignIn
