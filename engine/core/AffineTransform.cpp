/*
 * Builds clockwise rotations, inverts transforms and bounds transformed rectangles, for the
 * column-vector matrix laid out in Math.h. The functions keep no state between calls.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Math.h"

namespace eng {

AffineTransform AffineTransform::rotation(float degrees) {
    // Positive angles turn clockwise on a y-up plane: (0, 1) goes to (1, 0) at 90 degrees.
    const double r = degrees * (3.14159265358979323846 / 180.0);
    const float c = static_cast<float>(std::cos(r));
    const float s = static_cast<float>(std::sin(r));
    return {c, -s, s, c, 0, 0};
}

AffineTransform AffineTransform::inverted() const {
    const float det = determinant();
    // The same test as isSingular(). NaN in all six fields then spreads through apply(), so
    // Rect::containsPoint() rejects such points.
    if (det == 0.0f || !std::isfinite(det)) {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        return {nan, nan, nan, nan, nan, nan};
    }
    const float inv = 1.0f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

Rect AffineTransform::applyToRect(const Rect& r) const {
    // Turning can make any corner the extreme one, so all four are mapped: a 2 by 1 rectangle at
    // the origin turned by 90 degrees spans x 0..1 and y -2..0, up to rounding.
    const Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}), apply({r.maxX(), r.maxY()}),
                       apply({r.minX(), r.maxY()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, p[i].x);
        x1 = std::max(x1, p[i].x);
        y0 = std::min(y0, p[i].y);
        y1 = std::max(y1, p[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace eng
