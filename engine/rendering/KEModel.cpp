#include "engine/rendering/KEModel.h"

#include <GL/glew.h>

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/KELog.h"
#include "engine/maths/KEMath.h"
#include "engine/maths/KEQuaternion.h"
#include "engine/rendering/KETexture.h"
#include "engine/resources/KEResourceManager.h"
#include "engine/resources/KETextureCache.h"

namespace {

// Matches one line against a scanf-like form of literals, blanks (any run of
// white space, also none), %f and %d, the way sscanf does: numbers skip
// leading white space, literals must match where they stand. Numbers that are
// not finite read as 0; whole numbers beyond an int are clamped. True only
// when every conversion succeeded.
class LineScanner {
public:
    explicit LineScanner(const char *line) : at(line) {}

    bool Match(const char *form, float *floats, int *ints) {
        for (; *form; ++form) {
            if (*form == ' ') {
                SkipBlanks();
            } else if (form[0] == '%' && form[1] == 'f') {
                if (!ReadFloat(*floats++)) return false;
                ++form;
            } else if (form[0] == '%' && form[1] == 'd') {
                if (!ReadInt(*ints++)) return false;
                ++form;
            } else if (*at == *form) {
                ++at;
            } else {
                return false;
            }
        }
        return true;
    }

private:
    const char *at;

    void SkipBlanks() {
        while (std::isspace(static_cast<unsigned char>(*at))) ++at;
    }

    bool ReadFloat(float &out) {
        SkipBlanks();
        char *end = nullptr;
        const float value = std::strtof(at, &end);
        if (end == at) return false;
        at = end;
        out = std::isfinite(value) ? value : 0.0f;
        return true;
    }

    bool ReadInt(int &out) {
        SkipBlanks();
        char *end = nullptr;
        const long value = std::strtol(at, &end, 10);
        if (end == at) return false;
        at = end;
        out = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : int(value);
        return true;
    }
};

bool InRange(int index, size_t count) { return index >= 1 && size_t(index) <= count; }

// The unit normal of a face, or false when it has none worth keeping: a face
// of no area (corners on a line or named twice) normalises a zero cross
// product into NaN, and corners so far apart that the cross product overflows
// give NaN or a vector that lost its length.
bool UsableFaceNormal(const KEVector3 &a, const KEVector3 &b, const KEVector3 &c, KEVector3 &out) {
    const KEVector3 n = TriangleNormal(a, b, c);
    if (!std::isfinite(n.x) || !std::isfinite(n.y) || !std::isfinite(n.z)) return false;
    if (double(n.x) * n.x + double(n.y) * n.y + double(n.z) * n.z < 0.5) return false;
    out = n;
    return true;
}

// Sends one corner of the list: normal, both texture units' coordinates, position.
void SendCorner(const KEModel &model, const KEModel::Face &face, int corner) {
    const int vertex = face.vertices[corner] - 1;
    glNormal3f(model.normals[vertex].x, model.normals[vertex].y, model.normals[vertex].z);
    if (face.texCoords[corner] != -1) {
        const KEModel::TexCoord &t = model.texCoords[face.texCoords[corner] - 1];
        if (glMultiTexCoord2f) {
            glMultiTexCoord2f(GL_TEXTURE0, t.u, t.v);
            glMultiTexCoord2f(GL_TEXTURE1, 8.0f * t.u, 8.0f * t.v);
        } else {
            glTexCoord2f(t.u, t.v);
        }
    }
    glVertex3fv(&model.positions[vertex].x);
}

}  // namespace

KEModel::KEModel() : displayList(0), scale(0.0f), texture(nullptr), glReady(false) {}

KEModel::~KEModel() {
    if (displayList != 0) glDeleteLists(displayList, 1);
}

int KEModel::LoadObj(const std::string &name, float modelScale) {
    scale = modelScale;
    const std::string objFile = name + ".obj";
    std::FILE *file = std::fopen(objFile.c_str(), "rb");
    if (!file) {
        KELog("error: .obj file not found: %s\n", objFile.c_str());
        return 0;
    }
    std::string text;
    char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof(chunk), file)) > 0) text.append(chunk, got);
    std::fclose(file);

    ParseObj(text.data(), text.size(), modelScale);
    textureFile = name + ".jpg";
    if (KEHasGLContext()) PrepareGL();
    KELog("Loaded model: %s\n", objFile.c_str());
    return 1;
}

