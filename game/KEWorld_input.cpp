// The player's part of a step: quitting, the console, the next battle, display
// toggles, the camera and barriers.
#include "game/KEWorld.h"

#include <GL/glu.h>
#include <SDL/SDL_keysym.h>

#include <algorithm>
#include <cstddef>

#include "engine/console/KEConsole.h"
#include "engine/core/KEEngine.h"
#include "engine/input/KEInput.h"
#include "engine/maths/KEMath.h"
#include "engine/maths/KEPlane.h"
#include "engine/maths/KESegment.h"
#include "engine/rendering/KECamera.h"
#include "engine/rendering/KETexture.h"
#include "engine/resources/KEPreferences.h"
#include "game/KEBarrier.h"
#include "game/KEGround.h"

namespace {

const float kPanStep = 8.0f;    // units per step
const float kZoomStep = 20.0f;  // units per step or wheel notch
const int kWheelUp = 4, kWheelDown = 5, kLeftButton = 1;
const unsigned kPolygonLine = 0x1B01, kPolygonFill = 0x1B02;

}  // namespace

// Every press of the step counts, also one released again before the step
// ended; Cmd combinations count when Cmd was down as the key went down. When
// a press opens the console, the presses after it are typed into the console
// at the end of the step and do nothing here.
void KEWorld::HandleInput() {
    KEEngine *engine = KEEngine::Instance();
    const KEInput &input = *engine->input;
    const std::size_t presses = input.keyPresses.size();
    if (input.FirstCmdPress(SDLK_q) < presses) KEQuit(0);
    KEConsole &console = *engine->console;
    if (console.isOpen) {
        console.HandleKeys();
        return;
    }
    const std::size_t opener = std::min(input.FirstPress(SDLK_BACKQUOTE), input.FirstCmdPress(SDLK_c));
    if (opener < presses) console.isOpen = 1;
    const bool space = input.FirstPress(SDLK_SPACE) < opener;
    if (space) StartNextBattle();
    if (input.FirstCmdPress(SDLK_f) < opener) showFPS ^= 1;
    if (camera) {  // the camera and barriers need a battle
        ZoomCamera();
        if (input.WasButtonPressed(kLeftButton) || space) DropBarrierAtCursor();  // once a step
        PanCamera();
    }
    if (input.FirstCmdPress(SDLK_i) < opener)
        engine->polygonMode = engine->polygonMode == int(kPolygonLine) ? kPolygonFill : kPolygonLine;
    if (opener < presses && console.isOpen) console.HandleKeys(input, opener + 1);
}

void KEWorld::StartNextBattle() {
    if (playerArmy == 0) NewGame(10, 10);
    else if (enemyArmy == 0) NewGame(lastEnemyCount + 10, playerArmy);
}

// Each wheel notch of the step zooms once, however many a long frame brought
// together. A held e or q stands for one notch of its direction in every
// step, and counts only when that direction's wheel brought none: a notch and
// e together zoom in once, three notches and e three times. Zooming in beats
// zooming out: a step with both only zooms in.
void KEWorld::ZoomCamera() {
    const KEInput &input = *KEEngine::Instance()->input;
    const int in = std::max(input.WheelNotches(kWheelUp), input.IsKeyDown(SDLK_e) ? 1 : 0);
    const int out = std::max(input.WheelNotches(kWheelDown), input.IsKeyDown(SDLK_q) ? 1 : 0);
    if (in > 0) camera->Zoom(kZoomStep * float(in));
    else if (out > 0) camera->Zoom(-kZoomStep * float(out));
}

void KEWorld::PanCamera() {
    const KEInput &input = *KEEngine::Instance()->input;
    if (input.IsKeyDown(SDLK_a)) camera->eye.x -= kPanStep;
    if (input.IsKeyDown(SDLK_d)) camera->eye.x += kPanStep;
    if (input.IsKeyDown(SDLK_w)) camera->eye.z -= kPanStep;
    if (input.IsKeyDown(SDLK_s)) camera->eye.z += kPanStep;
}

// A click drops where the cursor stood as the button went down, even when the
// mouse moved on within the step; space drops where the cursor is.
void KEWorld::DropBarrierAtCursor() {
    float x = 0.0f, y = 0.0f;
    KEEngine::Instance()->input->GetPressCursor(kLeftButton, &x, &y);
    y = float(gPreferences.screenHeight) - y;
    // Bring the camera's stored view up to the eye where it stands now; the
    // frame drawn later clears all of this. Without GL the last view serves.
    if (KEHasGLContext()) PrepareView();
    KEVector3 hit;
    if (PickGround(x, y, hit)) DropBarrier(hit);
}

bool KEWorld::PickGround(float x, float y, KEVector3 &hit) const {
    if (!camera) return false;
    double n[3], f[3];
    if (!gluUnProject(x, y, 0.0, camera->modelviewDouble, camera->projectionDouble, camera->viewport,
                      &n[0], &n[1], &n[2]) ||
        !gluUnProject(x, y, 1.0, camera->modelviewDouble, camera->projectionDouble, camera->viewport,
                      &f[0], &f[1], &f[2]))
        return false;
    const KEVector3 nearPoint{float(n[0]), float(n[1]), float(n[2])};
    const KEVector3 farPoint{float(f[0]), float(f[1]), float(f[2])};
    const KESegment ray(camera->eye, camera->eye + (farPoint - nearPoint) * 1000.0f);
    const KEPlane groundPlane(KEVector3(0.0f, 1.0f, 0.0f), KEVector3());
    return IntersectSegmentPlane(ray, groundPlane, hit) == 1;
}

KEObject *KEWorld::DropBarrier(const KEVector3 &point) {
    if (!ground || !KEGround::OnStrip(point)) return nullptr;
    KEBarrier *barrier = new KEBarrier(point);
    objects.push_back(barrier);
    return barrier;
}
