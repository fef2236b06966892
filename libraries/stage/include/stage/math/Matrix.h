#pragma once

#include <array>

#include "stage/math/Geometry.h"

namespace stage {

// A 2-D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this then other: other.apply(this->apply(p)).
    AffineTransform concat(const AffineTransform& other) const;
    AffineTransform inverse() const;
    Rect applyToRect(const Rect& rect) const;
};

// A column-major 4 x 4 matrix: m[column * 4 + row]. Points are columns, so
// (A * B) * p applies B first.
struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return {}; }
    static Mat4 translation(float x, float y, float z);
    static Mat4 scale(float x, float y, float z);
    static Mat4 rotationX(float radians);
    static Mat4 rotationY(float radians);
    static Mat4 rotationZ(float radians);
    static Mat4 orthographic(float left, float right, float bottom, float top, float near,
                             float far);
    static Mat4 fromAffine(const AffineTransform& t);

    float& at(int row, int column) { return m[column * 4 + row]; }
    float at(int row, int column) const { return m[column * 4 + row]; }

    Mat4 operator*(const Mat4& other) const;
    Vec2 transformPoint(Vec2 p) const;
    bool operator==(const Mat4&) const = default;
    AffineTransform toAffine() const;
    Mat4 inverseAffine() const;
};

} // namespace stage
