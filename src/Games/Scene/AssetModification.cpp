/*
 * Turns designer text into a list of adjustments that can each be applied to a component.
 * Deserialize parses the JSON array, has AssetModificationAttribute create an object by display
 * name, then fills in the vector that kind carries. Malformed text throws std::invalid_argument,
 * while a null target is ignored.
 */
#include "src/Games/Scene/AssetModification.h"

#include <boost/json.hpp>
#include <stdexcept>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Quorvel::Games::Common {
namespace {

// Accepts whichever numeric kind the parser chose: 120 arrives as int64, 120.5 as double. An
// absent key gives 0, so {"Y": 120} becomes (0, 120, 0), but a present non-number, null included,
// throws.
float Number(const boost::json::object& o, const char* key) {
    const auto* v = o.if_contains(key);
    if (!v) return 0;
    if (v->is_double()) return static_cast<float>(v->as_double());
    if (v->is_int64()) return static_cast<float>(v->as_int64());
    if (v->is_uint64()) return static_cast<float>(v->as_uint64());
    throw std::invalid_argument(std::string("modification field ") + key + " is not a number");
}

// Unlike in Number, JSON null counts as absent here. The result points into the parsed document
// and is valid only while that lives.
const boost::json::object* Vector(const boost::json::object& o, const char* key) {
    const auto* v = o.if_contains(key);
    if (!v || v->is_null()) return nullptr;
    if (!v->is_object())
        throw std::invalid_argument(std::string("modification field ") + key + " is not a vector");
    return &v->as_object();
}

}  // namespace

void LocalPositionModification::PerformOverride(Engine::Component* asset) const {
    if (!asset) return;
    // With no vector stored, this moves the target to its local origin rather than leaving it in
    // place.
    asset->GetGameObject().GetTransform().SetLocalPosition(SerializedVector3::ToVector(LocalPosition));
}

void RectSizeModification::PerformOverride(Engine::Component* asset) const {
    if (!asset) return;
    if (auto* rect = asset->GetGameObject().GetTransformAs<Engine::RectTransform>())
        rect->SetSizeDelta(SerializedVector2::ToVector(Size));
}

void SetAsFirstSiblingModification::PerformOverride(Engine::Component* asset) const {
    if (!asset) return;
    asset->GetGameObject().GetTransform().SetAsFirstSibling();
}

const std::map<std::string, std::vector<std::string>>&
AssetModificationAttribute::GetAssetModificationCategoryMap() {
    // Allocated once and never freed, so the returned reference stays valid even during static
    // destruction at exit.
    static const auto* map = new std::map<std::string, std::vector<std::string>>{
        {"Component", {"Local Position", "Rect Size", "Set as First Sibling"}}};
    return *map;
}

// Names match exactly, case included. A new kind needs its name here, in the category map and in
// its ModificationType, plus a branch in Deserialize if it carries fields.
std::unique_ptr<AssetModification> AssetModificationAttribute::CreateAssetModificationInstance(
    const std::string& modificationType) {
    if (modificationType == "Local Position") return std::make_unique<LocalPositionModification>();
    if (modificationType == "Rect Size") return std::make_unique<RectSizeModification>();
    if (modificationType == "Set as First Sibling") return std::make_unique<SetAsFirstSiblingModification>();
    return nullptr;
}

AssetModifications::AssetModifications(std::string serialized)
    : serializedAssetOverrideData(std::move(serialized)) {
    Deserialize();
}

void AssetModifications::Deserialize() {
    // Built aside and stored only at the end, so a throw midway leaves the earlier list untouched.
    std::vector<std::shared_ptr<const AssetModification>> parsed;
    if (!serializedAssetOverrideData.empty()) {
        boost::system::error_code ec;
        auto doc = boost::json::parse(serializedAssetOverrideData, ec);
        if (ec || !doc.is_array()) throw std::invalid_argument("asset modifications are not a JSON array");
        for (const auto& element : doc.as_array()) {
            if (!element.is_object()) throw std::invalid_argument("an asset modification is not an object");
            const auto& o = element.as_object();
            const auto* type = o.if_contains("type");
            if (!type || !type->is_string())
                throw std::invalid_argument("an asset modification names no type");
            auto made =
                AssetModificationAttribute::CreateAssetModificationInstance(std::string(type->as_string()));
            if (!made)
                throw std::invalid_argument("unknown asset modification \"" + std::string(type->as_string()) +
                                            "\"");
            // The factory returns the base type, so casts decide which fields to read; the
            // first-sibling kind matches neither and has none.
            if (auto* p = dynamic_cast<LocalPositionModification*>(made.get())) {
                if (const auto* v = Vector(o, "LocalPosition"))
                    p->LocalPosition = std::make_shared<SerializedVector3>(
                        SerializedVector3{Number(*v, "X"), Number(*v, "Y"), Number(*v, "Z")});
            } else if (auto* s = dynamic_cast<RectSizeModification*>(made.get())) {
                if (const auto* v = Vector(o, "Size"))
                    s->Size = std::make_shared<SerializedVector2>(
                        SerializedVector2{Number(*v, "X"), Number(*v, "Y")});
            }
            parsed.push_back(std::move(made));
        }
    }
    assetModificationSet = std::move(parsed);
}

const std::vector<std::shared_ptr<const AssetModification>>& AssetModifications::AssetModificationSet()
    const {
    // Before any Deserialize there is no list, so an empty one is stored for the reference to
    // refer to.
    if (!assetModificationSet) assetModificationSet.emplace();
    return *assetModificationSet;
}

}  // namespace Quorvel::Games::Common
