#include "game/KEWorld.h"

#include <GL/gl.h>
#include <SDL/SDL.h>

KEWorld::KEWorld() : physicsWorld(nullptr), camera(nullptr), showFPS(0), running(0) {}

KEWorld *KEWorld::Instance() {
    static KEWorld *world = new KEWorld();
    return world;
}

void KEWorld::Init() { showFPS = 1; }
void KEWorld::Clear() {}
void KEWorld::NewGame(int, int) { running = 1; }
void KEWorld::HandleInput() {}
void KEWorld::Update() {}

void KEWorld::Render() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapBuffers();
}
