#ifndef KE_SEGMENT_H
#define KE_SEGMENT_H

#include "engine/maths/KEVector3.h"

// A line segment from start to end; mouse picking casts one into the world.
class KESegment {
public:
    KEVector3 start;
    KEVector3 end;

    KESegment(const KEVector3 &s, const KEVector3 &e) : start(s), end(e) {}
};

#endif
