/*
 * Checks the maths types and helpers against values worked out by hand, and the random stream
 * against the C library's random(). Tables of cases cover ordinary input and the edges: parallel
 * segments, zero lengths, singular matrices, half turns. The ExpectNear overloads compare
 * component by component, and Rigid builds the matrices that the transform, determinant, transpose
 * and inverse tests share. Quaternions and matrices are also checked against each other, so a
 * change of sign or multiplication order in one of them shows up as a disagreement.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <set>

#include "engine/maths/KEColor.h"
#include "engine/maths/KEMath.h"
#include "engine/maths/KEMatrix.h"
#include "engine/maths/KEPlane.h"
#include "engine/maths/KEQuaternion.h"
#include "engine/maths/KESegment.h"
#include "engine/maths/KEVector3.h"

namespace {

const float kPi = 3.14159265358979f;
const float kTolerance = 1e-5f;

void ExpectNear(const KEVector3 &expected, const KEVector3 &actual, float tolerance = kTolerance) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// Compares signs as well, so q and -q count as different although they are the same rotation. A
// caller that accepts either must align the signs first.
void ExpectNear(const KEQuaternion &expected, const KEQuaternion &actual, float tolerance = kTolerance) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
    EXPECT_NEAR(expected.w, actual.w, tolerance);
}

// A tolerance of 0 demands equal elements, which the singular matrix test uses.
void ExpectNear(const KEMatrix &expected, const KEMatrix &actual, float tolerance = kTolerance) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(expected[i], actual[i], tolerance) << "element " << i;
}

// A rigid transform: a turn about an axis, then a translation.
KEMatrix Rigid(float angle, const KEVector3 &axis, const KEVector3 &translation) {
    KEMatrix m = KEQuaternion::FromAxisAngle(angle, axis).ToMatrix();
    // Set after the turn, so the translation itself is not rotated: a point p ends up at the
    // turned p plus translation.
    m.SetTranslation(translation);
    return m;
}

}  // namespace

TEST(Math, SegmentPlaneCases) {
    const KEPlane ground(KEVector3(0, 1, 0), KEVector3(0, 0, 0));
    // Despite its name this plane is level, at y = 5. The segment from y 10 to y 0 must meet it
    // halfway, whatever the length of the normal.
    const KEPlane tilted(KEVector3(0, 2, 0), KEVector3(0, 5, 0));  // normal of any length
    const struct {
        const char *what;
        KEPlane plane;
        KEVector3 start, end;
        // 0 means no meeting point, 1 a single point, and 2 a segment lying in the plane.
        int result;
        KEVector3 point;
    } cases[] = {
        {"crossing", ground, {0, 10, 0}, {0, -10, 0}, 1, {0, 0, 0}},
        {"crossing off axis", ground, {2, 4, 6}, {4, -4, 2}, 1, {3, 0, 4}},
        {"stopping short", ground, {0, 10, 0}, {0, 5, 0}, 0, {9, 9, 9}},
        {"lying in the plane", ground, {-3, 0, 0}, {3, 0, 1}, 2, {9, 9, 9}},
        {"parallel above", ground, {-3, 1, 0}, {3, 1, 0}, 0, {9, 9, 9}},
        {"ending on the plane", ground, {0, 10, 0}, {1, 0, 0}, 1, {1, 0, 0}},
        {"starting on the plane", ground, {1, 0, 2}, {1, 7, 2}, 1, {1, 0, 2}},
        {"behind the start", ground, {0, 5, 0}, {0, 10, 0}, 0, {9, 9, 9}},
        {"long normal", tilted, {0, 10, 0}, {0, 0, 0}, 1, {0, 5, 0}},
    };
    for (const auto &c : cases) {
        // A marker value: for results 0 and 2 the rows expect it back, so the function must leave
        // out untouched unless it finds a single point.
        KEVector3 out(9, 9, 9);
        EXPECT_EQ(c.result, IntersectSegmentPlane(KESegment(c.start, c.end), c.plane, out)) << c.what;
        ExpectNear(c.point, out);
    }
}

// Anything below 1 gives 1. Above 1 << 30 the result stays at 1 << 30, because the next power of
// two does not fit in an int.
TEST(Math, RoundUpToPowerOfTwoTable) {
    const struct {
        int n, expected;
    } cases[] = {
        {INT_MIN, 1}, {-5, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 4}, {5, 8}, {8, 8}, {1000, 1024},
        {1024, 1024}, {1025, 2048}, {(1 << 30) - 1, 1 << 30}, {1 << 30, 1 << 30},
        {(1 << 30) + 1, 1 << 30}, {INT_MAX, 1 << 30},  // no overflow, no endless loop
    };
    for (const auto &c : cases) EXPECT_EQ(c.expected, RoundUpToPowerOfTwo(c.n)) << c.n;
}

TEST(Math, SafeSqrtTable) {
    const struct {
        double x, expected;
    } cases[] = {{-1.0, 0.0}, {0.0, 0.0}, {-1e300, 0.0}, {4.0, 2.0}, {2.0, 1.4142135623730951}, {1e-10, 1e-5}};
    // Negative input counts as 0 instead of giving NaN.
    for (const auto &c : cases) EXPECT_NEAR(c.expected, SafeSqrt(c.x), 1e-12) << c.x;
}

TEST(Math, TriangleNormalFacesTheViewerOfCounterClockwiseFaces) {
    ExpectNear(KEVector3(0, 0, 1), TriangleNormal(KEVector3(0, 0, 0), KEVector3(1, 0, 0), KEVector3(0, 1, 0)));
    ExpectNear(KEVector3(0, 0, -1), TriangleNormal(KEVector3(0, 0, 0), KEVector3(0, 1, 0), KEVector3(1, 0, 0)));
    // The edges from the first corner are (0, 0, 5) and (5, 0, 0). Their cross product is (0, 25,
    // 0), so the expected (0, 1, 0) also shows that the result has unit length.
    ExpectNear(KEVector3(0, 1, 0), TriangleNormal(KEVector3(0, 0, 0), KEVector3(0, 0, 5), KEVector3(5, 0, 0)));
}

TEST(Math, RandomRangeStaysInItsBoundsAndReachesThem) {
    // A fixed seed makes the draws below the same on each run, so the check that all values turn
    // up cannot fail by chance.
    SeedRandom(7);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(3, RandomRange(3, 3));
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        const int r = RandomRange(-2, 2);
        ASSERT_GE(r, -2);
        ASSERT_LE(r, 2);
        seen.insert(r);
    }
    // Both bounds are included: -2 to 2 holds five whole numbers, and each must have come up in
    // the 200 draws.
    EXPECT_EQ(5u, seen.size());
    for (int i = 0; i < 200; ++i) {
        const float f = RandomBetween(2.0f, 4.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 4.0f);
    }
}

// The game's stream is random()'s own after the same seed, to the last draw
// (seed 0 included, which both take as 1), and seeding again starts it over.
TEST(Math, TheSeededStreamGivesWhatRandomGivesAfterTheSameSeed) {
    // Includes seeds with the top bit set, which would be negative as a signed int.
    const unsigned seeds[] = {0u, 1u, 7u, 99u, 12345u, 127773u, 1766169600u, 0x80000000u, 0xdeadbeefu, 0xffffffffu};
    for (const unsigned seed : seeds) {
        SeedRandom(seed);
        srandom(seed);
        // Both generators advance by one draw per turn, so a single extra or missing draw would
        // put all later comparisons out of step.
        for (int i = 0; i < 100000; ++i) ASSERT_EQ(random(), RandomNumber()) << seed << " draw " << i;
        SeedRandom(seed);
        srandom(seed);
        // A fraction is one draw divided by 2^31. Draws close to 2^31 round up to it as floats, so
        // the result can be exactly 1.
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ(float(random()) * (1.0f / 2147483648.0f), RandomFraction()) << seed << " draw " << i;
    }
}

TEST(Math, LerpColorEndsAndMiddle) {
    const KEColor c0(0, 0.2f, 1, 1), c1(1, 0.6f, 0, 0);
    const struct {
        float t, r, g, b, a;
    } cases[] = {{0, 0, 0.2f, 1, 1}, {1, 1, 0.6f, 0, 0}, {0.5f, 0.5f, 0.4f, 0.5f, 0.5f}, {2, 2, 1.0f, -1, -1}};
    for (const auto &c : cases) {
        const KEColor r = LerpColor(c0, c1, c.t);
        EXPECT_NEAR(c.r, r.r, kTolerance) << c.t;
        EXPECT_NEAR(c.g, r.g, kTolerance) << c.t;
        EXPECT_NEAR(c.b, r.b, kTolerance) << c.t;
        EXPECT_NEAR(c.a, r.a, kTolerance) << c.t;
    }
    const KEColor white;
    EXPECT_EQ(1.0f, white.r + white.g + white.b + white.a - 3.0f);
}

TEST(Vector, NormalizeDistanceAndNaN) {
    ExpectNear(KEVector3(0.6f, 0.8f, 0), KEVector3(3, 4, 0).Normalize());
    // A zero vector has no direction, and the result is NaN rather than zero, so callers that may
    // pass one have to check.
    EXPECT_TRUE(KEVector3(0, 0, 0).Normalize().HasNaN());
    EXPECT_FALSE(KEVector3(1, 2, 3).HasNaN());
    EXPECT_TRUE(KEVector3(1, NAN, 3).HasNaN());
    EXPECT_FLOAT_EQ(5.0f, KEVector3::Distance(KEVector3(1, 1, 1), KEVector3(4, 5, 1)));
    EXPECT_FLOAT_EQ(0.0f, KEVector3::Distance(KEVector3(2, 2, 2), KEVector3(2, 2, 2)));
}

TEST(Matrix, TransformAndTranslation) {
    const KEMatrix m = Rigid(kPi / 2, KEVector3(0, 1, 0), KEVector3(10, 20, 30));
    ExpectNear(KEVector3(10, 20, 29), m.TransformPoint(KEVector3(1, 0, 0)));  // x turns to -z
    ExpectNear(KEVector3(10, 20, 29), KEVector3::Transform(KEVector3(1, 0, 0), m));
    ExpectNear(KEVector3(10, 20, 30), m.GetTranslation());
    const KEMatrix t = KEMatrix::FromTranslation(KEVector3(1, 2, 3));
    // Elements 0, 5, 10 and 15 are the diagonal, which a pure translation leaves at 1.
    for (int i : {0, 5, 10, 15}) EXPECT_EQ(1.0f, t[i]);
    ExpectNear(KEVector3(1, 2, 3), t.GetTranslation());
    EXPECT_EQ(0.0f, t[3]);
}

TEST(Matrix, DeterminantTransposeAndDivision) {
    KEMatrix scale;
    scale[0] = 2;
    scale[5] = 3;
    scale[10] = 4;
    EXPECT_FLOAT_EQ(24.0f, scale.Determinant());
    // Turning and moving keep volumes as they are, so the determinant of a rigid transform is 1.
    EXPECT_FLOAT_EQ(1.0f, Rigid(1.0f, KEVector3(1, 2, 3), KEVector3(5, 6, 7)).Determinant());
    const KEMatrix m = Rigid(0.7f, KEVector3(0, 0, 1), KEVector3(1, 2, 3));
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(m[4 * c + r], m.Transposed()[4 * r + c]);
    const KEMatrix half = scale / 2.0f;
    EXPECT_FLOAT_EQ(1.0f, half[0]);
    // Division reaches all of the matrix, the bottom right element included, so the result no
    // longer has 1 there.
    EXPECT_FLOAT_EQ(0.5f, half[15]);
}

TEST(Matrix, InverseOfRigidTransformsUndoesThem) {
    const KEMatrix cases[] = {
        KEMatrix(),
        Rigid(0.3f, KEVector3(0, 1, 0), KEVector3(100, -5, 42)),
        Rigid(2.5f, KEVector3(1, 1, 0), KEVector3(-7, 3, 0.5f)),
        Rigid(kPi, KEVector3(0, 0, 1), KEVector3(0, 0, -300)),
    };
    for (const KEMatrix &m : cases) {
        // Multiplied in both orders. The tolerance is wider than the default because translations
        // of up to 300 magnify the rounding errors of the turn.
        ExpectNear(KEMatrix(), m * m.Inverse(), 1e-4f);
        ExpectNear(KEMatrix(), m.Inverse() * m, 1e-4f);
    }
}

TEST(Matrix, InverseOfASingularMatrixIsTheIdentityWithOneLine) {
    KEMatrix twoEqualColumns;
    // Starts from the identity and copies elements 0 to 3 over 4 to 7. Two equal columns make the
    // determinant 0.
    for (int r = 0; r < 4; ++r) twoEqualColumns[4 + r] = twoEqualColumns[r];
    ::testing::internal::CaptureStdout();
    const KEMatrix inverse = twoEqualColumns.Inverse();
    EXPECT_EQ("uh oh...\n", ::testing::internal::GetCapturedStdout());
    ExpectNear(KEMatrix(), inverse, 0.0f);
}

TEST(Quaternion, FromMatrixTakesTheRightBranch) {
    // Sine and cosine of 45 degrees: a quaternion holds half the angle, so a quarter turn has h in
    // both y and w.
    const float h = std::sqrt(0.5f);
    const struct {
        const char *what;
        float angle;
        KEVector3 axis;
        KEQuaternion expected;
    } cases[] = {
        {"identity (trace branch)", 0.0f, {0, 1, 0}, {0, 0, 0, 1}},
        {"quarter turn about y", kPi / 2, {0, 1, 0}, {0, h, 0, h}},
        {"half turn about y (axis y)", kPi, {0, 1, 0}, {0, 1, 0, 0}},
        {"half turn about x", kPi, {1, 0, 0}, {1, 0, 0, 0}},
        {"half turn about z", kPi, {0, 0, 1}, {0, 0, 1, 0}},
        {"half turn about (1, 1, 0): tie goes to x", kPi, {1, 1, 0}, {h, h, 0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        KEMatrix m = KEQuaternion::FromAxisAngle(c.angle, c.axis).ToMatrix();
        // Exact diagonal for the half turns, as the matrix of the turn holds it.
        ExpectNear(c.expected, KEQuaternion::FromMatrix(m), 1e-4f);
    }
}

TEST(Quaternion, MatrixRoundTripsGiveTheRotationBack) {
    const struct {
        float angle;
        KEVector3 axis;
    } cases[] = {{0.1f, {0, 1, 0}}, {1.0f, {1, 2, 3}}, {2.0f, {-1, 0, 1}}, {3.0f, {0, 0, 1}}, {-2.5f, {1, 1, 1}}};
    for (const auto &c : cases) {
        const KEQuaternion q = KEQuaternion::FromAxisAngle(c.angle, c.axis);
        const KEQuaternion back = KEQuaternion::FromMatrix(q.ToMatrix());
        // A matrix cannot tell q from -q, so FromMatrix may return either. The sign of the dot
        // product brings the result to the same side as q before comparing.
        const float sign = (back.w * q.w + back.x * q.x + back.y * q.y + back.z * q.z) < 0 ? -1.0f : 1.0f;
        ExpectNear(q, KEQuaternion(back.x * sign, back.y * sign, back.z * sign, back.w * sign), 1e-5f);
        // The matrix and Rotate agree.
        const KEVector3 v(3, -1, 2);
        ExpectNear(q.ToMatrix().TransformPoint(v), KEQuaternion::Rotate(v, q), 1e-5f);
    }
}

TEST(Quaternion, RotateAndProducts) {
    const KEQuaternion quarterY = KEQuaternion::FromAxisAngle(kPi / 2, KEVector3(0, 1, 0));
    ExpectNear(KEVector3(-1, 0, 0), KEQuaternion::Rotate(KEVector3(0, 0, -1), quarterY));
    ExpectNear(KEVector3(1, 2, 3), KEQuaternion::Rotate(KEVector3(1, 2, 3), KEQuaternion()));
    ExpectNear(quarterY, KEQuaternion::FromAxisAngle(kPi / 2, KEVector3(0, 2, 0)));  // the axis is normalised

    const KEQuaternion a = KEQuaternion::FromAxisAngle(0.8f, KEVector3(1, 0, 0));
    const KEQuaternion b = KEQuaternion::FromAxisAngle(-1.3f, KEVector3(0, 1, 1));
    const KEVector3 v(1, 2, -3);
    // In a product the right factor acts first: a * b turns by b, then by a.
    ExpectNear(KEQuaternion::Rotate(KEQuaternion::Rotate(v, b), a), KEQuaternion::Rotate(v, a * b));

    const KEQuaternion scaled(0, 0, 2, 0);  // Inverse normalises first
    // Length 2 is first reduced to (0, 0, 1, 0), then the vector part is negated. Negating alone
    // would give (0, 0, -2, 0).
    ExpectNear(KEQuaternion(0, 0, -1, 0), scaled.Inverse());
    // As with vectors, normalising zero gives NaN, which HasNaN detects.
    EXPECT_TRUE(KEQuaternion(0, 0, 0, 0).Normalized().HasNaN());
    EXPECT_TRUE(KEQuaternion(0, 0, NAN, 1).HasNaN());
    EXPECT_FALSE(KEQuaternion().HasNaN());
}
