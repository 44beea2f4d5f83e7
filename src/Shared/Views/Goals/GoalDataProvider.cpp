/*
 * Turns designer JSON into container records and answers look-ups by name from one shared
 * instance. FromJson reads the text strictly into a default record and a list, and Load then files
 * the list in the map that GetContainerData searches. Until Load has run, each name gets the
 * default. Read errors travel as exceptions up to Init, which logs them and carries on with an
 * empty provider.
 */
#include "src/Shared/Views/Goals/GoalDataProvider.h"

#include <boost/json.hpp>
#include <stdexcept>

#include "engine/io/Resources.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Common::Views {

namespace {

const Utils::Logger logger = Utils::Logger::GetLogger<GoalDataProvider>();

// Accepts a number or a name and uses the position in `names` as the enum value, so the array must
// follow the enumerators, counted from 0 without gaps. With the four timer names, "Season" and 2
// both give Season, while 4 throws.
template <typename E, std::size_t N>
E ReadEnum(const boost::json::value& v, const char* (&names)[N], const char* field) {
    if (v.is_int64() && v.as_int64() >= 0 && v.as_int64() < static_cast<std::int64_t>(N))
        return static_cast<E>(v.as_int64());
    if (v.is_string()) {
        for (std::size_t i = 0; i < N; ++i)
            if (v.as_string() == names[i]) return static_cast<E>(i);
    }
    throw std::runtime_error(std::string("\"") + field + "\" is not one of its values");
}

// An absent or null field reads as empty text; a value of another type throws with the field's
// name.
std::string ReadText(const boost::json::object& o, const char* field) {
    const auto* v = o.if_contains(field);
    if (!v || v->is_null()) return {};
    if (!v->is_string()) throw std::runtime_error(std::string("\"") + field + "\" must be a text");
    return std::string(v->as_string());
}

bool ReadBool(const boost::json::object& o, const char* field) {
    const auto* v = o.if_contains(field);
    if (!v || v->is_null()) return false;
    if (!v->is_bool()) throw std::runtime_error(std::string("\"") + field + "\" must be true or false");
    return v->as_bool();
}

GoalContainerData ReadRecord(const boost::json::value& value) {
    if (!value.is_object()) throw std::runtime_error("a container record must be an object");
    const auto& o = value.as_object();
    static const char* timerNames[] = {"None", "Basic", "Season", "BoxDaily"};
    static const char* styleNames[] = {"All", "SetsOfThree", "FirstActive"};
    GoalContainerData d;
    d.Name = ReadText(o, "Name");
    d.GoalCardTemplate = ReadText(o, "GoalCardTemplate");
    d.GoalCategoryContainerTemplate = ReadText(o, "GoalCategoryContainerTemplate");
    d.RetainClaimedCards = ReadBool(o, "RetainClaimedCards");
    d.ReverseCardOrder = ReadBool(o, "ReverseCardOrder");
    // An absent option keeps the struct's initial value, but an explicit null throws, unlike in
    // the text and bool fields.
    if (const auto* v = o.if_contains("GoalTimerDisplayOption"))
        d.GoalTimerDisplayOption = ReadEnum<GoalTimerDisplayOption>(*v, timerNames, "GoalTimerDisplayOption");
    d.ParentContainer = ReadText(o, "ParentContainer");
    if (const auto* v = o.if_contains("DisplayStyle"))
        d.DisplayStyle = ReadEnum<GoalContainerDisplayStyle>(*v, styleNames, "DisplayStyle");
    return d;
}

}  // namespace

GoalDataProvider GoalDataProvider::FromJson(std::string_view text) {
    boost::system::error_code ec;
    auto root = boost::json::parse(text, ec);
    if (ec || !root.is_object()) throw std::runtime_error("the goal container data is not a JSON object");
    const auto& o = root.as_object();
    GoalDataProvider provider;
    if (const auto* d = o.if_contains("defaultContainerData")) provider.defaultContainerData = ReadRecord(*d);
    if (const auto* list = o.if_contains("containerData")) {
        if (!list->is_array()) throw std::runtime_error("\"containerData\" must be a list");
        // One unreadable record throws out of the whole read, so no partial list is returned.
        for (const auto& record : list->as_array()) provider.containerData.push_back(ReadRecord(record));
    }
    return provider;
}

void GoalDataProvider::Init() {
    // A loaded instance stays until Reset, so later calls do not read the asset again.
    if (instance) return;
    auto provider = std::make_unique<GoalDataProvider>();
    if (auto text = Engine::Resources::LoadText(ASSET_KEY)) {
        // The assignment happens only after a complete read; a throw leaves the provider as it was
        // constructed.
        try {
            *provider = FromJson(*text);
        } catch (const std::exception& e) {
            logger.Error("The goal container data {0} does not read: ", ASSET_KEY, e);
        }
    } else {
        logger.Error("No goal container data at {0}", ASSET_KEY);
    }
    provider->Load();
    instance = std::move(provider);
}

void GoalDataProvider::Load() {
    // Adds or overwrites by name without clearing the map, so names filed by an earlier call
    // remain.
    for (const auto& record : containerData) containerDataMap[record.Name] = record;
}

GoalContainerData GoalDataProvider::GetContainerData(const std::string& name) const {
    auto it = containerDataMap.find(name);
    // A stored record is returned as it is, not merged with the default: a field its JSON left out
    // holds the struct's initial value, not the default record's.
    if (it != containerDataMap.end()) return it->second;
    return GoalContainerData::Copy(defaultContainerData, name);
}

}  // namespace Quorvel::Common::Views
