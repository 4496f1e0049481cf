// The game's five models and their skins. Everything is laid out in world
// units with the front along -z (the way a turret's barrel points) and painted
// as seen from above: lighting is off in the game, so the skins carry shading.
#include <cmath>
#include <utility>
#include <vector>

#include "tools/DataAssets.h"
#include "tools/DataImage.h"
#include "tools/DataMesh.h"

namespace {

typedef std::vector<std::pair<float, float>> Outline;

const float kPi = 3.14159265f;

// Skin layout: the top view fills s 0..0.75; the side colours are a strip at
// the right whose t follows the height (top of the strip at the top).
const float kTopEnd = 0.75f;
// Lies a little beyond kTopEnd, so the top view is painted a few columns past its mapped edge and
// texture filtering there does not pick up side colours. In a 256 wide skin the top view ends at
// column 192 and the side strip starts at 196.
const float kSideSplit = 0.765f;
// The two side columns lie on either side of the 0.885 at which OliveSide and TurretSide change
// colour, so a mapper picks its material by the s it is given.
const float kSideOlive = 0.83f;
const float kSideDark = 0.94f;

// The world box that a skin covers. The mapper and the painter of a model must use the same one,
// or the paint shifts against the mesh. The x and z ranges reach slightly past the mesh to leave a
// painted margin.
struct Atlas {
    float xMin, xMax, zMin, zMax, yMin, yMax;
};

// The edges may be given in falling order: with 0 and -4, z -2 gives 0.5. They must not be equal,
// since their difference is the divisor.
float Smoothstep(float e0, float e1, float x) {
    const float t = std::fmin(1.0f, std::fmax(0.0f, (x - e0) / (e1 - e0)));
    return t * t * (3.0f - 2.0f * t);
}

// Faces looking up get the top view; the others a side colour by height.
DataMapper AtlasMapper(const Atlas &a, float sideS) {
    // The atlas is captured by value, so the mapper does not depend on the caller's reference. The
    // limit of 0.35 keeps steep walls on the side strip, such as the turret's at about 0.2, while
    // the barrel's slanted upper faces at about 0.71 get the top view.
    return [a, sideS](const DataPoint &p, const DataPoint &n) {
        if (n.y > 0.35f)
            return DataUV{(p.x - a.xMin) / (a.xMax - a.xMin) * kTopEnd, (p.z - a.zMin) / (a.zMax - a.zMin)};
        // Undersides take the bottom end of the strip, where the side paints are darkest.
        if (n.y < -0.35f) return DataUV{sideS, 0.98f};
        return DataUV{sideS, 0.02f + 0.96f * (a.yMax - p.y) / (a.yMax - a.yMin)};
    };
}

typedef DataColor (*TopPaint)(float x, float z);
typedef DataColor (*SidePaint)(float s, float depth);  // depth 0 at the top, 1 at the bottom

// Inverts AtlasMapper's top view, so the painters can work in world units: with the hull's atlas,
// s 0.375 is half of the top view and gives x 0.
DataImage PaintAtlas(int w, int h, const Atlas &a, TopPaint top, SidePaint side) {
    DataImage image(w, h);
    image.Shade([&](float s, float t) {
        if (s >= kSideSplit) return side(s, t);
        return top(a.xMin + s / kTopEnd * (a.xMax - a.xMin), a.zMin + t * (a.zMax - a.zMin));
    });
    return image;
}

Outline Octagon(float radius, float cx, float cz) {
    Outline points;
    for (int i = 0; i < 8; ++i) {
        // The half step puts flat edges, not corners, at the top, bottom and sides. A barrel seen
        // from above therefore shows one level face and two slanted ones.
        const float angle = (float(i) + 0.5f) * kPi / 4.0f;
        points.emplace_back(cx + radius * std::cos(angle), cz + radius * std::sin(angle));
    }
    return points;
}

// A solid from an outline in x-z at y0 to the same outline shrunk toward its
// centre by topScale at y1.
void AddFrustum(DataMesh &mesh, const Outline &outline, float y0, float y1, float topScale,
                const DataMapper &mapper) {
    // The centre is the mean of the corners, not the origin; for the turret shell it lies at z
    // 0.5, and the roof shrinks toward that point.
    float cx = 0, cz = 0;
    for (const auto &p : outline) cx += p.first, cz += p.second;
    cx /= float(outline.size()), cz /= float(outline.size());
    std::vector<std::vector<DataPoint>> faces(2);
    for (const auto &p : outline) {
        faces[0].push_back({p.first, y0, p.second});
        faces[1].push_back({cx + (p.first - cx) * topScale, y1, cz + (p.second - cz) * topScale});
    }
    for (size_t i = 0; i < outline.size(); ++i) {
        const size_t j = (i + 1) % outline.size();
        faces.push_back({faces[0][i], faces[0][j], faces[1][j], faces[1][i]});
    }
    mesh.AddSolid(faces, mapper);
}

const DataColor kOlive(0.40f, 0.45f, 0.26f);
const DataColor kTrack(0.21f, 0.21f, 0.20f);

DataColor OliveSide(float s, float depth) {
    if (s > 0.885f) return kTrack * (0.9f - 0.4f * depth);
    return kOlive * (0.78f - 0.38f * depth);
}

// ---- tank hull: 30 wide, 46 long, from y -7 to 2.5 around the shell height

const Atlas kHullAtlas = {-16.0f, 16.0f, -24.0f, 24.0f, -7.0f, 2.5f};

DataColor HullTop(float x, float z) {
    const float n = Fractal2(x * 0.9f, z * 0.9f, 11, 3);
    // The limit equals the half width of the hull extrusion, so the deck gets olive paint and the
    // track boxes outside it get links.
    if (std::fabs(x) > 10.5f) {
        // Adding 100 keeps fmod's argument positive, since its result takes the sign of that
        // argument. At z -23 the remainder is 0.2, a bright link; at z -22 it is 1.2, the plain
        // colour.
        const float link = std::fmod(z + 100.0f, 1.6f) < 0.55f ? 1.3f : 1.0f;
        const float rim = std::fabs(x) > 14.3f || std::fabs(x) < 11.0f ? 0.7f : 1.0f;
        return kTrack * (link * rim * (0.9f + 0.2f * n));
    }
    // From here on k gathers brightness factors, so overlapping details darken each other. The
    // limits at z -15 and 19 are where the hull profile in WriteTank bends down from the deck;
    // moving one means moving the other.
    float k = (0.9f + 0.2f * n) * (1.0f - 0.3f * Smoothstep(9.0f, 10.5f, std::fabs(x)));
    if (z < -15.0f) k *= 1.12f;                                          // glacis catches the light
    if (z > 19.0f) k *= 0.82f;                                           // rear slope
    if (std::fabs(z + 15.0f) < 0.3f || std::fabs(z - 12.0f) < 0.3f) k *= 0.65f;  // plate seams
    if (z > 13.0f && z < 18.5f && std::fabs(x) < 7.0f)                   // engine grille
        k *= std::fmod(z + 100.0f, 1.0f) < 0.45f ? 0.5f : 0.85f;
    const float hatch = std::hypot(x + 5.0f, z + 17.5f);                 // driver's hatch
    if (hatch < 1.8f) k *= hatch > 1.35f ? 0.55f : 0.95f;
    if (std::fabs(z + 21.0f) < 0.8f && std::fabs(std::fabs(x) - 7.5f) < 0.8f)  // headlights
        return DataColor(0.85f, 0.82f, 0.6f);
    return kOlive * k;
}

bool WriteTank(const std::string &models) {
    DataMesh mesh;
    const DataMapper olive = AtlasMapper(kHullAtlas, kSideOlive);
    const DataMapper dark = AtlasMapper(kHullAtlas, kSideDark);
    // The track boxes reach in to x 10 while the hull reaches out to 10.5, and this overlap leaves
    // no gap between them.
    mesh.AddBox({-15.0f, -7.0f, -23.0f}, {-10.0f, 0.5f, 23.0f}, dark);  // tracks
    mesh.AddBox({10.0f, -7.0f, -23.0f}, {15.0f, 0.5f, 23.0f}, dark);
    // Hull side profile (y, z), swept across x.
    const Outline profile = {{-5.0f, -20.0f}, {0.0f, -22.0f}, {2.5f, -15.0f},
                             {2.5f, 19.0f},   {0.0f, 22.0f},  {-5.0f, 21.0f}};
    mesh.AddExtrusion(profile, 0, -10.5f, 10.5f, olive);
    // The skin is painted and written only once the mesh has been written, because the second
    // operand is skipped on failure.
    return mesh.WriteObj(models + "tank.obj", "tank hull") &&
           PaintAtlas(256, 256, kHullAtlas, HullTop, OliveSide).WriteJpeg(models + "tank.jpg", 92);
}

// ---- turret: drawn at the tank's centre; the barrel reaches 60 forward

const Atlas kTurretAtlas = {-10.0f, 10.0f, -61.0f, 11.0f, 2.5f, 9.6f};
const DataColor kTurretOlive(0.44f, 0.49f, 0.29f);

DataColor BarrelTop(float x, float z) {
    // Matches the rear end of the muzzle brake in WriteTurret; the radii 1.7 and 1.1 below are
    // those of the two octagons there.
    const bool brake = z < -55.5f;
    const float r = std::fabs(x) / (brake ? 1.7f : 1.1f);
    // Besides colouring the margin beside the barrel, this return keeps the square root below from
    // getting a negative argument.
    if (r >= 1.0f) return kTurretOlive * 0.5f;
    const float round = 0.5f + 0.5f * std::sqrt(1.0f - r * r);
    if (brake) return DataColor(0.26f, 0.27f, 0.23f) * (round * (std::fmod(-z, 1.2f) < 0.5f ? 0.6f : 1.0f));
    return DataColor(0.36f, 0.40f, 0.24f) * round;
}

DataColor TurretTop(float x, float z) {
    // The z bands must be tested from the front backward, since each test relies on the earlier
    // ones having returned.
    if (z < -11.5f) return BarrelTop(x, z);
    if (z < -8.5f) return kTurretOlive * (std::fabs(x) < 3.2f ? 0.8f : 0.5f);  // mantlet
    const float n = Fractal2(x * 1.1f, z * 1.1f, 23, 3);
    float k = (0.9f + 0.2f * n) * (1.0f - 0.25f * Smoothstep(6.5f, 7.7f, std::fabs(x)));
    // The centre at 4, 4 is that of the cupola octagon in WriteTurret, so paint and mesh move
    // together. Brightness changes at 0.6 and 1.5 to draw a dark middle, a light disc and a dark
    // ring.
    const float cupola = std::hypot(x - 4.0f, z - 4.0f);
    if (cupola < 2.0f) k *= cupola > 1.5f ? 0.55f : (cupola < 0.6f ? 0.7f : 1.05f);
    const float hatch = std::hypot(x + 4.0f, z - 2.0f);
    if (hatch < 1.9f) k *= hatch > 1.5f ? 0.55f : 0.95f;
    if (std::fabs(x + 4.0f) < 1.0f && std::fabs(z + 5.0f) < 0.5f) k *= 0.35f;  // periscope
    if (z > 7.5f && std::fabs(x) < 5.0f) k *= std::fmod(x + 100.0f, 1.4f) < 0.5f ? 0.7f : 0.9f;  // stowage
    return kTurretOlive * k;
}

DataColor TurretSide(float s, float depth) {
    if (s > 0.885f) return DataColor(0.26f, 0.27f, 0.23f) * (0.9f - 0.4f * depth);
    return kTurretOlive * (0.8f - 0.4f * depth);
}

bool WriteTurret(const std::string &models) {
    DataMesh mesh;
    const DataMapper body = AtlasMapper(kTurretAtlas, kSideOlive);
    const DataMapper steel = AtlasMapper(kTurretAtlas, kSideDark);
    const Outline shell = {{-6.0f, -9.0f}, {6.0f, -9.0f}, {8.0f, -5.0f}, {8.0f, 6.0f},
                           {5.5f, 10.0f},  {-5.5f, 10.0f}, {-8.0f, 6.0f}, {-8.0f, -5.0f}};
    // With a top scale of 0.86 the side walls lean in by 1.12 over a height of 5.5, steep enough
    // to stay on the side strip.
    AddFrustum(mesh, shell, 2.5f, 8.0f, 0.86f, body);
    // Starts at 7.5, half a unit below the roof, so that it sits in the shell without a gap. Its
    // top at 9.6 is also the atlas's yMax.
    AddFrustum(mesh, Octagon(2.1f, 4.0f, 4.0f), 7.5f, 9.6f, 0.85f, body);  // commander's cupola
    mesh.AddBox({-3.2f, 3.5f, -11.5f}, {3.2f, 7.6f, -8.0f}, body);      // mantlet
    // Barrel and muzzle brake: octagons in x-y (centred at y 5.6) swept along z.
    mesh.AddExtrusion(Octagon(1.1f, 0.0f, 5.6f), 2, -56.0f, -11.5f, steel);
    // Overlaps the barrel's front end by half a unit, from -56 to -55.5.
    mesh.AddExtrusion(Octagon(1.7f, 0.0f, 5.6f), 2, -60.0f, -55.5f, steel);
    return mesh.WriteObj(models + "turret.obj", "tank turret") &&
           PaintAtlas(256, 512, kTurretAtlas, TurretTop, TurretSide).WriteJpeg(models + "turret.jpg", 92);
}

// ---- shell: 2 thick, 7.5 long, heading -z, a bright tracer

const Atlas kBulletAtlas = {-1.0f, 1.0f, -4.6f, 3.1f, -1.0f, 1.0f};

DataColor BulletTop(float x, float z) {
    // Brightness falls from 1 on the centre line to 0.7 at the edge. The limit on x stops the
    // cosine from going negative in the margin beyond 1.
    const float across = 0.7f + 0.3f * std::cos(std::fmin(1.0f, std::fabs(x)) * kPi * 0.5f);
    const DataColor brass(1.0f, 0.86f, 0.45f), hot(1.0f, 0.98f, 0.85f);
    // Falling edges make the colour hotter toward the nose: all brass from z 0 back, all hot from
    // -4 forward.
    return Mix(brass, hot, Smoothstep(0.0f, -4.0f, z)) * across;
}

DataColor BulletSide(float, float depth) { return DataColor(0.95f, 0.78f, 0.4f) * (1.0f - 0.3f * depth); }

bool WriteBullet(const std::string &models) {
    DataMesh mesh;
    const DataMapper mapper = AtlasMapper(kBulletAtlas, kSideOlive);
    const Outline round = Octagon(0.95f, 0.0f, 0.0f);
    mesh.AddExtrusion(round, 2, -2.5f, 3.0f, mapper);
    // The nose is a pyramid on the body's front octagon, with its tip at z -4.5. It is a solid of
    // its own, so AddSolid orients its faces around its own centre; the shared octagon ends up
    // hidden inside.
    std::vector<std::vector<DataPoint>> nose(1);
    for (const auto &p : round) nose[0].push_back({p.first, p.second, -2.5f});
    for (size_t i = 0; i < round.size(); ++i)
        nose.push_back({nose[0][i], nose[0][(i + 1) % round.size()], {0.0f, 0.0f, -4.5f}});
    mesh.AddSolid(nose, mapper);
    return mesh.WriteObj(models + "bullet.obj", "tank shell") &&
           PaintAtlas(64, 64, kBulletAtlas, BulletTop, BulletSide).WriteJpeg(models + "bullet.jpg", 92);
}

// ---- barrier: a concrete wall 60 wide, 16 high, 10 deep, centred on its origin

const Atlas kBarrierAtlas = {-31.0f, 31.0f, -5.5f, 5.5f, -8.0f, 8.0f};

DataColor BarrierTop(float x, float z) {
    const float n = Fractal2(x * 0.7f, z * 0.7f, 41, 4);
    const DataColor concrete = DataColor(0.76f, 0.75f, 0.71f) * (0.85f + 0.25f * n);
    // The top of the wall is 6 deep and 60 long, so a plain concrete border of 0.6 along the sides
    // and 0.8 at the ends frames the stripes.
    if (std::fabs(z) > 2.4f || std::fabs(x) > 29.2f) return concrete;
    // Using x + z makes the stripes diagonal, and the 1000 keeps the sum positive: a sum of -3
    // gives 997, remainder 1, so yellow; a sum of 3 leaves 3, so black.
    const bool yellow = std::fmod(x + z + 1000.0f, 4.0f) < 2.0f;  // hazard stripes
    return (yellow ? DataColor(0.96f, 0.76f, 0.12f) : DataColor(0.12f, 0.12f, 0.1f)) * (0.9f + 0.15f * n);
}

DataColor BarrierSide(float, float depth) { return DataColor(0.72f, 0.71f, 0.67f) * (0.85f - 0.45f * depth); }

bool WriteBarrier(const std::string &models) {
    DataMesh mesh;
    // Cross-section (y, z) of a wall that narrows upward, swept across x.
    const Outline profile = {{-8.0f, -5.0f}, {-8.0f, 5.0f}, {-4.0f, 4.6f},
                             {8.0f, 3.0f},   {8.0f, -3.0f}, {-4.0f, -4.6f}};
    mesh.AddExtrusion(profile, 0, -30.0f, 30.0f, AtlasMapper(kBarrierAtlas, kSideOlive));
    return mesh.WriteObj(models + "barrier.obj", "barrier") &&
           PaintAtlas(512, 128, kBarrierAtlas, BarrierTop, BarrierSide).WriteJpeg(models + "barrier.jpg", 92);
}

// ---- ground: the 1000 x 1000 arena, one unit below the barrier strip

struct Crater {
    float x, z, r;
};

// The fixed starting state gives the same 60 craters on every run. Centres lie within 490 of the
// middle on both axes and radii run from 4 up to 14.
std::vector<Crater> Craters() {
    std::vector<Crater> craters;
    unsigned state = 12345u;
    auto next = [&state]() {
        state = state * 1664525u + 1013904223u;
        // Drops the low 8 bits, the weakest of such a generator, and leaves 24, which a float
        // holds exactly; the result stays below 1.
        return float(state >> 8) / float(1u << 24);
    };
    // The order of the next() calls decides the layout. Braces evaluate them from left to right,
    // which the arguments of a plain function call would not promise.
    for (int i = 0; i < 60; ++i) craters.push_back({next() * 980.0f - 490.0f, next() * 980.0f - 490.0f, 4.0f + next() * 10.0f});
    return craters;
}

// Layers are applied in order, each over the last: soil, craters, team bases, then the arena's
// border. Changing the order changes what covers what, such as the base tint that now lies over
// the craters.
DataColor GroundAt(float x, float z, const std::vector<Crater> &craters) {
    const float patches = Fractal2(x * 0.012f, z * 0.012f, 3, 5);
    const float grain = Fractal2(x * 0.09f, z * 0.09f, 7, 3);
    DataColor c = Mix(DataColor(0.33f, 0.38f, 0.22f), DataColor(0.47f, 0.40f, 0.28f),
                      Smoothstep(0.42f, 0.62f, patches)) * (0.82f + 0.3f * grain);
    for (const Crater &crater : craters) {
        const float d = std::hypot(x - crater.x, z - crater.z) / crater.r;
        // Distance is in radii: the floor brightens from 0.55 at the centre to 0.87 at 0.8, and
        // the outer fifth is a raised-looking rim at 1.15. Where craters overlap, their factors
        // multiply.
        if (d < 1.0f) c = c * (d > 0.8f ? 1.15f : 0.55f + 0.4f * d);
    }
    for (int team = 0; team < 2; ++team) {
        // Team 0's base spans z 350 to 450 and team 1's -450 to -350.
        const float z0 = team == 0 ? 350.0f : -450.0f, z1 = z0 + 100.0f;
        const DataColor tint(kTeamColors[team][0], kTeamColors[team][1], kTeamColors[team][2]);
        if (z >= z0 && z <= z1) c = Mix(c, tint, 0.14f);
        const bool edge = std::fabs(z - z0) < 1.5f || std::fabs(z - z1) < 1.5f;
        // Dashes are 12 long in every 20 and stop at 490, short of the border painted below.
        if (edge && std::fmod(x + 1000.0f, 20.0f) < 12.0f && std::fabs(x) < 490.0f) c = Mix(c, tint, 0.75f);
    }
    // Distance to the nearest arena edge. The outer 8 units are darkened except for a pale line
    // between 3 and 4.5, which is one or two pixels wide at 1024 pixels for 1000 units.
    const float rim = 500.0f - std::fmax(std::fabs(x), std::fabs(z));
    if (rim < 8.0f) c = rim > 3.0f && rim < 4.5f ? DataColor(0.8f, 0.78f, 0.6f) : c * 0.55f;
    return c;
}

bool WriteGround(const std::string &models) {
    DataMesh mesh;
    const DataMapper flat = [](const DataPoint &p, const DataPoint &) {
        return DataUV{(p.x + 500.0f) / 1000.0f, (p.z + 500.0f) / 1000.0f};
    };
    const float y = -1.0f;
    // AddPolygon does not turn faces round as AddSolid does, so this corner order is what makes
    // the ground face up.
    mesh.AddPolygon({{-500.0f, y, -500.0f}, {-500.0f, y, 500.0f}, {500.0f, y, 500.0f}, {500.0f, y, -500.0f}}, flat);
    const std::vector<Crater> craters = Craters();
    DataImage image(1024, 1024);
    // Undoes the flat mapper, so each pixel is painted for the spot of ground it will cover.
    image.Shade([&](float s, float t) { return GroundAt(s * 1000.0f - 500.0f, t * 1000.0f - 500.0f, craters); });
    return mesh.WriteObj(models + "ground.obj", "arena ground") && image.WriteJpeg(models + "ground.jpg", 90);
}

}  // namespace

// The folder is joined as plain text, so it must end in a slash, and its models folder must
// already exist. Writing stops at the first failure, leaving the files written so far in place.
bool WriteModels(const std::string &dataFolder) {
    const std::string models = dataFolder + "models/";
    return WriteTank(models) && WriteTurret(models) && WriteBullet(models) && WriteBarrier(models) &&
           WriteGround(models);
}
