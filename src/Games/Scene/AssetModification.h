#pragma once
// Adjustments applied to a game asset after it is loaded: a local position,
// a rectangle size, or a move to the first place among its siblings. Each
// acts only on a component of a scene object; for a plain asset (or nothing)
// it does nothing.
//
// AssetModifications keeps them as designer text: a JSON array whose
// elements name their kind by display name and carry its fields, e.g.
//     [{"type": "Local Position", "LocalPosition": {"X": 0, "Y": 120, "Z": 0}},
//      {"type": "Rect Size", "Size": {"X": 300, "Y": 80}},
//      {"type": "Set as First Sibling"}]
// An absent vector reads as zero.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace Quorvel::Games::Common {

struct SerializedVector2 {
    float X = 0, Y = 0;
    static std::shared_ptr<SerializedVector2> From(Engine::Vector2 v) {
        return std::make_shared<SerializedVector2>(SerializedVector2{v.x, v.y});
    }
    static Engine::Vector2 ToVector(const std::shared_ptr<SerializedVector2>& s) {
        return s ? Engine::Vector2{s->X, s->Y} : Engine::Vector2{0, 0};
    }
};

struct SerializedVector3 {
    float X = 0, Y = 0, Z = 0;
    static std::shared_ptr<SerializedVector3> From(Engine::Vector3 v) {
        return std::make_shared<SerializedVector3>(SerializedVector3{v.x, v.y, v.z});
    }
    static Engine::Vector3 ToVector(const std::shared_ptr<SerializedVector3>& s) {
        return s ? Engine::Vector3{s->X, s->Y, s->Z} : Engine::Vector3{0, 0, 0};
    }
};

class AssetModification {
public:
    virtual ~AssetModification() = default;
    virtual void PerformOverride(Engine::Component* asset) const = 0;
    virtual const char* ModificationType() const = 0;
};

class LocalPositionModification final : public AssetModification {
public:
    std::shared_ptr<SerializedVector3> LocalPosition;
    void PerformOverride(Engine::Component* asset) const override;
    const char* ModificationType() const override { return "Local Position"; }
};

class RectSizeModification final : public AssetModification {
public:
    std::shared_ptr<SerializedVector2> Size;
    void PerformOverride(Engine::Component* asset) const override;
    const char* ModificationType() const override { return "Rect Size"; }
};

class SetAsFirstSiblingModification final : public AssetModification {
public:
    void PerformOverride(Engine::Component* asset) const override;
    const char* ModificationType() const override { return "Set as First Sibling"; }
};

// Designer tooling: the modification kinds by display name.
struct AssetModificationAttribute {
    // Display names of the kinds, keyed by the kind of object they apply to.
    static const std::map<std::string, std::vector<std::string>>& GetAssetModificationCategoryMap();
    // A new modification of that display name; null when the name is unknown.
    static std::unique_ptr<AssetModification> CreateAssetModificationInstance(
        const std::string& modificationType);
};

class AssetModifications {
public:
    AssetModifications() = default;
    explicit AssetModifications(std::string serialized);

    std::string serializedAssetOverrideData;
    // The parsed list (parsed again whenever the text is set).
    const std::vector<std::shared_ptr<const AssetModification>>& AssetModificationSet() const;
    // Parses the text; throws std::invalid_argument on a malformed one.
    void Deserialize();

private:
    mutable std::optional<std::vector<std::shared_ptr<const AssetModification>>> assetModificationSet;
};

}  // namespace Quorvel::Games::Common
