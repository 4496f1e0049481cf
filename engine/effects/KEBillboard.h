#ifndef KE_BILLBOARD_H
#define KE_BILLBOARD_H

#include "engine/maths/KEMatrix.h"
#include "engine/maths/KEVector3.h"

// Corners of camera-facing quads, from the world camera's stored modelview:
// its right axis is the first row of the rotation, its up axis the second.
// Without a camera (no battle) every corner is the centre itself.
//
// A KEBillboard keeps what every quad of a view needs, worked out once: the
// two axes and the eye direction that trails turn their ribbons across.
// Refresh reads the camera again and starts afresh only when its modelview
// has changed, so a frame's quads share one inverse of the view.
class KEBillboard {
public:
    KEVector3 right;                     // (m[0], m[4], m[8]): not normalised
    KEVector3 up;                        // (m[1], m[5], m[9])

    // The view of the world camera now, or null without a camera.
    KEBillboard *Refresh();
    // The unit direction from the world origin to the point one unit behind
    // the eye; false when that point is the origin itself. Worked out once a view.
    bool EyeDirection(KEVector3 &out);
    // The point a units along the right axis and b along the up axis.
    KEVector3 Corner(const KEVector3 &centre, float a, float b) const {
        return centre + right * a + up * b;
    }
    // The same after the in-plane offset (a, b) has been turned by rotation.
    KEVector3 RotatedCorner(const KEVector3 &centre, const KEMatrix &rotation, float a, float b) const;
    // The corners (-s, -s), (s, -s), (s, s), (-s, s) of a square turned by
    // rotation, in drawing order: RotatedCorner four times, written out here
    // (the offset has no z, so the turn reads the matrix's first two columns
    // and its translation). Through RotatedCorner and the point transform out
    // of line, the effects' quad build (EffectsBench BM_BuildBatches) takes
    // 45 to 52 per cent longer, interleaved on one core.
    void TurnedSquare(const KEVector3 &centre, const KEMatrix &rotation, float s, KEVector3 corners[4]) const {
        const float *e = rotation.m;
        const float a[4] = {-s, s, s, -s};
        const float b[4] = {-s, -s, s, s};
        for (int i = 0; i < 4; ++i)
            corners[i] = Corner(centre, e[0] * a[i] + e[4] * b[i] + e[12], e[1] * a[i] + e[5] * b[i] + e[13]);
    }

private:
    float modelview[16];                 // what the axes were read from
    bool known = false;
    int eyeState = 0;                    // 0 not worked out yet, 1 known, -1 none
    KEVector3 eye;
};

// The point a units along the camera's right axis and b along its up axis.
KEVector3 BillboardCorner(const KEVector3 &centre, float a, float b);

// The same after the in-plane offset (a, b) has been turned by rotation.
KEVector3 RotatedBillboardCorner(const KEVector3 &centre, KEMatrix rotation, float a, float b);

// The modelview of the world camera's last Apply, or null without a camera.
const float *BillboardView();

#endif
