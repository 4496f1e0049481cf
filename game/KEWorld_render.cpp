// The renderer set-up and one frame: the battle, the effects, the cursor, the
// HUD and the console.
#include "game/KEWorld.h"

#include <GL/glew.h>
#include <SDL/SDL.h>

#include "engine/console/KEConsole.h"
#include "engine/core/KEEngine.h"
#include "engine/core/KELog.h"
#include "engine/effects/KEEffectsManager.h"
#include "engine/input/KEInput.h"
#include "engine/rendering/KECamera.h"
#include "engine/rendering/KEHud.h"
#include "engine/rendering/KEOverlay.h"
#include "engine/rendering/KETexture.h"
#include "engine/resources/KEPreferences.h"
#include "engine/resources/KEResourceManager.h"
#include "game/KEGround.h"
#include "game/KEObject.h"
#include "game/KETank.h"

namespace {

const float kCursorHalf = 40.0f;  // the cursor is 80 by 80 window pixels

}  // namespace

// An automatic request, -1, takes the shader path only with all three extensions; if one is
// missing it gives the fixed path. An explicit request is checked against the two program
// extensions alone: with both present it comes back unchanged, whether or not framebuffer objects
// exist.
int KEResolveRenderingPath(int requested, bool vertexProgram, bool fragmentProgram,
                           bool framebufferObject) {
    if (requested == KE_PATH_AUTOMATIC)
        return vertexProgram && fragmentProgram && framebufferObject ? KE_PATH_SHADER : KE_PATH_FIXED;
    if (!vertexProgram || !fragmentProgram) return KE_PATH_FIXED;
    return requested;
}

void KEWorld::SetupRenderer() {
    KESetPerspective(gPreferences.screenWidth, gPreferences.screenHeight);
    glShadeModel(GL_SMOOTH);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glDisable(GL_DITHER);
    glDisable(GL_LIGHTING);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glPolygonMode(GL_FRONT_AND_BACK, KEEngine::Instance()->polygonMode);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_VERTEX_PROGRAM_ARB);
    glDisable(GL_FRAGMENT_PROGRAM_ARB);
    if (!GLEW_EXT_texture_compression_s3tc) gPreferences.compressTextures = 0;
    // The result replaces the request, so code that reads the preference later sees a resolved
    // path, not -1.
    gPreferences.renderingPath =
        KEResolveRenderingPath(gPreferences.renderingPath, GLEW_ARB_vertex_program,
                               GLEW_ARB_fragment_program, GLEW_EXT_framebuffer_object);
    KELog("Using renderer path %d (%s)\n\n", gPreferences.renderingPath,
          gPreferences.renderingPath ? "shader path" : "non-shader path");
}

// Needs a battle: camera and ground are used unchecked. The caller gets here only while camera is
// set, and NewGame and Clear set and drop it together with ground. No buffer swap follows, so this
// drawing is not shown by itself.
void KEWorld::PrepareView() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    camera->Apply();
    ground->Render();
}

void KEWorld::Render() {
    const KEEngine *engine = KEEngine::Instance();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    if (ground && camera) DrawBattle();  // without a battle: cursor, HUD and console only
    // The cursor, HUD and console go over the battle whatever its depth, each over the one before,
    // so an open console covers the cursor. The test must be back on for the next frame, since
    // DrawBattle does not enable it.
    glDisable(GL_DEPTH_TEST);
    DrawCursor();
    DrawHUD();
    if (engine->console && engine->console->isOpen) engine->console->Draw();
    glEnable(GL_DEPTH_TEST);
    SDL_GL_SwapBuffers();
}

void KEWorld::DrawBattle() {
    glPolygonMode(GL_FRONT_AND_BACK, KEEngine::Instance()->polygonMode);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    camera->Apply();
    ground->Render();
    modelDraws.Begin();  // the opaque models, a run of draws per texture
    for (KETank *tank : tanks) tank->Render();
    for (KEObject *object : objects) object->Render();
    modelDraws.End();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // The chosen polygon mode is for the ground and the models; the effects are drawn after the
    // switch back to fill.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    KEResourceManager::Instance()->effectsManager->Render();
}

void KEWorld::DrawCursor() {
    float x = 0.0f, y = 0.0f;
    KEEngine::Instance()->input->GetCursor(&x, &y);
    // Turns the cursor's y upward: in a window 768 high, 100 becomes 668, and the quad then spans
    // 628 to 708.
    y = float(gPreferences.screenHeight) - y;
    KEBeginOverlay(0);
    glEnable(GL_BLEND);
    BindTexture(cursorTexture, 0);
    glTranslatef(x, y, 0.0f);
    glBegin(GL_QUADS);
    // The corners run counter-clockwise with y upward, the front face chosen in SetupRenderer.
    glTexCoord2f(1.0f, 1.0f); glVertex2f(kCursorHalf, kCursorHalf);
    glTexCoord2f(0.0f, 1.0f); glVertex2f(-kCursorHalf, kCursorHalf);
    glTexCoord2f(0.0f, 0.0f); glVertex2f(-kCursorHalf, -kCursorHalf);
    glTexCoord2f(1.0f, 0.0f); glVertex2f(kCursorHalf, -kCursorHalf);
    glEnd();
    KEEndOverlay();
}

void KEWorld::DrawHUD() {
    const KEEngine *engine = KEEngine::Instance();
    // The counts date from the latest sweep or NewGame, so they hold still during a pause.
    KEHud::Draw(playerArmy, enemyArmy, showFPS, engine->framesLastSecond);
}
