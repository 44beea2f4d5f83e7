/*
 * Reads one JSON asset and returns its members as separate texts, or an empty map after logging
 * when the asset is absent or not an object.
 */
#include "src/Shared/Networking/MockData/TutorialMockData.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include "engine/io/Resources.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Common::Networking::MockData {

std::map<std::string, std::string> TutorialMockData::Load(const std::string& providerKey) {
    static const Utils::Logger logger = Utils::Logger::GetLogger<TutorialMockData>();
    std::map<std::string, std::string> texts;
    const std::string key = ASSET_FOLDER + providerKey;
    const std::optional<std::string> text = Engine::Resources::LoadText(key);
    if (!text) {
        logger.Error("The tutorial mock data " + key + " is missing");
        return texts;
    }
    boost::system::error_code ec;
    // The overload with an error code reports malformed text through ec instead of throwing, so
    // both kinds of bad asset share one exit.
    boost::json::value doc = boost::json::parse(*text, ec);
    if (ec || !doc.is_object()) {
        logger.Error("The tutorial mock data " + key + " is not a JSON object");
        return texts;
    }
    for (const auto& member : doc.get_object()) {
        // An asset {"rounds": {"3": A}, "event": B} gives the entries "rounds/3" and "event". A
        // "rounds" member that is not an object is kept whole under its own name.
        if (member.key() == "rounds" && member.value().is_object()) {
            for (const auto& round : member.value().get_object()) {
                texts["rounds/" + std::string(round.key())] = boost::json::serialize(round.value());
            }
        } else {
            texts[std::string(member.key())] = boost::json::serialize(member.value());
        }
    }
    return texts;
}

}  // namespace Quorvel::Common::Networking::MockData
