/*
 * Blends two colours linearly, alpha included, with weights summing to one.
 */
#include "engine/maths/KEColor.h"

KEColor LerpColor(KEColor c0, KEColor c1, float t) {
    const float s = 1.0f - t;
    return KEColor(s * c0.r + t * c1.r, s * c0.g + t * c1.g, s * c0.b + t * c1.b, s * c0.a + t * c1.a);
}
