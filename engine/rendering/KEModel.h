#ifndef KE_MODEL_H
#define KE_MODEL_H

#include <cstddef>
#include <string>
#include <vector>

#include "engine/maths/KEVector3.h"

class KETexture;

// A triangle mesh from a Wavefront .obj file: positions scaled by scale/100 and
// turned half about the vertical ((x, y, z) -> (-x, y, -z)), one normal per
// position, a display list and the texture of the same base name + ".jpg".
// Owned by the model cache; never changes after loading.
class KEModel {
public:
    struct TexCoord { float u, v, w; };
    struct Face {
        int vertices[3];   // counted from 1 into positions
        int texCoords[3];  // counted from 1 into texCoords, or -1 for none
    };

    KEVector3 boundsMin;               // box of the positions and the origin
    KEVector3 boundsMax;
    unsigned int displayList;          // GL list name; 0 until built
    std::vector<KEVector3> positions;  // model space, world units
    std::vector<TexCoord> texCoords;   // as stored: (u, 1 - v, w), or (-u, 1 - v, 0)
    std::vector<Face> faces;           // every index is valid (bad faces are dropped)
    std::vector<KEVector3> normals;    // one per position; (0, 0, 0) when unused
    float scale;                       // the scale the model was loaded with
    KETexture *texture;                // owned by the texture cache; null for none

    KEModel();
    ~KEModel();  // deletes the display list; leaves the texture to the cache

    // Reads name + ".obj" and the texture name + ".jpg". 1 when the mesh file
    // was read; 0 (and "error: .obj file not found: %s\n") when it cannot be
    // opened, leaving the model empty. The GL part waits for a GL context.
    int LoadObj(const std::string &name, float scale);
    // Parses .obj text from memory into positions, texCoords, faces, the box
    // and the normals. Any bytes are safe.
    void ParseObj(const char *data, size_t size, float scale);
    // Binds the texture on unit 0 and calls the display list (built on first
    // use when the model was loaded without a GL context).
    void Draw();
    // The texture Draw binds, null for none: builds the display list and
    // fetches the texture first when a GL context has come since loading.
    KETexture *DrawingTexture();
    // Calls the display list alone, in the texture state the caller has set;
    // nothing before DrawingTexture or Draw has built it.
    void CallList() const;

private:
    std::string textureFile;  // the .jpg fetched with the display list
    bool glReady;             // display list built and texture fetched

    void ParseLine(const char *line, float scale);
    void AddPosition(const KEVector3 &p);
    void AddFace(const Face &face);
    void ComputeNormals();
    void PrepareGL();
};

#endif
