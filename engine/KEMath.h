#ifndef KE_MATH_H
#define KE_MATH_H

#include "engine/KEVector3.h"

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

// Whole number in [a, b] (b >= a) from random() >> 16.
int RandomRange(int a, int b);

// Random fraction r: random() as a float times 2^-31, so 0 <= r <= 1.
float RandomFraction();

// a + r (b - a) with r a fresh RandomFraction().
float RandomBetween(float a, float b);

#endif
