/*
 * Clears to the current clear colour and shows the frame immediately.
 */
#include "engine/rendering/KEBlankScreen.h"

#include <GL/gl.h>
#include <SDL/SDL.h>

void KEBlankScreen::Render() {
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapBuffers();
}
