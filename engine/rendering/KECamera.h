#ifndef KE_CAMERA_H
#define KE_CAMERA_H

#include "engine/maths/KEVector3.h"

// The battle's top-down camera: looks straight down from eye, -z at the top of
// the screen and +x to the right. Apply sets the view, keeps copies of the
// matrices and viewport (for billboards and picking) and places the listener.
class KECamera {
public:
    KEVector3 eye;              // viewpoint; (0, 600, 0) at construction; pans move x and z
    KEVector3 target;           // one unit below the eye, set by Apply
    KEVector3 up;               // (0, 0, -1)
    float modelview[16];        // read back by the last Apply, OpenGL column order
    float projection[16];
    double modelviewDouble[16]; // the same in doubles, for gluUnProject
    double projectionDouble[16];
    int viewport[4];            // x, y, width, height

    KECamera();
    ~KECamera() {}

    // Sets the view on the current modelview matrix (identity, projection in
    // place), reads the matrices back and moves the OpenAL listener to the eye.
    void Apply();
    // Lowers the eye by distance (negative raises it); no limit.
    void Zoom(float distance) { eye.y -= distance; }
};

#endif
