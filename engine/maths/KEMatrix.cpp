/*
 * Implements 4x4 matrix arithmetic on a flat array of 16 floats. Inverse divides the adjugate by
 * the determinant, and both are built from signed 3x3 minors, with At hiding the column-order
 * indexing. Of the methods here, only SetTranslation changes an existing matrix; the others return
 * new values.
 */
#include "engine/maths/KEMatrix.h"

#include <cstdio>
#include <cstring>

namespace {

// Row r, column c of a column-order matrix.
inline float At(const float *m, int r, int c) { return m[4 * c + r]; }

// Determinant of the 3x3 minor that leaves out row r and column c.
float Minor(const float *m, int r, int c) {
    // Collects the three row and column indices that remain: leaving out row 1 gives rows {0, 2,
    // 3}.
    int rows[3], cols[3];
    for (int i = 0, k = 0; i < 4; ++i) if (i != r) rows[k++] = i;
    for (int i = 0, k = 0; i < 4; ++i) if (i != c) cols[k++] = i;
    auto e = [&](int i, int j) { return At(m, rows[i], cols[j]); };
    return e(0, 0) * (e(1, 1) * e(2, 2) - e(1, 2) * e(2, 1)) -
           e(0, 1) * (e(1, 0) * e(2, 2) - e(1, 2) * e(2, 0)) +
           e(0, 2) * (e(1, 0) * e(2, 1) - e(1, 1) * e(2, 0));
}

inline float Sign(int r, int c) { return ((r + c) & 1) ? -1.0f : 1.0f; }

}  // namespace

KEMatrix::KEMatrix() {
    std::memset(m, 0, sizeof(m));
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

KEMatrix::KEMatrix(const float e[16]) { std::memcpy(m, e, sizeof(m)); }

KEMatrix KEMatrix::operator/(float s) const {
    KEMatrix r;
    for (int i = 0; i < 16; ++i) r.m[i] = m[i] / s;
    return r;
}

KEMatrix KEMatrix::operator*(const KEMatrix &o) const {
    KEMatrix r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += At(m, row, k) * At(o.m, k, c);
            // The sums go into a separate result, so a = a * b still reads unaltered operands.
            r.m[4 * c + row] = sum;
        }
    return r;
}

KEMatrix KEMatrix::Transposed() const {
    KEMatrix r;
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c) r.m[4 * c + row] = At(m, c, row);
    return r;
}

float KEMatrix::Determinant() const {
    float d = 0.0f;
    // Cofactor expansion along row 0, with signs +, -, +, -.
    for (int c = 0; c < 4; ++c) d += Sign(0, c) * At(m, 0, c) * Minor(m, 0, c);
    return d;
}

KEMatrix KEMatrix::Inverse() const {
    const float d = Determinant();
    // Only an exact zero counts as singular; a tiny determinant is still divided by and gives very
    // large elements.
    if (d == 0.0f) {
        std::printf("uh oh...\n");
        return KEMatrix();
    }
    KEMatrix adjugate;
    // The cofactor of row 0, column 1 is stored in m[1], which in column order is row 1, column 0;
    // that index swap is the transposition.
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c)
            adjugate.m[4 * row + c] = Sign(row, c) * Minor(m, row, c);  // transposed cofactor
    return adjugate / d;
}

KEVector3 KEMatrix::TransformPoint(const KEVector3 &p) const { return KEVector3::Transform(p, *this); }

void KEMatrix::SetTranslation(const KEVector3 &v) {
    m[12] = v.x;
    m[13] = v.y;
    m[14] = v.z;
}

KEVector3 KEMatrix::GetTranslation() const { return KEVector3(m[12], m[13], m[14]); }

KEMatrix KEMatrix::FromTranslation(const KEVector3 &v) {
    KEMatrix r;
    r.SetTranslation(v);
    return r;
}
