#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <iosfwd>

namespace Engine {

/// A 2D vector of floats: world positions, screen points, offsets.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
};

/// A 3D vector of floats; the third axis is depth and rarely matters in this 2D game.
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0.0f) {}

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 XY() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

/// An integer grid cell (matrix position): column x, row y.
struct Vec2Int {
    std::int32_t x = 0;
    std::int32_t y = 0;

    constexpr Vec2Int() = default;
    constexpr Vec2Int(std::int32_t x_, std::int32_t y_) : x(x_), y(y_) {}

    constexpr Vec2Int operator+(Vec2Int o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2Int operator-(Vec2Int o) const { return {x - o.x, y - o.y}; }
    constexpr bool operator==(const Vec2Int&) const = default;
    constexpr auto operator<=>(const Vec2Int&) const = default;
};

struct Vec2IntHash {
    std::size_t operator()(Vec2Int v) const noexcept {
        return std::hash<std::uint64_t>()((std::uint64_t(std::uint32_t(v.x)) << 32) | std::uint32_t(v.y));
    }
};

/// An RGBA colour with components in 0..1.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

/// An axis-aligned rectangle: origin at its lower-left (world) or upper-left (screen) corner.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

/// Half the width and height of the axis-aligned box around a `size` rectangle turned by
/// `degrees` about its centre.
inline Vec2 RotatedHalfExtents(Vec2 size, float degrees) {
    if (degrees == 0.0f) {
        return size * 0.5f;
    }
    const float r = degrees * float(std::numbers::pi) / 180.0f;
    const float c = std::abs(std::cos(r));
    const float s = std::abs(std::sin(r));
    return {(size.x * c + size.y * s) * 0.5f, (size.x * s + size.y * c) * 0.5f};
}
/// Readable forms for logs and test failures: "(1.5, -2)", "rgba(1, 0, 0, 1)".
std::ostream& operator<<(std::ostream& os, const Vec2& v);
std::ostream& operator<<(std::ostream& os, const Vec3& v);
std::ostream& operator<<(std::ostream& os, const Vec2Int& v);
std::ostream& operator<<(std::ostream& os, const Color& c);

}  // namespace Engine
