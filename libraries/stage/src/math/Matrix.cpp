/*
 * Provides 2D affine transforms and 4x4 matrices, with conversions between them. Points are
 * treated as columns, so translation sits in column 3 and the right-hand matrix of a product acts
 * first. concat reads the other way: this transform acts first, then its argument. The builders
 * write only the cells they need and take the rest from Mat4's default constructor.
 */
#include "stage/math/Matrix.h"

#include <algorithm>
#include <cmath>

namespace stage {

// A move by (10, 0) followed by a scale of 2 gives tx = 10 * 2 + 0 = 20. As matrices, the same
// result is fromAffine(o) * fromAffine(*this).
AffineTransform AffineTransform::concat(const AffineTransform& o) const {
    return {a * o.a + b * o.c,        a * o.b + b * o.d,        c * o.a + d * o.c,
            c * o.b + d * o.d,        tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
}

AffineTransform AffineTransform::inverse() const {
    const float determinant = a * d - b * c;
    // A transform that flattens the plane has no inverse; the identity is returned and callers get
    // no other sign of it.
    if (determinant == 0) {
        return identity();
    }
    const float k = 1.0f / determinant;
    // For scale 2 with tx = 10, k is 1/4, giving scale 0.5 and tx = -5. The point 3 maps to 16 and
    // back to 16 * 0.5 - 5 = 3.
    return {k * d, -k * b, -k * c, k * a, k * (c * ty - d * tx), k * (b * tx - a * ty)};
}

// Returns the upright box around the four moved corners, because rotation can make any of them the
// extreme one. A 10 by 20 rectangle turned by 90 degrees gives 20 by 10.
Rect AffineTransform::applyToRect(const Rect& rect) const {
    const Vec2 corners[4] = {apply({rect.getMinX(), rect.getMinY()}),
                             apply({rect.getMaxX(), rect.getMinY()}),
                             apply({rect.getMinX(), rect.getMaxY()}),
                             apply({rect.getMaxX(), rect.getMaxY()})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Mat4 Mat4::translation(float x, float y, float z) {
    Mat4 r;
    r.at(0, 3) = x;
    r.at(1, 3) = y;
    r.at(2, 3) = z;
    return r;
}

Mat4 Mat4::scale(float x, float y, float z) {
    Mat4 r;
    r.at(0, 0) = x;
    r.at(1, 1) = y;
    r.at(2, 2) = z;
    return r;
}

Mat4 Mat4::rotationX(float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    Mat4 r;
    r.at(1, 1) = c;
    r.at(1, 2) = -s;
    r.at(2, 1) = s;
    r.at(2, 2) = c;
    return r;
}

Mat4 Mat4::rotationY(float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    Mat4 r;
    r.at(0, 0) = c;
    r.at(0, 2) = s;
    r.at(2, 0) = -s;
    r.at(2, 2) = c;
    return r;
}

Mat4 Mat4::rotationZ(float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    Mat4 r;
    r.at(0, 0) = c;
    r.at(0, 1) = -s;
    r.at(1, 0) = s;
    r.at(1, 1) = c;
    return r;
}

// Maps the given box to -1..1 on each axis. With left 0 and right 800, x = 800 gives 2 - 1 = 1.
// Depth is negated, so z = -near maps to -1. Opposite bounds must differ, since their differences
// are divisors.
Mat4 Mat4::orthographic(float left, float right, float bottom, float top, float near, float far) {
    Mat4 r;
    r.at(0, 0) = 2 / (right - left);
    r.at(1, 1) = 2 / (top - bottom);
    r.at(2, 2) = -2 / (far - near);
    r.at(0, 3) = -(right + left) / (right - left);
    r.at(1, 3) = -(top + bottom) / (top - bottom);
    r.at(2, 3) = -(far + near) / (far - near);
    return r;
}

Mat4 Mat4::fromAffine(const AffineTransform& t) {
    Mat4 r;
    // The affine fields run down the columns: a and b fill the first, c and d the second. toAffine
    // reads them back in the same order.
    r.at(0, 0) = t.a;
    r.at(1, 0) = t.b;
    r.at(0, 1) = t.c;
    r.at(1, 1) = t.d;
    r.at(0, 3) = t.tx;
    r.at(1, 3) = t.ty;
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) {
                sum += at(row, k) * o.at(k, column);
            }
            r.at(row, column) = sum;
        }
    }
    return r;
}

// Takes the point at z = 0 and does not divide by w, so it suits affine matrices, not perspective
// ones.
Vec2 Mat4::transformPoint(Vec2 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 3), at(1, 0) * p.x + at(1, 1) * p.y + at(1, 3)};
}

AffineTransform Mat4::toAffine() const {
    return {at(0, 0), at(1, 0), at(0, 1), at(1, 1), at(0, 3), at(1, 3)};
}

// Goes through the 2D form, so whatever the matrix does to z is lost in the result.
Mat4 Mat4::inverseAffine() const { return fromAffine(toAffine().inverse()); }

} // namespace stage
