/*
 * Reads the scene camera's modelview and derives from it the axes and the eye direction for
 * camera-facing quads. A KEBillboard needs a successful Refresh before its other methods, since
 * that fills the axes and the matrix EyeDirection inverts.
 */
#include "engine/effects/KEBillboard.h"

#include <cmath>
#include <cstring>

#include "engine/core/KEEngine.h"
#include "engine/core/KEScene.h"
#include "engine/rendering/KECamera.h"

namespace {

const float kMinimumLength = 1e-6f;   // a shorter eye point gives no direction

}  // namespace

const float *BillboardView() {
    const KEScene *scene = KEEngine::Instance()->scene;
    const KECamera *camera = scene ? scene->SceneCamera() : nullptr;
    return camera ? camera->modelview : nullptr;
}

KEBillboard *KEBillboard::Refresh() {
    const float *m = BillboardView();
    if (!m) return nullptr;
    if (known && std::memcmp(m, modelview, sizeof modelview) == 0) return this;
    std::memcpy(modelview, m, sizeof modelview);
    known = true;
    // The cached eye direction belongs to the old view; it is dropped here and the inverse is put
    // off until someone asks for it.
    eyeState = 0;
    right = KEVector3(m[0], m[4], m[8]);
    up = KEVector3(m[1], m[5], m[9]);
    return this;
}

bool KEBillboard::EyeDirection(KEVector3 &out) {
    if (eyeState == 0) {
        // The inverse takes view space back to world space, and z = 1 lies behind the eye because
        // OpenGL looks down negative z.
        const KEVector3 behind =
            KEMatrix(modelview).Inverse().TransformPoint(KEVector3(0.0f, 0.0f, 1.0f));
        eyeState = std::sqrt(behind.Dot(behind)) > kMinimumLength ? 1 : -1;
        if (eyeState == 1) eye = behind.Normalize();
    }
    out = eye;
    return eyeState == 1;
}

KEVector3 KEBillboard::RotatedCorner(const KEVector3 &centre, const KEMatrix &rotation, float a,
                                     float b) const {
    const KEVector3 turned = KEVector3::Transform(KEVector3(a, b, 0.0f), rotation);
    return Corner(centre, turned.x, turned.y);
}

KEVector3 BillboardCorner(const KEVector3 &centre, float a, float b) {
    // A temporary view keeps nothing between calls, so each call reads the camera afresh.
    KEBillboard view;
    return view.Refresh() ? view.Corner(centre, a, b) : centre;
}

KEVector3 RotatedBillboardCorner(const KEVector3 &centre, KEMatrix rotation, float a, float b) {
    KEBillboard view;
    return view.Refresh() ? view.RotatedCorner(centre, rotation, a, b) : centre;
}
