#ifndef DATA_IMAGE_H
#define DATA_IMAGE_H

#include <functional>
#include <string>
#include <vector>

// A colour with straight (not premultiplied) alpha, channels 0..1.
struct DataColor {
    float r, g, b, a;
    DataColor(float r_ = 0, float g_ = 0, float b_ = 0, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    DataColor operator*(float s) const { return DataColor(r * s, g * s, b * s, a); }
};

// Mix of two colours (alpha too): t 0 gives a, 1 gives b.
DataColor Mix(const DataColor &a, const DataColor &b, float t);

// An RGBA picture painted pixel by pixel, written as PNG (with alpha) or JPEG.
class DataImage {
public:
    int width, height;
    std::vector<DataColor> pixels;  // rows top to bottom

    DataImage(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h)) {}

    // Sets every pixel to shade(s, t): s, t the pixel centre in 0..1, t downward.
    void Shade(const std::function<DataColor(float s, float t)> &shade);
    // Shades only the pixels whose s lies in [s0, s1).
    void ShadeColumns(float s0, float s1, const std::function<DataColor(float s, float t)> &shade);

    bool WritePng(const std::string &path) const;               // 8-bit RGBA
    bool WriteJpeg(const std::string &path, int quality) const;  // RGB, alpha dropped
};

// Smooth value noise in 0..1 with period-free lattice, and its fractal sum.
float Noise2(float x, float y, unsigned seed);
float Fractal2(float x, float y, unsigned seed, int octaves);

#endif
