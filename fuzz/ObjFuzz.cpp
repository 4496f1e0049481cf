// libFuzzer target of the .obj parser: any bytes parse without reading or
// writing out of bounds, every face that survives names real entries, and the
// box and every normal are finite.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/rendering/KEModel.h"

namespace {

bool Valid(int index, size_t count) { return index >= 1 && size_t(index) <= count; }

bool Finite(const KEVector3 &v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    KEModel model;
    model.ParseObj(reinterpret_cast<const char *>(data), size, 1.0f);
    if (model.normals.size() != model.positions.size()) __builtin_trap();
    if (!Finite(model.boundsMin) || !Finite(model.boundsMax)) __builtin_trap();
    for (const KEVector3 &normal : model.normals)
        if (!Finite(normal)) __builtin_trap();
    for (const KEModel::Face &face : model.faces) {
        for (int i = 0; i < 3; ++i) {
            if (!Valid(face.vertices[i], model.positions.size())) __builtin_trap();
            if (face.texCoords[i] != -1 && !Valid(face.texCoords[i], model.texCoords.size())) __builtin_trap();
        }
    }
    return 0;
}
