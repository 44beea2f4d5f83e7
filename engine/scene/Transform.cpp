/*
 * Derives world-space values from local ones by walking up the parent chain on each call; nothing
 * is cached, so the cost grows with depth. A point is scaled, rotated and then moved at each
 * level, and the inverse undoes this in reverse order. World setters convert to local values and
 * store them through the local setters, which mark the change.
 */
#include "engine/scene/Transform.h"

#include <cmath>

#include "engine/scene/GameObject.h"

namespace Engine {
namespace {

// Turns x and y about z and keeps z: (1, 0) by 90 degrees gives about (0, 1).
Vector3 Rotate(Vector3 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * Mathf::Deg2Rad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

}  // namespace

Transform* Transform::Parent() const {
    auto* p = GetGameObject().Parent();
    return p ? &p->GetTransform() : nullptr;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // With scale 2, rotation 90 and position (5, 0), the point (1, 0) becomes (2, 0), then (0, 2),
    // then (5, 2).
    Vector3 p = Rotate(Vector3::Scale(local, localScale_), localRotation_) + localPosition_;
    if (auto* parent = Parent()) return parent->TransformPoint(p);
    return p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = world;
    // The outermost parent is undone first. An axis with zero scale cannot be inverted and yields
    // 0 instead of a division by zero.
    if (auto* parent = Parent()) p = parent->InverseTransformPoint(world);
    p = Rotate(p - localPosition_, -localRotation_);
    return {localScale_.x != 0 ? p.x / localScale_.x : 0, localScale_.y != 0 ? p.y / localScale_.y : 0,
            localScale_.z != 0 ? p.z / localScale_.z : 0};
}

Vector3 Transform::Position() const {
    if (auto* parent = Parent()) return parent->TransformPoint(localPosition_);
    return localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    if (auto* parent = Parent()) {
        SetLocalPosition(parent->InverseTransformPoint(world));
    } else {
        SetLocalPosition(world);
    }
}

float Transform::Rotation() const {
    float r = localRotation_;
    for (auto* p = Parent(); p; p = p->Parent()) r += p->localRotation_;
    return r;
}

void Transform::SetRotation(float worldDegrees) {
    float parentRot = 0;
    for (auto* p = Parent(); p; p = p->Parent()) parentRot += p->localRotation_;
    // Under parents that add up to 30 degrees, a world rotation of 90 is stored as 60. Angles are
    // not wrapped.
    SetLocalRotation(worldDegrees - parentRot);
}

Vector3 Transform::LossyScale() const {
    Vector3 s = localScale_;
    for (auto* p = Parent(); p; p = p->Parent()) s = Vector3::Scale(s, p->localScale_);
    return s;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Read before the parent changes, since both depend on the parent chain. Scale is not
    // compensated, so the world scale may change.
    Vector3 world = Position();
    float worldRot = Rotation();
    GetGameObject().SetParent(parent ? &parent->GetGameObject() : nullptr);
    if (worldPositionStays) {
        SetPosition(world);
        SetRotation(worldRot);
    }
    MarkChanged();
}

int Transform::ChildCount() const {
    return GetGameObject().ChildCount();
}

Transform* Transform::GetChild(int index) const {
    auto* c = GetGameObject().GetChild(index);
    return c ? &c->GetTransform() : nullptr;
}

int Transform::GetSiblingIndex() const {
    return GetGameObject().GetSiblingIndex();
}
void Transform::SetSiblingIndex(int index) {
    GetGameObject().SetSiblingIndex(index);
    MarkChanged();
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}
void Transform::SetAsLastSibling() {
    // An index far above real child counts; this relies on GameObject to treat it as the last
    // place.
    SetSiblingIndex(1 << 30);
}

Transform* Transform::Find(const std::string& path) const {
    auto* g = GetGameObject().Find(path);
    return g ? &g->GetTransform() : nullptr;
}

}  // namespace Engine
