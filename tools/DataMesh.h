#ifndef DATA_MESH_H
#define DATA_MESH_H

#include <functional>
#include <string>
#include <vector>

// A point or direction of the generator, in world units of the game.
struct DataPoint {
    float x, y, z;
    DataPoint operator+(const DataPoint &o) const { return {x + o.x, y + o.y, z + o.z}; }
    DataPoint operator-(const DataPoint &o) const { return {x - o.x, y - o.y, z - o.z}; }
    DataPoint operator*(float s) const { return {x * s, y * s, z * s}; }
};

// Texture coordinates in image terms: s rightward, t downward, both 0..1.
struct DataUV {
    float s, t;
};

// Chooses a corner's texture coordinates from its position and its face's normal.
typedef std::function<DataUV(const DataPoint &position, const DataPoint &normal)> DataMapper;

// A triangle mesh built in world units and written as a .obj file in the
// game's model units: a hundredth of the world's and turned half about the
// vertical (the loader turns it back), with "vt u v 0" coordinates.
class DataMesh {
public:
    // Adds a convex solid: every polygon faces away from its centre.
    void AddSolid(const std::vector<std::vector<DataPoint>> &faces, const DataMapper &mapper);
    // The solid made by sweeping a convex outline (in the two axes other than
    // axis 0 = x, 1 = y, 2 = z, in order y-z, x-z or x-y) from lo to hi along the axis.
    void AddExtrusion(const std::vector<std::pair<float, float>> &outline, int axis, float lo,
                      float hi, const DataMapper &mapper);
    // A box between two corners.
    void AddBox(const DataPoint &lo, const DataPoint &hi, const DataMapper &mapper);
    // One polygon as given (counter-clockwise seen from where it faces).
    void AddPolygon(const std::vector<DataPoint> &corners, const DataMapper &mapper);

    bool WriteObj(const std::string &path, const std::string &title) const;

private:
    std::vector<DataPoint> positions;
    std::vector<DataUV> uvs;
    std::vector<int> corners;  // three per triangle, counted from 0
};

#endif
