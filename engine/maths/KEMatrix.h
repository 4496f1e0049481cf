#ifndef KE_MATRIX_H
#define KE_MATRIX_H

#include "engine/maths/KEVector3.h"

// 4x4 matrix in OpenGL column order: row r, column c is m[4c + r]; the
// translation sits in m[12..14]. The physics kit uses the same 16 floats in
// the same order, so matrices pass to and from it without transposing.
class KEMatrix {
public:
    float m[16];

    KEMatrix();                                   // identity
    explicit KEMatrix(const float e[16]);         // copies 16 floats

    float &operator[](int i) { return m[i]; }
    float operator[](int i) const { return m[i]; }
    KEMatrix operator/(float s) const;            // every element divided by s
    KEMatrix operator*(const KEMatrix &o) const;  // this x o (o applied first)

    KEMatrix Transposed() const;
    float Determinant() const;
    // The inverse; prints "uh oh..." and gives the identity when singular.
    KEMatrix Inverse() const;

    KEVector3 TransformPoint(const KEVector3 &p) const;
    void SetTranslation(const KEVector3 &v);      // writes m[12..14] only
    KEVector3 GetTranslation() const;             // reads m[12..14] only
    static KEMatrix FromTranslation(const KEVector3 &v);
};

#endif
