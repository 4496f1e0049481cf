#ifndef KE_GL_TEST_WINDOW_H
#define KE_GL_TEST_WINDOW_H

// An OpenGL window for tests that draw, on the display script/test provides,
// and a read-back of what was drawn.
#include <GL/gl.h>
#include <SDL/SDL.h>

#include <cstdlib>
#include <vector>

#include "engine/resources/KEPreferences.h"

namespace ketest {

// SDL's video, retried: an X server busy with many test programs starting at
// once now and then refuses a connection ("Couldn't open X11 display").
inline bool InitVideo() {
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (SDL_Init(SDL_INIT_VIDEO) == 0) return true;
        SDL_Delay(100);
    }
    return false;
}

// Opens (once per process) a window of this size with the 1024 x 768 canvas
// settings the game uses; false when there is no display.
inline bool OpenGLWindow(int width, int height) {
    if (SDL_GetVideoSurface()) return true;
    if (!std::getenv("DISPLAY") || !InitVideo()) return false;
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (!SDL_SetVideoMode(width, height, 0, SDL_OPENGL)) return false;
    gPreferences.screenWidth = width;
    gPreferences.screenHeight = height;
    gPreferences.canvasWidth = 1024.0f;
    gPreferences.canvasHeight = 768.0f;
    glViewport(0, 0, width, height);
    return true;
}

inline void ClearWindow() {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

// The box of the pixels whose red exceeds threshold, in window pixels with y
// up (GL's convention); empty when none does.
struct InkBox {
    bool empty = true;
    int left = 0, right = 0, bottom = 0, top = 0;
    float CentreX() const { return 0.5f * float(left + right + 1); }
};

inline InkBox ReadInk(int x, int y, int width, int height, int threshold = 100) {
    std::vector<unsigned char> pixels(std::size_t(width) * std::size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    InkBox box;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            if (pixels[(std::size_t(row) * width + column) * 4] <= threshold) continue;
            const int px = x + column, py = y + row;
            if (box.empty) {
                box = InkBox{false, px, px, py, py};
                continue;
            }
            box.left = px < box.left ? px : box.left;
            box.right = px > box.right ? px : box.right;
            box.bottom = py < box.bottom ? py : box.bottom;
            box.top = py > box.top ? py : box.top;
        }
    }
    return box;
}

inline InkBox ReadInk() {
    return ReadInk(0, 0, gPreferences.screenWidth, gPreferences.screenHeight);
}

}  // namespace ketest

#endif
