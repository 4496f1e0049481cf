/*
 * Paints float RGBA pictures through a shading callback and encodes them with libpng or libjpeg.
 * Shade and ShadeColumns fill the pixel buffer, and the two writers read it row by row, converting
 * to bytes only at that point. Colours may therefore leave 0..1 while painting and are clamped on
 * output. Noise2 and Fractal2 keep no state: the same coordinates and seed give the same value, so
 * a picture comes out alike on each run.
 */
#include "tools/DataImage.h"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Clamping comes first so that an overbright value such as 1.3 becomes 255 instead of wrapping in
// the cast; 0.5 gives 127.5, which rounds to 128.
unsigned char ToByte(float v) { return (unsigned char)std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f); }

// Relies on unsigned wraparound, which is well defined, also for negative x and y. The shifts fold
// high bits down because Lattice keeps only the low 24.
unsigned Hash(int x, int y, unsigned seed) {
    unsigned h = unsigned(x) * 374761393u + unsigned(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

float Lattice(int x, int y, unsigned seed) { return float(Hash(x, y, seed) & 0xFFFFFF) / float(0xFFFFFF); }

// Has zero slope at 0 and 1, so neighbouring noise cells meet without a visible crease.
float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

}  // namespace

DataColor Mix(const DataColor &a, const DataColor &b, float t) {
    return DataColor(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                     a.a + (b.a - a.a) * t);
}

float Noise2(float x, float y, unsigned seed) {
    // A plain cast would round toward zero and fold the cells on both sides of 0 together; floor
    // puts -0.3 in cell -1 with fraction 0.7.
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    const float fx = Smooth(x - float(ix)), fy = Smooth(y - float(iy));
    const float a = Lattice(ix, iy, seed), b = Lattice(ix + 1, iy, seed);
    const float c = Lattice(ix, iy + 1, seed), d = Lattice(ix + 1, iy + 1, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Each octave doubles the frequency, halves the weight and takes the next seed. Dividing by the
// weights used (0.875 for three octaves) keeps the result in 0..1; octaves must be at least 1.
float Fractal2(float x, float y, unsigned seed, int octaves) {
    float sum = 0.0f, weight = 0.5f, total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += Noise2(x, y, seed + unsigned(i)) * weight;
        total += weight;
        x *= 2.0f;
        y *= 2.0f;
        weight *= 0.5f;
    }
    return sum / total;
}

void DataImage::Shade(const std::function<DataColor(float, float)> &shade) {
    ShadeColumns(0.0f, 1.0f, shade);
}

void DataImage::ShadeColumns(float s0, float s1, const std::function<DataColor(float, float)> &shade) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float s = (float(x) + 0.5f) / float(width), t = (float(y) + 0.5f) / float(height);
            // The half-open test lets adjoining column ranges meet without painting a pixel twice.
            if (s >= s0 && s < s1) pixels[size_t(y) * size_t(width) + size_t(x)] = shade(s, t);
        }
    }
}

bool DataImage::WritePng(const std::string &path) const {
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports an error by jumping back to this setjmp, which then returns nonzero, so
    // failures in the calls below also end in this cleanup.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<unsigned char> row(size_t(width) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const DataColor &c = pixels[size_t(y) * size_t(width) + size_t(x)];
            unsigned char *p = &row[size_t(x) * 4];
            p[0] = ToByte(c.r), p[1] = ToByte(c.g), p[2] = ToByte(c.b), p[3] = ToByte(c.a);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

bool DataImage::WriteJpeg(const std::string &path, int quality) const {
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    jpeg_compress_struct jpeg;
    jpeg_error_mgr errors;
    jpeg.err = jpeg_std_error(&errors);  // an encoder error ends the tool
    jpeg_create_compress(&jpeg);
    jpeg_stdio_dest(&jpeg, file);
    jpeg.image_width = JDIMENSION(width);
    jpeg.image_height = JDIMENSION(height);
    jpeg.input_components = 3;
    jpeg.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set before this call; the quality
    // adjusts those defaults and must follow it.
    jpeg_set_defaults(&jpeg);
    jpeg_set_quality(&jpeg, quality, TRUE);
    jpeg_start_compress(&jpeg, TRUE);
    std::vector<unsigned char> row(size_t(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const DataColor &c = pixels[size_t(y) * size_t(width) + size_t(x)];
            unsigned char *p = &row[size_t(x) * 3];
            p[0] = ToByte(c.r), p[1] = ToByte(c.g), p[2] = ToByte(c.b);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&jpeg, rows, 1);
    }
    jpeg_finish_compress(&jpeg);
    jpeg_destroy_compress(&jpeg);
    return std::fclose(file) == 0;
}