void KEModel::ParseObj(const char *data, size_t size, float modelScale) {
    scale = modelScale;
    std::string line;
    for (size_t start = 0; start < size;) {
        size_t end = start;
        while (end < size && data[end] != '\n') ++end;
        line.assign(data + start, end - start);  // a line of any length, whole
        ParseLine(line.c_str(), modelScale);
        start = end + 1;
    }
    // Faces may name entries that come later in the file: check them at the end.
    std::vector<Face> read;
    read.swap(faces);
    for (const Face &face : read) AddFace(face);
    ComputeNormals();
}

void KEModel::ParseLine(const char *line, float modelScale) {
    float f[3] = {0, 0, 0};
    int d[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (LineScanner(line).Match("v %f %f %f", f, d)) {
        static const KEQuaternion halfTurn =
            KEQuaternion::FromAxisAngle(3.1415927f, KEVector3(0.0f, 1.0f, 0.0f));
        const float s = modelScale * 0.01f;
        AddPosition(KEQuaternion::Rotate(KEVector3(f[0] * s, f[1] * s, f[2] * s), halfTurn));
    } else if (LineScanner(line).Match("vt %f %f %f", f, d)) {
        texCoords.push_back(TexCoord{f[0], 1.0f - f[1], f[2]});
    } else if (LineScanner(line).Match("vt %f %f", f, d)) {
        texCoords.push_back(TexCoord{-f[0], 1.0f - f[1], 0.0f});
    } else if (LineScanner(line).Match("f %d/%d/%d %d/%d/%d %d/%d/%d", f, d)) {
        faces.push_back(Face{{d[0], d[3], d[6]}, {d[1], d[4], d[7]}});
    } else if (LineScanner(line).Match("f %d//%d %d//%d %d//%d", f, d)) {
        faces.push_back(Face{{d[0], d[2], d[4]}, {-1, -1, -1}});
    } else if (LineScanner(line).Match("f %d/%d %d/%d %d/%d", f, d)) {
        faces.push_back(Face{{d[0], d[2], d[4]}, {d[1], d[3], d[5]}});
    } else if (LineScanner(line).Match("f %d %d %d", f, d)) {
        faces.push_back(Face{{d[0], d[1], d[2]}, {-1, -1, -1}});
    }
}

void KEModel::AddPosition(const KEVector3 &p) {
    positions.push_back(p);
    boundsMin = KEVector3(std::fmin(boundsMin.x, p.x), std::fmin(boundsMin.y, p.y),
                          std::fmin(boundsMin.z, p.z));
    boundsMax = KEVector3(std::fmax(boundsMax.x, p.x), std::fmax(boundsMax.y, p.y),
                          std::fmax(boundsMax.z, p.z));
}

void KEModel::AddFace(const Face &face) {
    for (int index : face.vertices)
        if (!InRange(index, positions.size())) return;  // a face that names no vertex
    Face kept = face;
    for (int index : face.texCoords) {
        if (index != -1 && !InRange(index, texCoords.size())) {
            kept.texCoords[0] = kept.texCoords[1] = kept.texCoords[2] = -1;
            break;
        }
    }
    faces.push_back(kept);
}

void KEModel::ComputeNormals() {
    // A corner keeps the normal of the last face in file order that has one;
    // a corner that no such face touches keeps (0, 0, 0).
    normals.assign(positions.size(), KEVector3());
    for (const Face &face : faces) {
        KEVector3 normal;
        if (!UsableFaceNormal(positions[face.vertices[0] - 1], positions[face.vertices[1] - 1],
                              positions[face.vertices[2] - 1], normal))
            continue;
        for (int index : face.vertices) normals[index - 1] = normal;
    }
}

void KEModel::PrepareGL() {
    glReady = true;
    displayList = glGenLists(1);
    glNewList(displayList, GL_COMPILE);
    if (!faces.empty()) {
        glBegin(GL_TRIANGLES);
        for (const Face &face : faces)
            for (int corner = 0; corner < 3; ++corner) SendCorner(*this, face, corner);
        glEnd();
    }
    glEndList();
    KEResourceManager::Instance()->textureCache->Get(&texture, textureFile, 0);
}

KETexture *KEModel::DrawingTexture() {
    // A model whose file was never read draws nothing, untextured.
    if (!glReady && !textureFile.empty() && KEHasGLContext()) PrepareGL();
    return glReady ? texture : nullptr;
}

void KEModel::CallList() const {
    if (glReady) glCallList(displayList);
}

void KEModel::Draw() {
    BindTexture(DrawingTexture(), 0);
    CallList();
}
