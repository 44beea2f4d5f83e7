#pragma once
// Engine::Transform: position, rotation (degrees about z) and scale of an
// object relative to its parent. The hierarchy itself lives on GameObject;
// Transform forwards the usual hierarchy queries. The UI layer derives
// RectTransform from it.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {

class Transform : public Component {
public:
    Vector3 LocalPosition() const { return localPosition_; }
    virtual void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        MarkChanged();
    }
    float LocalRotation() const { return localRotation_; }  // degrees about z
    void SetLocalRotation(float degrees) {
        localRotation_ = degrees;
        MarkChanged();
    }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        MarkChanged();
    }

    // World space (parents' transforms applied).
    Vector3 Position() const;
    void SetPosition(Vector3 world);
    float Rotation() const;
    void SetRotation(float worldDegrees);
    Vector3 LossyScale() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    Transform* Parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const;
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling();
    void SetAsLastSibling();
    Transform* Find(const std::string& path) const;

    // Bumped on every change of this transform; layers that cache derived
    // values compare it.
    std::uint64_t Version() const { return version_; }
    // Set by every change of this transform (and, for a rectangle, by a
    // resize of its parent); only its readers clear it, so each reader that
    // clears it sees a change once. Version() is unaffected.
    bool HasChanged() const { return hasChanged_; }
    void SetHasChanged(bool value) { hasChanged_ = value; }

protected:
    bool WantsUpdate() const override { return false; }
    void MarkChanged() {
        ++version_;
        hasChanged_ = true;
    }

private:
    Vector3 localPosition_{};
    float localRotation_ = 0;
    Vector3 localScale_{1, 1, 1};
    std::uint64_t version_ = 0;
    bool hasChanged_ = true;
};

}  // namespace Engine
