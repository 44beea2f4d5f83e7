// The cash-out and the profile picture of the world's player.
//
// A cash-out has two steps. The start answers what the player may cash out
// (the whole account balance), the charity and its minimum share, and notes
// the balance it answered. The finish must split exactly that balance between
// the charity and the player; when the balance moved since the start (or no
// start came first) it is refused with UpdateFailure (4) and nothing changes.
// A finish that is taken empties the account, adds to the player's cash-out
// totals ("cashOut") and is kept as it came, for CashoutsReceived.
//
// Uploaded pictures are kept in memory (the newest MAX_UPLOADS) and served by
// GET /media/NAME beside the data folder's files.

#include <fmt/format.h>

#include "tools/localserver/ApiReply.h"
#include "tools/localserver/WorldState.h"

namespace Quorvel::LocalServer {

namespace {

constexpr std::size_t MAX_UPLOADS = 8;

std::int64_t IntOf(const boost::json::object& o, std::string_view key, std::int64_t fallback = 0) {
    const auto* v = o.if_contains(key);
    return v && v->is_int64() ? v->as_int64() : fallback;
}

boost::json::value TextOf(const boost::json::value& charity, std::string_view key) {
    if (!charity.is_object()) return nullptr;
    const auto* v = charity.as_object().if_contains(key);
    return v && v->is_string() ? *v : boost::json::value(nullptr);
}

WorldState::Refusal Refuse(std::string message, ErrCode code = ErrCode::Error) {
    return {400, static_cast<int>(code), std::move(message)};
}

}  // namespace

boost::json::object WorldState::CashoutStart() {
    std::lock_guard lock(mutex);
    const std::int64_t available = IntOf(player, "account");
    const std::int64_t minimum =
        charityData.is_object() ? IntOf(charityData.as_object(), "minCashoutValue") : 0;
    const std::int64_t minPercent =
        charityData.is_object() ? IntOf(charityData.as_object(), "minDonationPercent") : 0;
    cashoutStartBalance = available;
    const auto* cashOut = player.if_contains("cashOut");
    const bool first = !cashOut || !cashOut->is_object() || IntOf(cashOut->as_object(), "eventCount") == 0;
    return {{"isAllowed", available >= minimum && available > 0},
            {"isFirst", first},
            {"available", available},
            {"minCashoutValue", minimum},
            {"minCharityPercent", minPercent},
            {"charityName", TextOf(charityData, "charityName")},
            {"charityURL", TextOf(charityData, "charityURL")},
            {"charityLogoURL", TextOf(charityData, "charityLogoURL")},
            {"charityHeroURL", TextOf(charityData, "charityHeroURL")},
            {"charityDescription", TextOf(charityData, "charityDescription")},
            {"inviterUsername", nullptr},
            {"inviterBonusPercent", 0},
            {"inviterPictureURL", nullptr}};
}

std::variant<boost::json::object, WorldState::Refusal> WorldState::CashoutFinish(
    const boost::json::object& body) {
    for (const char* key : {"charityPercent", "desiredCharityAmount", "desiredPlayerAmount"}) {
        const auto* v = body.if_contains(key);
        if (!v || !v->is_int64()) return Refuse(fmt::format("\"{}\" must be a whole number.", key));
    }
    const auto* payee = body.if_contains("payee");
    if (payee && !payee->is_string() && !payee->is_null()) return Refuse("\"payee\" must be a text.");
    const std::int64_t percent = body.at("charityPercent").as_int64();
    const std::int64_t charity = body.at("desiredCharityAmount").as_int64();
    const std::int64_t mine = body.at("desiredPlayerAmount").as_int64();

    std::lock_guard lock(mutex);
    const std::int64_t balance = IntOf(player, "account");
    if (!cashoutStartBalance || *cashoutStartBalance != balance)
        return Refuse("Your balance changed since the cash-out started.", ErrCode::UpdateFailure);
    const std::int64_t minPercent =
        charityData.is_object() ? IntOf(charityData.as_object(), "minDonationPercent") : 0;
    if (percent < minPercent || percent > 100)
        return Refuse(fmt::format("The charity's share must be from {} to 100 percent.", minPercent));
    if (charity < 0 || mine < 0 || charity + mine != balance)
        return Refuse(fmt::format("The amounts must add up to the balance of {} cents.", balance));
    if (mine > 0 && (!payee || !payee->is_string() || payee->as_string().empty()))
        return Refuse("A payee is needed for the player's share.");

    cashoutsReceived.push_back(body);
    cashoutStartBalance.reset();
    player["account"] = 0;
    auto& totals = player["cashOut"];
    if (!totals.is_object()) totals = boost::json::object();
    auto& t = totals.as_object();
    t["eventCount"] = IntOf(t, "eventCount") + 1;
    t["total"] = IntOf(t, "total") + balance;
    t["totalDonations"] = IntOf(t, "totalDonations") + charity;
    t["totalCash"] = IntOf(t, "totalCash") + mine;
    return player;
}

boost::json::array WorldState::CashoutsReceived() const {
    std::lock_guard lock(mutex);
    return cashoutsReceived;
}

boost::json::object WorldState::SetBalance(std::int64_t amount) {
    std::lock_guard lock(mutex);
    player["account"] = amount;
    return player;
}

void WorldState::AnchorCharityImages(const std::string& base) {
    std::lock_guard lock(mutex);
    if (!charityData.is_object()) return;
    for (const char* key : {"charityLogoURL", "charityHeroURL"}) {
        auto* url = charityData.as_object().if_contains(key);
        if (url && url->is_string() && url->as_string().starts_with("/"))
            *url = base + std::string(url->as_string());
    }
}

boost::json::object WorldState::SetProfilePicture(std::string bytes, const std::string& mediaBase) {
    std::lock_guard lock(mutex);
    const std::string name = fmt::format("profilepic-{}.jpg", ++uploadSerial);
    const std::string url = mediaBase + "/" + name;
    uploads.emplace_back(name, std::move(bytes));
    if (uploads.size() > MAX_UPLOADS) uploads.erase(uploads.begin());
    auto& profile = player["profile"];
    if (!profile.is_object()) profile = boost::json::object();
    profile.as_object()["pictureURL"] = url;
    return player;
}

std::optional<std::string> WorldState::UploadedMedia(const std::string& name) const {
    std::lock_guard lock(mutex);
    for (const auto& [n, bytes] : uploads)
        if (n == name) return bytes;
    return std::nullopt;
}

}  // namespace Quorvel::LocalServer
