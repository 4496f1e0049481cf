/*
 * Supplies the vector operations that need a square root, a NaN test or a matrix.
 */
#include "engine/maths/KEVector3.h"

#include <cmath>

#include "engine/maths/KEMath.h"
#include "engine/maths/KEMatrix.h"

KEVector3 KEVector3::Normalize() const {
    const float length = float(SafeSqrt(double(x) * x + double(y) * y + double(z) * z));
    return KEVector3(x / length, y / length, z / length);
}

bool KEVector3::HasNaN() const {
    return std::isnan(x) || std::isnan(y) || std::isnan(z);
}

float KEVector3::Distance(const KEVector3 &a, const KEVector3 &b) {
    // Differences are taken in float, then widened, so squaring finite ones cannot overflow.
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return float(SafeSqrt(dx * dx + dy * dy + dz * dz));
}

KEVector3 KEVector3::Transform(const KEVector3 &p, const KEMatrix &m) {
    const float *e = m.m;
    // The point's fourth component counts as 1, so the translation is added; a direction passed
    // here would be shifted too.
    return KEVector3(e[0] * p.x + e[4] * p.y + e[8] * p.z + e[12],
                     e[1] * p.x + e[5] * p.y + e[9] * p.z + e[13],
                     e[2] * p.x + e[6] * p.y + e[10] * p.z + e[14]);
}
