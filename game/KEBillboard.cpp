/*
 * Turns offsets in the camera's plane into world points, reading the axes from the world camera's
 * matrix on each call.
 */
#include "game/KEBillboard.h"

#include "engine/KECamera.h"
#include "game/KEWorld.h"

const float *BillboardView() {
    const KECamera *camera = KEWorld::Instance()->camera;
    return camera ? camera->modelview : nullptr;
}

KEVector3 BillboardCorner(const KEVector3 &centre, float a, float b) {
    const float *m = BillboardView();
    if (!m) return centre;
    // The matrix is stored by columns, so a row of its rotation is every fourth element.
    const KEVector3 right(m[0], m[4], m[8]);
    const KEVector3 up(m[1], m[5], m[9]);
    return centre + right * a + up * b;
}

KEVector3 RotatedBillboardCorner(const KEVector3 &centre, KEMatrix rotation, float a, float b) {
    const KEVector3 turned = KEVector3::Transform(KEVector3(a, b, 0.0f), rotation);
    return BillboardCorner(centre, turned.x, turned.y);
}
