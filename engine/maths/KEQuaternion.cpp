/*
 * Composes, inverts and applies rotations held as quaternions, and converts them to and from
 * matrices. Rotate is built from the product and Inverse, and Inverse goes through Normalized.
 * ToMatrix and the product use the components as they stand, so callers must keep quaternions at
 * unit length to get pure rotations.
 */
#include "engine/maths/KEQuaternion.h"

#include <cmath>

KEQuaternion KEQuaternion::operator*(const KEQuaternion &b) const {
    const KEQuaternion &a = *this;
    return KEQuaternion(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                        a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                        a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
                        a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

KEQuaternion KEQuaternion::Normalized() const {
    // Squares are summed in double, so large float components do not overflow and tiny ones do not
    // vanish.
    const float f = float(1.0 / std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w));
    return KEQuaternion(x * f, y * f, z * f, w * f);
}

KEQuaternion KEQuaternion::Inverse() const {
    const KEQuaternion n = Normalized();
    return KEQuaternion(-n.x, -n.y, -n.z, n.w);
}

KEMatrix KEQuaternion::ToMatrix() const {
    KEMatrix r;
    float *m = r.m;
    m[0] = 1.0f - 2.0f * (y * y + z * z);
    m[1] = 2.0f * (x * y + z * w);
    m[2] = 2.0f * (x * z - y * w);
    m[4] = 2.0f * (x * y - z * w);
    m[5] = 1.0f - 2.0f * (x * x + z * z);
    m[6] = 2.0f * (y * z + x * w);
    m[8] = 2.0f * (x * z + y * w);
    m[9] = 2.0f * (y * z - x * w);
    m[10] = 1.0f - 2.0f * (x * x + y * y);
    m[3] = m[7] = m[11] = m[12] = m[13] = m[14] = 0.0f;
    m[15] = 1.0f;
    return r;
}

bool KEQuaternion::HasNaN() const {
    return std::isnan(x) || std::isnan(y) || std::isnan(z) || std::isnan(w);
}

KEQuaternion KEQuaternion::FromAxisAngle(float angle, const KEVector3 &axis) {
    const float h = angle * 0.5f;
    const float s = std::sin(h), c = std::cos(h);
    // A zero axis makes x, y and z NaN while w stays finite; HasNaN detects that.
    const KEVector3 n = axis.Normalize();
    return KEQuaternion(s * n.x, s * n.y, s * n.z, c);
}

KEQuaternion KEQuaternion::FromMatrix(const KEMatrix &matrix) {
    // Read the transpose row by row: M[r][c] is row r, column c of the original.
    const KEMatrix t = matrix.Transposed();
    auto M = [&](int r, int c) { return t.m[4 * r + c]; };
    float q[4];
    const float trace = M(0, 0) + M(1, 1) + M(2, 2);
    // Here trace + 1 equals 4w^2, so s is 2w and above 1, and dividing by it is harmless. The
    // identity has trace 3, giving s = 2 and w = 1.
    if (trace > 0.0f) {
        const float s = float(std::sqrt(double(trace) + 1.0));
        const float f = 0.5f / s;
        return KEQuaternion(f * (M(2, 1) - M(1, 2)), f * (M(0, 2) - M(2, 0)),
                            f * (M(1, 0) - M(0, 1)), s * 0.5f);
    }
    // With no positive trace w may be close to zero, so the root is taken for the largest of x, y
    // and z instead. A half turn about y has diagonal (-1, 1, -1): i = 1, s = 2 and q[1] = 1.
    int i = 0;
    if (M(1, 1) > M(0, 0)) i = 1;
    if (M(2, 2) > M(i, i)) i = 2;
    // j and k follow i in cyclic order, which keeps the sign of the difference in q[3] right.
    const int j = (i + 1) % 3, k = (j + 1) % 3;
    const float s = float(std::sqrt(double(M(i, i)) - M(j, j) - M(k, k) + 1.0));
    const float f = 0.5f / s;
    q[i] = s * 0.5f;
    q[j] = f * (M(j, i) + M(i, j));
    q[k] = f * (M(k, i) + M(i, k));
    q[3] = f * (M(k, j) - M(j, k));
    return KEQuaternion(q[0], q[1], q[2], q[3]);
}

KEVector3 KEQuaternion::Rotate(const KEVector3 &v, const KEQuaternion &q) {
    const KEQuaternion p(v.x, v.y, v.z, 0.0f);
    // Only the inverse is normalised, so q must have unit length: a q of length 2 would double the
    // vector.
    const KEQuaternion r = q * (p * q.Inverse());
    return KEVector3(r.x, r.y, r.z);
}
