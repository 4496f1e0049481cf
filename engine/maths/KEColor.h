#ifndef KE_COLOR_H
#define KE_COLOR_H

// RGBA colour, components in [0, 1]; default opaque white.
class KEColor {
public:
    float r, g, b, a;

    KEColor() : r(1.0f), g(1.0f), b(1.0f), a(1.0f) {}
    KEColor(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
};

// (1 - t) c0 + t c1 per component; t is not clamped.
KEColor LerpColor(KEColor c0, KEColor c1, float t);

#endif
