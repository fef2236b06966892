/*
 * Float value types for 2D points, sizes and axis-aligned rectangles. Rect stores a corner and a
 * size and derives its edges on each call; its tests and its union work on those edges. Nothing
 * normalizes a negative size, so the minimum edges lie at or below the maximum ones only while
 * width and height are not negative.
 */
#pragma once

#include <cmath>

namespace stage {

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Zero is not checked for: dividing by it gives infinities or NaN.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    constexpr Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    constexpr Vec2& operator*=(float s) { return *this = *this * s; }
    // Exact comparison; use equals for results that carry rounding error.
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
    // Each axis is compared on its own, so with epsilon 1 the points (0, 0) and (1, 1) are equal
    // though about 1.41 apart.
    bool equals(Vec2 o, float epsilon = 1e-4f) const {
        return std::fabs(x - o.x) <= epsilon && std::fabs(y - o.y) <= epsilon;
    }

    static constexpr Vec2 zero() { return {0, 0}; }
    static constexpr Vec2 anchorMiddle() { return {0.5f, 0.5f}; }
};

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr bool operator==(const Size&) const = default;
    // Explicit, so a size is not silently taken for a point.
    constexpr explicit operator Vec2() const { return {width, height}; }

    bool equals(Size o, float epsilon = 1e-4f) const {
        return std::fabs(width - o.width) <= epsilon && std::fabs(height - o.height) <= epsilon;
    }
};

struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr bool operator==(const Rect&) const = default;

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMidX() const { return origin.x + size.width / 2; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMidY() const { return origin.y + size.height / 2; }
    constexpr float getMaxY() const { return origin.y + size.height; }

    // All four edges count as inside: x = 10 lies in both a 0 to 10 and a 10 to 20 rectangle.
    constexpr bool containsPoint(Vec2 p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // True unless a gap separates the two on some axis; rectangles that merely touch intersect.
    constexpr bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    // The smallest rectangle holding both.
    Rect unionWithRect(const Rect& r) const {
        // An empty rectangle still counts with its origin: a default Rect joined with (5, 5, 2, 2)
        // gives (0, 0, 7, 7).
        const float minX = std::fmin(getMinX(), r.getMinX());
        const float minY = std::fmin(getMinY(), r.getMinY());
        const float maxX = std::fmax(getMaxX(), r.getMaxX());
        const float maxY = std::fmax(getMaxY(), r.getMaxY());
        return {minX, minY, maxX - minX, maxY - minY};
    }
};

} // namespace stage
