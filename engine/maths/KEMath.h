#ifndef KE_MATH_H
#define KE_MATH_H

#include "engine/maths/KERandomStream.h"
#include "engine/maths/KEVector3.h"

class KESegment;
class KEPlane;

// Square root; 0 for x <= 0.
double SafeSqrt(double x);

// Unit normal of triangle a, b, c (counter-clockwise faces the viewer).
KEVector3 TriangleNormal(const KEVector3 &a, const KEVector3 &b, const KEVector3 &c);

// 0: no intersection; 1: one point, written to out; 2: the segment lies in the plane.
int IntersectSegmentPlane(const KESegment &segment, const KEPlane &plane, KEVector3 &out);

// Smallest power of two not below n; 1 for n <= 1. Values above 2^30 give 2^30,
// the largest power of two an int holds (no texture comes near it).
int RoundUpToPowerOfTwo(int n);

// The game's one random stream. Every draw of the game, its tests and its
// benchmarks goes through these functions, and every seeding through
// SeedRandom: after SeedRandom(seed) the stream gives the very numbers
// random() gives after srandom(seed) (and, never seeded, those of seed 1, as
// random() does), but from a state of its own, drawn without random()'s lock
// and without a call into the C library.
void SeedRandom(unsigned seed);

// The next number of the stream, 0 to 2^31 - 1: what random() would give.
inline long RandomNumber() { return KERandomStream::Game().Next(); }

// Whole number in [a, b] (b >= a) from RandomNumber() >> 16.
int RandomRange(int a, int b);

// Random fraction r: RandomNumber() as a float times 2^-31, so 0 <= r <= 1.
inline float RandomFraction() { return float(RandomNumber()) * (1.0f / 2147483648.0f); }

// a + r (b - a) with r a fresh RandomFraction().
inline float RandomBetween(float a, float b) {
    const float r = RandomFraction();
    return a + r * (b - a);
}

#endif
