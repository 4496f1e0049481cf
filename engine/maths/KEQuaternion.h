#ifndef KE_QUATERNION_H
#define KE_QUATERNION_H

#include "engine/maths/KEMatrix.h"
#include "engine/maths/KEVector3.h"

// Rotation quaternion (x, y, z, w), scalar last; default the identity.
// A turn by angle t about unit axis u is (u sin(t/2), cos(t/2)).
class KEQuaternion {
public:
    float x, y, z, w;

    KEQuaternion() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}
    KEQuaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    // Hamilton product: rotates by o first, then by this.
    KEQuaternion operator*(const KEQuaternion &o) const;

    KEQuaternion Normalized() const;   // NaN for the zero quaternion
    KEQuaternion Inverse() const;      // conjugate of the normalised quaternion
    KEMatrix ToMatrix() const;         // rotation matrix, zero translation
    bool HasNaN() const;

    static KEQuaternion FromAxisAngle(float angle, const KEVector3 &axis);
    // The rotation of the upper-left 3x3 part of a matrix.
    static KEQuaternion FromMatrix(const KEMatrix &m);
    // The vector rotated by the quaternion: q (v) q^-1.
    static KEVector3 Rotate(const KEVector3 &v, const KEQuaternion &q);
};

#endif
