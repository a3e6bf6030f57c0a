/*
 * Implements quaternion rotations, with degrees at the interface and radians inside. Rotations are
 * built from an axis and angle, from Euler angles or from a viewing direction, and are combined
 * and applied with the two product operators. Nothing here renormalises a quaternion, and applying
 * one to a vector, eulerAngles and angle all rely on unit length.
 */
#include "platform/engine/math.h"

#include <algorithm>
#include <numbers>

namespace platform {
namespace {

constexpr float kDeg = std::numbers::pi_v<float> / 180.f;

float normalizeDegrees(float d) {
    d = std::fmod(d, 360.f);
    if (d < 0) d += 360.f;
    // Adding 360 to a tiny negative value can round to exactly 360, so this second test keeps the
    // result below 360.
    if (d >= 360.f) d -= 360.f;
    return d;
}

Vector3 cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vector3 normalized(const Vector3& v) {
    float len = v.length();
    // A vector too short to give a direction becomes zero, which lookRotation tests for.
    return len > 1e-12f ? v * (1.f / len) : Vector3{};
}

}  // namespace

Quaternion Quaternion::angleAxis(float degrees, const Vector3& axis) {
    Vector3 n = normalized(axis);
    // A quaternion stores half the angle: 90 degrees about y gives y and w of about 0.707 each.
    float half = degrees * kDeg * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::euler(const Vector3& d) {
    // The rightmost factor acts first, so a vector is turned about z, then x, then y. eulerAngles
    // takes the matrix apart in this same order.
    return angleAxis(d.y, {0, 1, 0}) * angleAxis(d.x, {1, 0, 0}) * angleAxis(d.z, {0, 0, 1});
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(const Vector3& v) const {
    // v' = v + 2w(q×v) + 2q×(q×v)
    Vector3 q{x, y, z};
    Vector3 t = cross(q, v) * 2.f;
    return v + t * w + cross(q, t);
}

Vector3 Quaternion::eulerAngles() const {
    // Matrix entries of R = Ry * Rx * Rz.
    float m02 = 2 * (x * z + w * y), m12 = 2 * (y * z - w * x), m22 = 1 - 2 * (x * x + y * y);
    float m10 = 2 * (x * y + w * z), m11 = 1 - 2 * (x * x + z * z);
    float m00 = 1 - 2 * (y * y + z * z), m20 = 2 * (x * z - w * y);
    // Rounding can push the sine slightly past 1, for which asin would return NaN.
    float sx = std::clamp(-m12, -1.f, 1.f);
    float ex = std::asin(sx), ey, ez;
    // With x near 90 or 270 degrees, y and z turn about the same line and cannot be told apart, so
    // z is reported as 0 and y carries the whole turn.
    if (std::abs(sx) > 0.99999f) {  // gimbal lock: fold z into y
        ey = std::atan2(-m20, m00);
        ez = 0;
    } else {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    }
    return {normalizeDegrees(ex / kDeg), normalizeDegrees(ey / kDeg), normalizeDegrees(ez / kDeg)};
}

Quaternion Quaternion::lookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = normalized(forward);
    if (f.length() == 0) return identity();
    Vector3 r = normalized(cross(up, f));
    // When up is parallel to forward their cross product vanishes, so the x axis stands in for up.
    // With both along y, r becomes (0, 0, 1).
    if (r.length() == 0) r = normalized(cross(Vector3{1, 0, 0}, f));
    Vector3 u = cross(f, r);
    // Columns r, u, f form the rotation matrix.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by a value taken from a large component, so s stays well away from zero.
    // Looking along -z with y up has the diagonal -1, 1, -1 and a trace of -1; the m11 branch
    // gives s = 4 and the quaternion (0, 1, 0, 0), half a turn about y.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q;
}

float Quaternion::angle(const Quaternion& a, const Quaternion& b) {
    // A quaternion and its negative describe the same rotation, so the sign is dropped and the
    // result stays between 0 and 180 degrees.
    float dot = std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.f * std::acos(std::min(dot, 1.f)) / kDeg;
}

}  // namespace platform
