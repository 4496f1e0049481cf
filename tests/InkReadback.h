#ifndef KE_TESTS_INK_READBACK_H
#define KE_TESTS_INK_READBACK_H

// Text tests: one window for the whole process (fonts keep their textures in
// its context) with the game's 1024 x 768 canvas settings, and a read-back of
// where something bright was drawn.
#include <GL/gl.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/KEPreferences.h"
#include "tests/lib/GLTestWindow.h"

namespace ketest {

// Opens the process's window on first use; false when there is none to be had.
inline bool OpenCanvasWindow(int width, int height) {
    static GLTestWindow *window = new GLTestWindow(width, height);  // kept to the end of the run
    if (!window->Open()) {
        std::fprintf(stderr, "no test window: %s\n", SDL_GetError());
        return false;
    }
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

// The box of the pixels whose red exceeds a threshold, in window pixels with
// y up (GL's convention); empty when none does.
struct InkBox {
    bool empty = true;
    int left = 0, right = 0, bottom = 0, top = 0;
    float CentreX() const { return 0.5f * float(left + right + 1); }
    void Add(int x, int y) {
        if (empty) {
            *this = InkBox{false, x, x, y, y};
            return;
        }
        left = x < left ? x : left;
        right = x > right ? x : right;
        bottom = y < bottom ? y : bottom;
        top = y > top ? y : top;
    }
};

inline InkBox ReadInk(int x, int y, int width, int height, int threshold = 100) {
    std::vector<unsigned char> pixels(std::size_t(width) * std::size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    InkBox box;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            if (pixels[(std::size_t(row) * width + column) * 4] > threshold) box.Add(x + column, y + row);
    return box;
}

inline InkBox ReadInk() { return ReadInk(0, 0, gPreferences.screenWidth, gPreferences.screenHeight); }

}  // namespace ketest

#endif
