/*
 * Sets the fixed-function GL matrices for the 3D view and for 2D drawing over it. KESetPerspective
 * overwrites both matrices, while KEBeginOverlay saves them on GL's stacks for KEEndOverlay to
 * restore, so the 3D projection survives a 2D pass.
 */
#include "engine/rendering/KEOverlay.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "engine/resources/KEPreferences.h"

bool KEOverlayBounds(int mode, int windowWidth, int windowHeight, float canvasWidth,
                     float canvasHeight, KEOverlayBox *box) {
    const float w = float(windowWidth), h = float(windowHeight);
    if (mode == KE_OVERLAY_WINDOW) {
        *box = KEOverlayBox{0.0f, w, 0.0f, h};
        return true;
    }
    if (mode != KE_OVERLAY_CANVAS) return false;
    // With an 800 x 600 canvas in a 1600 x 900 window, scaledWidth is 1600 * (600 / 900) = 1066.7
    // and left is -133.3, so x runs from -133.3 to 933.3 and the canvas sits in the middle.
    if (w / h > canvasWidth / canvasHeight) {  // wider than the canvas: margins left and right
        const float scaledWidth = w * (canvasHeight / h);
        const float left = (scaledWidth - canvasWidth) * -0.5f;
        *box = KEOverlayBox{left, scaledWidth + left, 0.0f, canvasHeight};
    } else {                                   // margins below and above
        const float scaledHeight = h * (canvasWidth / w);
        const float bottom = (scaledHeight - canvasHeight) * -0.5f;
        *box = KEOverlayBox{0.0f, canvasWidth, bottom, scaledHeight + bottom};
    }
    return true;
}

void KESetPerspective(int width, int height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(85.0, double(float(width) / float(height)), 1.0, 3000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void KEBeginOverlay(int mode) {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    KEOverlayBox box;
    // An unknown mode leaves the projection at identity, but both pushes still happen, so
    // KEEndOverlay stays balanced.
    if (KEOverlayBounds(mode, gPreferences.screenWidth, gPreferences.screenHeight,
                        gPreferences.canvasWidth, gPreferences.canvasHeight, &box))
        glOrtho(box.left, box.right, box.bottom, box.top, -100.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

void KEEndOverlay() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}
