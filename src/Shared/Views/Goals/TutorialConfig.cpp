/*
 * Reads a tutorial's JSON into carousel data, either from given text or from the asset that Load
 * fetches by game type. Reading is lenient about absent card fields and strict about wrong types,
 * which throw, so a caller gets a complete config or none.
 */
#include "src/Shared/Views/Goals/TutorialConfig.h"

#include <boost/json.hpp>
#include <stdexcept>

#include "src/Shared/Services/IAssetService.h"

namespace Quorvel::Common::Views {

namespace {

// Absent and null both give no value; the caller picks the fallback.
std::optional<std::string> Text(const boost::json::object& o, const char* field) {
    const auto* v = o.if_contains(field);
    if (!v || v->is_null()) return std::nullopt;
    if (!v->is_string()) throw std::runtime_error(std::string("\"") + field + "\" must be a text");
    return std::string(v->as_string());
}

// Unlike Text this has no fallback: an absent or null number throws. Whole and fractional numbers
// are both accepted.
float Number(const boost::json::object& o, const char* field) {
    const auto* v = o.if_contains(field);
    if (!v || !v->is_number()) throw std::runtime_error(std::string("\"") + field + "\" must be a number");
    return static_cast<float>(v->to_number<double>());
}

}  // namespace

TutorialConfig TutorialConfig::FromJson(std::string_view text) {
    boost::system::error_code ec;
    auto root = boost::json::parse(text, ec);
    if (ec || !root.is_object()) throw std::runtime_error("the tutorial is not a JSON object");
    const auto* data = root.as_object().if_contains("Data");
    if (!data || !data->is_object()) throw std::runtime_error("the tutorial has no \"Data\" object");
    const auto& d = data->as_object();
    TutorialConfig config;
    // Without a ContentSize the carousel data keeps its initial size; when present, it needs both
    // x and y.
    if (const auto* size = d.if_contains("ContentSize")) {
        if (!size->is_object()) throw std::runtime_error("\"ContentSize\" must be an object");
        config.Data.ContentSize = {Number(size->as_object(), "x"), Number(size->as_object(), "y")};
    }
    if (const auto* cards = d.if_contains("Cards")) {
        if (!cards->is_array()) throw std::runtime_error("\"Cards\" must be a list");
        for (const auto& value : cards->as_array()) {
            if (!value.is_object()) throw std::runtime_error("a card must be an object");
            const auto& c = value.as_object();
            CardData card;
            // The fallbacks make an absent, null or empty field look the same afterwards, so later
            // code can only test for empty text. Cards keep their order in the list.
            card.Title = Text(c, "Title").value_or("");
            card.Body = Text(c, "Body").value_or("");
            card.ButtonLabel = Text(c, "ButtonLabel").value_or("");
            card.SpriteKey = Text(c, "SpriteRef").value_or("");
            card.VideoRef = Text(c, "VideoRef").value_or("");
            config.Data.Cards.push_back(std::move(card));
        }
    }
    return config;
}

std::optional<TutorialConfig> TutorialConfig::Load(Services::IAssetService& assets,
                                                   const std::string& gameType) {
    auto text = assets.GetAsset<std::string>(gameType, FOLDER);
    // A missing asset is a normal result, but a malformed one throws from FromJson, after the
    // service has already counted the reference.
    if (!text) return std::nullopt;
    return FromJson(*text);
}

}  // namespace Quorvel::Common::Views
