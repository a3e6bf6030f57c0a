/*
 * Derives world placement on demand by recursing up the parent chain; no world value is stored, so
 * moving a parent shows in its children at the next read. The setters go the other way: they use
 * the parent's world values to turn a world target into the local value that is kept.
 */
#include "platform/engine/transform.h"

#include "platform/engine/game_object.h"

namespace platform {
namespace {
// A zero scale gives 0 here, so a flattened axis maps back to local 0 instead of infinity or NaN.
float safeInverse(float v) {
    return v == 0 ? 0 : 1.f / v;
}
}  // namespace

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

Vector3 Transform::transformPoint(const Vector3& local) const {
    // The order matters: scale acts along the object's own axes, then rotation, then the offset in
    // the parent's space.
    Vector3 inParent = localPosition_ + localRotation_ * Vector3::scale(localScale_, local);
    Transform* p = parent();
    return p ? p->transformPoint(inParent) : inParent;
}

Vector3 Transform::inverseTransformPoint(const Vector3& world) const {
    Vector3 s = lossyScale();
    Vector3 v = rotation().inverse() * (world - position());
    return {v.x * safeInverse(s.x), v.y * safeInverse(s.y), v.z * safeInverse(s.z)};
}

Vector3 Transform::position() const {
    Transform* p = parent();
    return p ? p->transformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
    Transform* p = parent();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

Vector3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? Vector3::scale(p->lossyScale(), localScale_) : localScale_;
}

void Transform::setPosition(const Vector3& world) {
    Transform* p = parent();
    localPosition_ = p ? p->inverseTransformPoint(world) : world;
}

void Transform::setRotation(const Quaternion& world) {
    Transform* p = parent();
    localRotation_ = p ? p->rotation().inverse() * world : world;
}

void Transform::rotate(const Vector3& eulerDegrees) {
    localRotation_ = localRotation_ * Quaternion::euler(eulerDegrees);
}

void Transform::lookAt(const Vector3& worldPoint, const Vector3& up) {
    // position() supplies the start of the direction, so place the object before turning it.
    setRotation(Quaternion::lookRotation(worldPoint - position(), up));
}

}  // namespace platform
