#ifndef KE_PLANE_H
#define KE_PLANE_H

#include "engine/maths/KEVector3.h"

// A plane through point with the given normal (any non-zero length).
class KEPlane {
public:
    KEVector3 normal;
    KEVector3 point;

    KEPlane(const KEVector3 &n, const KEVector3 &p) : normal(n), point(p) {}
};

#endif
