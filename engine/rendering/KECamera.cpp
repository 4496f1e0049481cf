/*
 * Aims the view straight down from the eye, then copies the resulting GL matrices and viewport and
 * moves the sound listener along. A changed eye takes effect, in view and copies alike, at the
 * next Apply.
 */
#include "engine/rendering/KECamera.h"

#include <AL/al.h>
#include <GL/gl.h>
#include <GL/glu.h>

KECamera::KECamera()
    : eye(0.0f, 600.0f, 0.0f), target(0.0f, 0.0f, 0.0f), up(0.0f, 0.0f, -1.0f), modelview(),
      projection(), modelviewDouble(), projectionDouble(), viewport() {}

void KECamera::Apply() {
    // Recomputed from the eye each time; up must not be vertical, or gluLookAt has no defined
    // screen top.
    target = KEVector3(eye.x, eye.y - 1.0f, eye.z);
    gluLookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z, up.x, up.y, up.z);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    for (int i = 0; i < 16; ++i) {
        modelviewDouble[i] = modelview[i];
        projectionDouble[i] = projection[i];
    }
    // The listener faces where the camera looks (down), with the screen's top as up.
    const ALfloat orientation[6] = {0.0f, -1.0f, 0.0f, up.x, up.y, up.z};
    alListenerfv(AL_ORIENTATION, orientation);
    alListener3f(AL_POSITION, eye.x, eye.y, eye.z);
}
