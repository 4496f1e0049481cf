/*
 * Turns SDL events into key and button state and a cursor that can be queried between events.
 * HandleEvent records the event, adds the mouse's offset from the window centre to the cursor,
 * then warps the mouse back so the window's edge never stops a movement. The pressed and released
 * queries compare the current state with the copy EndTick took, so EndTick must follow a step's
 * queries or they see no change.
 */
#include "engine/KEInput.h"

#include <SDL/SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/KEPreferences.h"

namespace {

bool IsKey(int key) { return key >= 0 && key < KEInput::kKeyCount; }
// Button 0 is refused, as SDL numbers buttons from 1.
bool IsButton(int button) { return button >= 1 && button < KEInput::kButtonCount; }
bool IsWheel(int button) { return button == SDL_BUTTON_WHEELUP || button == SDL_BUTTON_WHEELDOWN; }

}  // namespace

// The cursor starts from mouseX and mouseY, so those must be declared before it.
KEInput::KEInput()
    : keyDown(), previousKeyDown(), keyUnicode(), buttonState(), previousButtonState(),
      mouseX(CentreX()), mouseY(CentreY()), cursorX(float(mouseX)), cursorY(float(mouseY)),
      firstEvent(true) {}

// The centre is the whole-number pixel the mouse is warped to; measuring
// movements from it (not from width / 2 as a fraction) keeps the cursor from
// drifting half a pixel per event on odd window sizes.
int KEInput::CentreX() const { return gPreferences.screenWidth / 2; }
int KEInput::CentreY() const { return gPreferences.screenHeight / 2; }

void KEInput::HandleEvent(const SDL_Event *event) {
    if (firstEvent) {
        SDL_WarpMouse(Uint16(CentreX()), Uint16(CentreY()));
        firstEvent = false;
    }
    ApplyEvent(event);
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    if (MoveCursor(x, y)) SDL_WarpMouse(Uint16(CentreX()), Uint16(CentreY()));
}

void KEInput::ApplyEvent(const SDL_Event *event) {
    switch (event->type) {
    case SDL_KEYDOWN:
        if (!IsKey(event->key.keysym.sym)) break;
        keyDown[event->key.keysym.sym] = 1;
        keyUnicode[event->key.keysym.sym] = event->key.keysym.unicode;
        break;
    case SDL_KEYUP:
        if (IsKey(event->key.keysym.sym)) keyDown[event->key.keysym.sym] = 0;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int button = event->button.button;
        if (!IsButton(button)) break;
        buttonState[button] = event->type;
        // A notch's down and up events both end as released now, pressed before: WasButtonReleased
        // reports it until EndTick, WasButtonPressed does not.
        if (IsWheel(button)) {  // a wheel notch reads as released during this step
            buttonState[button] = kReleased;
            previousButtonState[button] = kPressed;
        }
        break;
    }
    default:
        break;
    }
}

bool KEInput::MoveCursor(int x, int y) {
    mouseX = x;
    mouseY = y;
    const int cx = CentreX(), cy = CentreY();
    // Returning false here keeps the motion event of a warp to the centre from causing another
    // warp.
    if (x == cx && y == cy) return false;
    // With a width of 800 and centre 400, a mouse at 410 takes the cursor from 795 to 800, not
    // 805; the width itself is reachable.
    cursorX = std::clamp(cursorX + float(x - cx), 0.0f, float(gPreferences.screenWidth));
    cursorY = std::clamp(cursorY + float(y - cy), 0.0f, float(gPreferences.screenHeight));
    return true;
}

void KEInput::EndTick() {
    std::memcpy(previousKeyDown, keyDown, sizeof(keyDown));
    std::memcpy(previousButtonState, buttonState, sizeof(buttonState));
}

int KEInput::IsKeyDown(int key) const { return IsKey(key) ? keyDown[key] : 0; }

bool KEInput::WasKeyPressed(int key) const {
    return IsKey(key) && keyDown[key] && !previousKeyDown[key];
}

bool KEInput::IsCmdHeld() const {
    static const int kCmdKeys[] = {SDLK_RCTRL, SDLK_LCTRL, SDLK_RMETA, SDLK_LMETA, SDLK_LSUPER, SDLK_RSUPER};
    for (int key : kCmdKeys)
        if (IsKeyDown(key)) return true;
    return false;
}

// The character outlives the key's release, since only a key-down event writes it.
uint16_t KEInput::KeyUnicode(int key) const { return IsKey(key) ? keyUnicode[key] : 0; }

bool KEInput::WasButtonPressed(int button) const {
    return IsButton(button) && buttonState[button] == kPressed && previousButtonState[button] == kReleased;
}

bool KEInput::WasButtonReleased(int button) const {
    return IsButton(button) && buttonState[button] == kReleased && previousButtonState[button] == kPressed;
}

void KEInput::GetCursor(float *x, float *y) const {
    *x = cursorX;
    *y = cursorY;
}
