#include "engine/KEMath.h"

#include <cmath>
#include <cstdint>

#include "engine/KEPlane.h"
#include "engine/KESegment.h"

namespace {

// glibc's random() rule, on a state of the game's own and without its lock:
// the additive feedback generator of its default 128-byte state (31 words,
// the second tap 3 words ahead of the first), seeded as srandom seeds it.
class RandomStream {
public:
    RandomStream() { Seed(1); }   // random() never seeded draws as after srandom(1)

    void Seed(unsigned seed) {
        if (seed == 0) seed = 1;
        int32_t word = static_cast<int32_t>(seed);
        words[0] = word;
        for (int i = 1; i < kWords; ++i) {
            // 16807 word mod (2^31 - 1), without overflowing 31 bits.
            const long hi = word / 127773;
            const long lo = word % 127773;
            word = static_cast<int32_t>(16807 * lo - 2836 * hi);
            if (word < 0) word += 2147483647;
            words[i] = word;
        }
        front = kSeparation;
        rear = 0;
        for (int i = 0; i < 10 * kWords; ++i) Next();
    }

    long Next() {
        const uint32_t value = static_cast<uint32_t>(words[front]) + static_cast<uint32_t>(words[rear]);
        words[front] = static_cast<int32_t>(value);
        front = front + 1 == kWords ? 0 : front + 1;
        rear = rear + 1 == kWords ? 0 : rear + 1;
        return static_cast<long>(value >> 1);   // the lowest bit is the least random
    }

private:
    static const int kWords = 31;
    static const int kSeparation = 3;
    int32_t words[kWords];
    int front = kSeparation;
    int rear = 0;
};

RandomStream &Stream() {
    static RandomStream stream;
    return stream;
}

}  // namespace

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
    // A den near 0 means the segment is parallel to the plane or has no length; num then tells
    // whether its start lies in the plane.
    if (std::fabs(double(den)) < 1e-8) return num == 0.0f ? 2 : 0;
    const float t = num / den;
    if (t < 0.0f || t > 1.0f) return 0;
    out = segment.start + d * t;
    return 1;
}

int RoundUpToPowerOfTwo(int n) {
    const int largest = 1 << 30;
    // Returning here keeps r from being shifted past 2^30.
    if (n >= largest) return largest;
    int r = 1;
    while (r < n) r <<= 1;
    return r;
}

void SeedRandom(unsigned seed) { Stream().Seed(seed); }

long RandomNumber() { return Stream().Next(); }

int RandomRange(int a, int b) {
    const long r = RandomNumber() >> 16;
    // For [1, 6], r = 32767 leaves remainder 1 and gives 2.
    return a + int(r % (long(b) - a + 1));
}

float RandomFraction() { return float(RandomNumber()) * (1.0f / 2147483648.0f); }

float RandomBetween(float a, float b) {
    const float r = RandomFraction();
    return a + r * (b - a);
}
