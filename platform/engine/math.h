#pragma once
// Small value types for positions, rotations and rectangles.

#include <cmath>

namespace platform {

struct Vector2 {
    float x = 0, y = 0;
    friend bool operator==(const Vector2&, const Vector2&) = default;
};

struct Vector3 {
    float x = 0, y = 0, z = 0;

    friend bool operator==(const Vector3&, const Vector3&) = default;
    Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    static Vector3 scale(const Vector3& a, const Vector3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
};

// Rotation as a unit quaternion. Euler angles are degrees, applied about z, then x, then y
// (so Euler(x, y, z) = Ry * Rx * Rz), the convention the scene data is written in.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    static Quaternion identity() { return {}; }
    static Quaternion euler(const Vector3& degrees);
    static Quaternion angleAxis(float degrees, const Vector3& axis);
    // The rotation that turns +z towards forward, keeping up as close to up as possible.
    static Quaternion lookRotation(const Vector3& forward, const Vector3& up = {0, 1, 0});

    Quaternion operator*(const Quaternion& o) const;
    Vector3 operator*(const Vector3& v) const;
    Quaternion inverse() const { return {-x, -y, -z, w}; }
    Vector3 eulerAngles() const;  // each in [0, 360)
    // Angle in degrees between two rotations.
    static float angle(const Quaternion& a, const Quaternion& b);
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
    bool contains(Vector2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
};

}  // namespace platform
