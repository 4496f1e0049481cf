#include <gtest/gtest.h>

#include "engine/KEMath.h"
#include "engine/KEPlane.h"
#include "engine/KESegment.h"

TEST(Math, SegmentCrossingGroundPlaneHitsOrigin) {
    KEVector3 out(9, 9, 9);
    const KEPlane ground(KEVector3(0, 1, 0), KEVector3(0, 0, 0));
    EXPECT_EQ(1, IntersectSegmentPlane(KESegment(KEVector3(0, 10, 0), KEVector3(0, -10, 0)), ground, out));
    EXPECT_FLOAT_EQ(0.0f, out.y);
}
