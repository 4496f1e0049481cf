// The game's sprites and the barrier strip. Additive sprites (explosions, ring
// blasts) fade to black as well as to transparent; blended ones (smoke, trail,
// cursor, strip) keep their colour and fade by alpha.
#include <cmath>

#include "tools/DataAssets.h"
#include "tools/DataImage.h"

namespace {

// fmax returns its other argument when one is NaN, so a NaN input comes out as 0.
float Clamp01(float v) { return std::fmin(1.0f, std::fmax(0.0f, v)); }

// Distance from the image centre, 1 at the middle of an edge.
float Radius(float s, float t) { return std::hypot(s - 0.5f, t - 0.5f) * 2.0f; }

// The intensity is clamped before it scales the colour, so anything above 1 gives the plain colour
// at full alpha.
DataColor Glow(const DataColor &c, float intensity) {
    const float k = Clamp01(intensity);
    return DataColor(c.r * k, c.g * k, c.b * k, k);
}

DataColor Fireball(float s, float t) {
    const float wobble = Fractal2(s * 9.0f, t * 9.0f, 5, 4);
    const float r = Radius(s, t) * (0.8f + 0.4f * wobble);
    // Corners lie at a radius of about 1.41, and the clamp keeps heat from going negative there.
    const float heat = Clamp01(1.0f - r);
    const DataColor core(1.0f, 0.96f, 0.82f), flame(1.0f, 0.55f, 0.15f), ember(0.55f, 0.12f, 0.03f);
    // Both ramps meet at flame when heat is 0.5, so there is no seam; heat 0.75 mixes flame and
    // core with weight 0.5.
    const DataColor c = heat > 0.5f ? Mix(flame, core, (heat - 0.5f) * 2.0f) : Mix(ember, flame, heat * 2.0f);
    // Squaring softens the rim: heat 0.5 gives intensity 0.4, and from about 0.79 upwards the glow
    // is full.
    return Glow(c, heat * heat * 1.6f);
}

DataColor Burst(float s, float t) {
    const float angle = std::atan2(t - 0.5f, s - 0.5f);
    // The factor on the angle must stay a whole number, or the lobes would break where atan2 jumps
    // from pi to -pi.
    const float lobes = 0.75f + 0.25f * std::sin(angle * 7.0f) * Fractal2(s * 4.0f, t * 4.0f, 9, 2);
    const float puffs = Fractal2(s * 14.0f, t * 14.0f, 13, 4);
    const float heat = Clamp01(1.0f - Radius(s, t) / lobes) * (0.55f + 0.6f * puffs);
    return Glow(Mix(DataColor(0.9f, 0.35f, 0.08f), DataColor(1.0f, 0.9f, 0.6f), Clamp01(heat * 1.4f)), heat * 1.5f);
}

DataColor Ring(float s, float t) {
    const float r = Radius(s, t);
    // A bell curve that is 1 at radius 0.78, about 0.37 at 0.87 and almost nothing by the edge's
    // middle.
    const float band = std::exp(-std::pow((r - 0.78f) / 0.09f, 2.0f));
    // A faint fill rises from 0 at the centre to about 0.14 at the band; where the sum passes 1,
    // Glow clamps it.
    const float inner = r < 0.78f ? 0.18f * r : 0.0f;
    return Glow(DataColor(1.0f, 1.0f, 1.0f), band + inner);
}

DataColor Smoke(float s, float t) {
    const float puff = Fractal2(s * 8.0f, t * 8.0f, 17, 5);
    // The clamp has to come before pow, since a negative base with a fractional exponent gives
    // NaN.
    const float density = std::pow(Clamp01(1.0f - Radius(s, t)), 1.4f) * (0.45f + 0.7f * puff);
    const float shade = 0.7f + 0.3f * puff;
    return DataColor(shade, shade, shade, Clamp01(density));
}

// Runs across the ribbon in s: opaque along the middle, clear at both edges.
DataColor Trail(float s, float) {
    const float across = std::exp(-std::pow((s - 0.5f) / 0.22f, 2.0f));
    const float core = std::exp(-std::pow((s - 0.5f) / 0.07f, 2.0f));
    const float white = 0.75f + 0.25f * core;
    return DataColor(white, white, white, Clamp01(across));
}

DataColor Cursor(float s, float t) {
    // One pixel of the 64-pixel cursor; it must follow the size passed in WriteTextures.
    const float px = 1.0f / 64.0f;
    const float r = Radius(s, t) * 0.5f;  // 0.5 at an edge's middle
    const float dx = std::fabs(s - 0.5f), dy = std::fabs(t - 0.5f);
    const bool ring = std::fabs(r - 0.3f) < 1.2f * px;
    const bool ticks = (dx < 1.2f * px && dy > 0.12f && dy < 0.46f) || (dy < 1.2f * px && dx > 0.12f && dx < 0.46f);
    const bool dot = r < 2.0f * px;
    if (ring || ticks || dot) return DataColor(1.0f, 1.0f, 1.0f, 1.0f);
    // The same shapes made wider. White pixels have already returned, so only a dark rim is left
    // around them.
    const bool outline = std::fabs(r - 0.3f) < 2.6f * px || r < 3.4f * px ||
                         (dx < 2.6f * px && dy > 0.1f && dy < 0.48f) || (dy < 2.6f * px && dx > 0.1f && dx < 0.48f);
    return outline ? DataColor(0.0f, 0.0f, 0.0f, 0.75f) : DataColor(1.0f, 1.0f, 1.0f, 0.0f);
}

// The strip on which barriers may be dropped: 900 x 200 units, drawn at 60%.
DataColor Strip(float s, float t) {
    // From here on the thresholds are in strip units, not pixels.
    const float x = s * 900.0f, z = t * 200.0f;
    const float edge = std::fmin(std::fmin(x, 900.0f - x), std::fmin(z, 200.0f - z));
    if (edge < 5.0f) return DataColor(0.95f, 0.97f, 1.0f, 1.0f);
    // Slanted dashes, 18 units lit and 12 open: x 12, z 20 gives 32, remainder 2, so lit. Gaps
    // fall through to the grid below.
    if (edge > 10.0f && edge < 14.0f && std::fmod(x + z, 30.0f) < 18.0f) return DataColor(1.0f, 0.85f, 0.25f, 0.9f);
    // A pixel spans about 1.8 by 1.6 units, so lines much thinner than 2 units could slip between
    // samples.
    const bool grid = std::fmod(x, 50.0f) < 2.0f || std::fmod(z, 50.0f) < 2.0f;
    return grid ? DataColor(0.75f, 0.9f, 1.0f, 0.45f) : DataColor(0.6f, 0.8f, 0.95f, 0.3f);
}

// The name is appended directly, so folder must end with a separator.
bool Write(const std::string &folder, const char *name, int w, int h, DataColor (*shade)(float, float)) {
    DataImage image(w, h);
    image.Shade(shade);
    return image.WritePng(folder + name);
}

}  // namespace

bool WriteTextures(const std::string &dataFolder) {
    // dataFolder needs its own trailing separator: "data/" becomes "data/textures/".
    const std::string folder = dataFolder + "textures/";
    // The chain stops at the first failure; files after it are not attempted, and those already
    // written stay.
    return Write(folder, "cursor.png", 64, 64, Cursor) && Write(folder, "strip.png", 512, 128, Strip) &&
           Write(folder, "explosion.png", 128, 128, Fireball) && Write(folder, "explosion2.png", 128, 128, Burst) &&
           Write(folder, "ringblast.png", 128, 128, Ring) && Write(folder, "exhaust.png", 128, 128, Smoke) &&
           Write(folder, "trail.png", 64, 64, Trail);
}
