#pragma once
// A scene object's placement: local position, rotation and scale relative to its parent,
// and the world values derived from the parent chain.

#include "platform/engine/math.h"

namespace platform {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    void setLocalPosition(const Vector3& p) { localPosition_ = p; }
    void setLocalRotation(const Quaternion& r) { localRotation_ = r; }
    void setLocalScale(const Vector3& s) { localScale_ = s; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(const Vector3& degrees) {
        localRotation_ = Quaternion::euler(degrees);
    }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;  // world scale, ignoring skew
    void setPosition(const Vector3& world);
    void setRotation(const Quaternion& world);

    // Rotates by Euler angles about the object's own axes (after its current orientation).
    void rotate(const Vector3& eulerDegrees);
    // Turns +z towards a world point.
    void lookAt(const Vector3& worldPoint, const Vector3& up = {0, 1, 0});

    Vector3 transformPoint(const Vector3& local) const;
    Vector3 inverseTransformPoint(const Vector3& world) const;

  private:
    GameObject& owner_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
};

}  // namespace platform
