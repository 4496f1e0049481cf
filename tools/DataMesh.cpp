/*
 * Collects polygons as triangles with texture coordinates and prints them as Wavefront OBJ text.
 * Boxes become extrusions, extrusions become solids, and a solid turns its faces outward before
 * handing them to AddPolygon, which is where the mesh arrays grow. Positions and texture
 * coordinates are appended in pairs, so one index serves both.
 */
#include "tools/DataMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

DataPoint Cross(const DataPoint &a, const DataPoint &b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Dot(const DataPoint &a, const DataPoint &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

DataPoint Centre(const std::vector<DataPoint> &points) {
    DataPoint sum{0, 0, 0};
    for (const DataPoint &p : points) sum = sum + p;
    return sum * (1.0f / float(points.size()));
}

// Newell's normal of a polygon, unit length.
DataPoint Normal(const std::vector<DataPoint> &poly) {
    // The cross products of successive corners add up to twice the area along the normal. A
    // polygon without area gives the zero vector, not a division by zero.
    DataPoint n{0, 0, 0};
    for (size_t i = 0; i < poly.size(); ++i) {
        const DataPoint &a = poly[i], &b = poly[(i + 1) % poly.size()];
        n = n + Cross(a, b);
    }
    const float length = std::sqrt(Dot(n, n));
    return length > 0 ? n * (1.0f / length) : n;
}

DataPoint Lift(float a, float b, int axis, float along) {
    if (axis == 0) return {along, a, b};
    if (axis == 1) return {a, along, b};
    return {a, b, along};
}

}  // namespace

void DataMesh::AddPolygon(const std::vector<DataPoint> &poly, const DataMapper &mapper) {
    const DataPoint normal = Normal(poly);
    const int first = int(positions.size());
    for (const DataPoint &p : poly) {
        positions.push_back(p);
        uvs.push_back(mapper(p, normal));
    }
    // Fans out from the first corner, so the polygon must be convex: four corners give triangles 0
    // 1 2 and 0 2 3.
    for (size_t i = 1; i + 1 < poly.size(); ++i) {
        corners.push_back(first);
        corners.push_back(first + int(i));
        corners.push_back(first + int(i) + 1);
    }
}

void DataMesh::AddSolid(const std::vector<std::vector<DataPoint>> &faces, const DataMapper &mapper) {
    std::vector<DataPoint> all;
    for (const auto &face : faces) all.insert(all.end(), face.begin(), face.end());
    const DataPoint centre = Centre(all);
    for (auto face : faces) {
        // In a convex solid an outward normal points away from any inner point, so a negative
        // product means reversed winding. Callers may thus list a face's corners in either
        // direction, and the mapper still gets the outward normal.
        if (Dot(Normal(face), Centre(face) - centre) < 0) std::reverse(face.begin(), face.end());
        AddPolygon(face, mapper);
    }
}

void DataMesh::AddExtrusion(const std::vector<std::pair<float, float>> &outline, int axis, float lo,
                            float hi, const DataMapper &mapper) {
    std::vector<std::vector<DataPoint>> faces(2);
    for (const auto &p : outline) {
        faces[0].push_back(Lift(p.first, p.second, axis, lo));
        faces[1].push_back(Lift(p.first, p.second, axis, hi));
    }
    for (size_t i = 0; i < outline.size(); ++i) {
        const size_t j = (i + 1) % outline.size();
        // One quad for each outline edge, joining the two caps; an octagon gives ten faces in all.
        faces.push_back({faces[0][i], faces[0][j], faces[1][j], faces[1][i]});
    }
    AddSolid(faces, mapper);
}

void DataMesh::AddBox(const DataPoint &lo, const DataPoint &hi, const DataMapper &mapper) {
    AddExtrusion({{lo.y, lo.z}, {hi.y, lo.z}, {hi.y, hi.z}, {lo.y, hi.z}}, 0, lo.x, hi.x, mapper);
}

bool DataMesh::WriteObj(const std::string &path, const std::string &title) const {
    std::FILE *file = std::fopen(path.c_str(), "w");
    if (!file) return false;
    std::fprintf(file, "# %s, made by the Brassvale data generator\n", title.c_str());
    std::fprintf(file, "# units: 1/100 of the world's, turned half about y\n");
    // Negating both x and z is a rotation, not a mirror, so the triangles keep their winding.
    for (const DataPoint &p : positions)
        std::fprintf(file, "v %.2f %.2f %.2f\n", -p.x * 100.0f, p.y * 100.0f, -p.z * 100.0f);
    // Image t runs downward while OBJ's second coordinate runs upward, hence the flip.
    for (const DataUV &uv : uvs) std::fprintf(file, "vt %.5f %.5f 0\n", uv.s, 1.0f - uv.t);
    for (size_t i = 0; i + 2 < corners.size(); i += 3) {
        // OBJ counts vertices from 1.
        const int a = corners[i] + 1, b = corners[i + 1] + 1, c = corners[i + 2] + 1;
        std::fprintf(file, "f %d/%d %d/%d %d/%d\n", a, a, b, b, c, c);
    }
    return std::fclose(file) == 0;
}
