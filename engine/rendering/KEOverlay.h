#ifndef KE_OVERLAY_H
#define KE_OVERLAY_H

// The two 2D projections of KEBeginOverlay.
enum KEOverlayMode {
    KE_OVERLAY_WINDOW = 0,  // one unit per window pixel, origin bottom left, y up
    KE_OVERLAY_CANVAS = 1   // the virtual canvas (settings' canvas size), letterboxed and centred
};

// The orthographic box of an overlay: what glOrtho receives (depth -100 to 100).
struct KEOverlayBox {
    float left, right, bottom, top;
};

// The box for a mode, window size and canvas size; false for an unknown mode.
bool KEOverlayBounds(int mode, int windowWidth, int windowHeight, float canvasWidth,
                     float canvasHeight, KEOverlayBox *box);

// Viewport and the 85-degree perspective (near 1, far 3000); modelview left current, identity.
void KESetPerspective(int width, int height);
// Pushes projection and modelview and sets the mode's 2D projection from the
// settings; modelview left current, identity. Pair each call with KEEndOverlay.
void KEBeginOverlay(int mode);
// Pops both matrices pushed by KEBeginOverlay; modelview left current.
void KEEndOverlay();

#endif
