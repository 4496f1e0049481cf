#ifndef KE_BILLBOARD_H
#define KE_BILLBOARD_H

#include "engine/KEMatrix.h"
#include "engine/KEVector3.h"

// Corners of camera-facing quads, from the world camera's stored modelview:
// its right axis is the first row of the rotation, its up axis the second.
// Without a camera (no battle) every corner is the centre itself.

// The point a units along the camera's right axis and b along its up axis.
KEVector3 BillboardCorner(const KEVector3 &centre, float a, float b);

// The same after the in-plane offset (a, b) has been turned by rotation.
KEVector3 RotatedBillboardCorner(const KEVector3 &centre, KEMatrix rotation, float a, float b);

// The modelview of the world camera's last Apply, or null without a camera.
const float *BillboardView();

#endif
