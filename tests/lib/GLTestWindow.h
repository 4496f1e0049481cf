#ifndef KE_TESTS_GL_TEST_WINDOW_H
#define KE_TESTS_GL_TEST_WINDOW_H

#include <SDL/SDL.h>

// An SDL OpenGL window on the test display (script/test provides one) for the
// object's lifetime. Check Open() before drawing.
class GLTestWindow {
public:
    explicit GLTestWindow(int width = 800, int height = 600) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        surface = SDL_SetVideoMode(width, height, 32, SDL_OPENGL);
    }
    ~GLTestWindow() { SDL_Quit(); }
    GLTestWindow(const GLTestWindow &) = delete;
    GLTestWindow &operator=(const GLTestWindow &) = delete;

    bool Open() const { return surface != nullptr; }

private:
    SDL_Surface *surface = nullptr;
};

#endif
