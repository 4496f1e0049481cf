#include "engine/input/KEInput.h"

#include <SDL/SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/resources/KEPreferences.h"

namespace {

bool IsKey(int key) { return key >= 0 && key < KEInput::kKeyCount; }
bool IsButton(int button) { return button >= 1 && button < KEInput::kButtonCount; }
bool IsWheel(int button) { return button == SDL_BUTTON_WHEELUP || button == SDL_BUTTON_WHEELDOWN; }

}  // namespace

KEInput::KEInput()
    : keyDown(), keyUnicode(), buttonState(), mouseX(CentreX()), mouseY(CentreY()),
      cursorX(float(mouseX)), cursorY(float(mouseY)), keyPressed(), keyReleased(), buttonPressed(),
      buttonReleased(), wheelNotches(), pressX(), pressY(), firstEvent(true), warpPending(false), settling(false),
      warpDX(0), warpDY(0), wheelOpen() {}

// The centre is the whole-number pixel the mouse is warped to; measuring
// movements from it (not from width / 2 as a fraction) keeps the cursor from
// drifting half a pixel per event on odd window sizes.
int KEInput::CentreX() const { return gPreferences.screenWidth / 2; }
int KEInput::CentreY() const { return gPreferences.screenHeight / 2; }

void KEInput::HandleEvent(const SDL_Event *event) {
    if (firstEvent) {  // the step's motion only finds the mouse; the step's end centres it
        SDL_GetMouseState(&mouseX, &mouseY);
        settling = true;
        firstEvent = false;
    }
    ApplyEvent(event);
}

// The warp shows up as a motion event of its own, to the centre by exactly
// the way back: once it has come, the movements that follow are the player's.
void KEInput::WarpToCentre(int fromX, int fromY) {
    const int cx = CentreX(), cy = CentreY();
    mouseX = cx;
    mouseY = cy;
    if (fromX == cx && fromY == cy) return;
    SDL_WarpMouse(Uint16(cx), Uint16(cy));
    warpPending = true;
    warpDX = cx - fromX;
    warpDY = cy - fromY;
}

void KEInput::ApplyEvent(const SDL_Event *event) {
    switch (event->type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        ApplyKey(event->key.keysym.sym, event->type == SDL_KEYDOWN, event->key.keysym.unicode);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        ApplyButton(event->button.button, event->type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_MOUSEMOTION:
        ApplyMotion(event->motion.x, event->motion.y, event->motion.xrel, event->motion.yrel);
        break;
    default:
        break;
    }
}

void KEInput::ApplyKey(int key, bool down, uint16_t unicode) {
    if (!IsKey(key)) return;
    keyDown[key] = down ? 1 : 0;
    if (!down) {
        keyReleased[key] = 1;
        return;
    }
    keyUnicode[key] = unicode;
    keyPressed[key] = 1;
    keyPresses.push_back(KeyPress{key, unicode, IsCmdHeld()});
}

void KEInput::ApplyButton(int button, bool down) {
    if (!IsButton(button)) return;
    if (IsWheel(button)) {
        ApplyWheel(button, down);
        return;
    }
    // A press counts whenever the button was not down already, the first one
    // after start included; the first counted press of the step keeps its
    // place. A release counts over an earlier press.
    if (down && buttonState[button] != kPressed && !buttonPressed[button]) {
        buttonPressed[button] = 1;
        pressX[button] = cursorX;
        pressY[button] = cursorY;
    }
    if (!down && buttonState[button] == kPressed) buttonReleased[button] = 1;
    buttonState[button] = down ? kPressed : kReleased;
}

// SDL gives each notch as a down event and an up event, which a long frame
// may split over two steps: the down counts the notch, and an up counts only
// when no down came before it. Either way the wheel reads as released, never
// as held or pressed.
void KEInput::ApplyWheel(int button, bool down) {
    buttonState[button] = kReleased;
    if (down || !wheelOpen[button]) {
        ++wheelNotches[button];
        buttonReleased[button] = 1;
    }
    wheelOpen[button] = down;
}

void KEInput::ApplyMotion(int x, int y, int dx, int dy) {
    const bool ownWarp = warpPending && x == CentreX() && y == CentreY() && dx == warpDX && dy == warpDY;
    mouseX = x;
    mouseY = y;
    if (ownWarp) warpPending = false;
    if (ownWarp || settling) return;
    cursorX = std::clamp(cursorX + float(dx), 0.0f, float(gPreferences.screenWidth));
    cursorY = std::clamp(cursorY + float(dy), 0.0f, float(gPreferences.screenHeight));
}

void KEInput::EndTick() {
    std::memset(keyPressed, 0, sizeof(keyPressed));
    std::memset(keyReleased, 0, sizeof(keyReleased));
    std::memset(buttonPressed, 0, sizeof(buttonPressed));
    std::memset(buttonReleased, 0, sizeof(buttonReleased));
    std::memset(wheelNotches, 0, sizeof(wheelNotches));
    keyPresses.clear();
    settling = false;
    WarpToCentre(mouseX, mouseY);
}

int KEInput::IsKeyDown(int key) const { return IsKey(key) ? keyDown[key] : 0; }

bool KEInput::WasKeyPressed(int key) const { return IsKey(key) && keyPressed[key]; }

bool KEInput::WasKeyReleased(int key) const { return IsKey(key) && keyReleased[key]; }

bool KEInput::IsCmdHeld() const {
    static const int kCmdKeys[] = {SDLK_RCTRL, SDLK_LCTRL, SDLK_RMETA, SDLK_LMETA, SDLK_LSUPER, SDLK_RSUPER};
    for (int key : kCmdKeys)
        if (IsKeyDown(key)) return true;
    return false;
}

std::size_t KEInput::FirstPress(int key) const { return FindPress(key, false); }

std::size_t KEInput::FirstCmdPress(int key) const { return FindPress(key, true); }

std::size_t KEInput::FindPress(int key, bool needsCmd) const {
    for (std::size_t i = 0; i < keyPresses.size(); ++i)
        if (keyPresses[i].key == key && (keyPresses[i].cmd || !needsCmd)) return i;
    return keyPresses.size();
}

uint16_t KEInput::KeyUnicode(int key) const { return IsKey(key) ? keyUnicode[key] : 0; }

bool KEInput::WasButtonPressed(int button) const { return IsButton(button) && buttonPressed[button]; }

bool KEInput::WasButtonReleased(int button) const { return IsButton(button) && buttonReleased[button]; }

int KEInput::WheelNotches(int button) const { return IsWheel(button) ? wheelNotches[button] : 0; }

void KEInput::GetCursor(float *x, float *y) const {
    *x = cursorX;
    *y = cursorY;
}

void KEInput::GetPressCursor(int button, float *x, float *y) const {
    const bool pressed = WasButtonPressed(button);
    *x = pressed ? pressX[button] : cursorX;
    *y = pressed ? pressY[button] : cursorY;
}
