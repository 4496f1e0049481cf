#ifndef KE_VECTOR3_H
#define KE_VECTOR3_H

class KEMatrix;

// A point or direction in world units. Plain value, default (0, 0, 0).
class KEVector3 {
public:
    float x, y, z;

    KEVector3() : x(0.0f), y(0.0f), z(0.0f) {}
    KEVector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    KEVector3 operator+(const KEVector3 &o) const { return KEVector3(x + o.x, y + o.y, z + o.z); }
    KEVector3 operator-(const KEVector3 &o) const { return KEVector3(x - o.x, y - o.y, z - o.z); }
    KEVector3 operator-() const { return KEVector3(-x, -y, -z); }
    KEVector3 operator*(float s) const { return KEVector3(x * s, y * s, z * s); }
    KEVector3 &operator+=(const KEVector3 &o) { x += o.x; y += o.y; z += o.z; return *this; }
    KEVector3 &operator-=(const KEVector3 &o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    KEVector3 &operator*=(float s) { x *= s; y *= s; z *= s; return *this; }

    float Dot(const KEVector3 &o) const { return x * o.x + y * o.y + z * o.z; }
    KEVector3 Cross(const KEVector3 &o) const {
        return KEVector3(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x);
    }

    // This vector divided by its length; NaN components for the zero vector.
    KEVector3 Normalize() const;
    // True when any component is NaN.
    bool HasNaN() const;

    // Euclidean distance of two points.
    static float Distance(const KEVector3 &a, const KEVector3 &b);
    // The point transformed by the rigid matrix (no projective division).
    static KEVector3 Transform(const KEVector3 &p, const KEMatrix &m);
};

#endif
