/*
 * Guards square roots, finds triangle normals and segment-plane crossings, rounds sizes up and
 * draws whole numbers from the shared random stream.
 */
#include "engine/maths/KEMath.h"

#include <cmath>

#include "engine/maths/KEPlane.h"
#include "engine/maths/KESegment.h"

double SafeSqrt(double x) {
    if (x <= 0.0) return 0.0;
    return std::sqrt(x);
}

KEVector3 TriangleNormal(const KEVector3 &a, const KEVector3 &b, const KEVector3 &c) {
    const KEVector3 u = a - b, v = b - c;
    return u.Cross(v).Normalize();
}

int IntersectSegmentPlane(const KESegment &segment, const KEPlane &plane, KEVector3 &out) {
    const KEVector3 d = segment.end - segment.start;
    const KEVector3 &n = plane.normal;
    const float den = n.Dot(d);
    const float num = n.Dot(plane.point - segment.start);
    if (std::fabs(double(den)) < 1e-8) return num == 0.0f ? 2 : 0;
    // Start 10 above the plane and end 10 below, with a unit normal up: den = -20, num = -10, t =
    // 0.5.
    const float t = num / den;
    if (t < 0.0f || t > 1.0f) return 0;
    out = segment.start + d * t;
    return 1;
}

int RoundUpToPowerOfTwo(int n) {
    const int largest = 1 << 30;
    // Without this return the loop would shift r past the int range for n above 2^30.
    if (n >= largest) return largest;
    int r = 1;
    while (r < n) r <<= 1;
    return r;
}

void SeedRandom(unsigned seed) { KERandomStream::Game().Seed(seed); }

int RandomRange(int a, int b) {
    // The shift leaves 15 bits, so r is 0 to 32767.
    const long r = RandomNumber() >> 16;
    return a + int(r % (long(b) - a + 1));
}

