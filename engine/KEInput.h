#ifndef KE_INPUT_H
#define KE_INPUT_H

#include <cstdint>

union SDL_Event;

// Keyboard and mouse state. The main loop feeds it every event at the start of
// a step and calls EndTick at the end; "pressed" and "released" queries compare
// this step's state with the previous step's. The real mouse is kept at the
// window centre; a virtual cursor follows its movements, clamped to the window.
class KEInput {
public:
    static const int kKeyCount = 323;    // SDL 1.2 key codes 0 to 322
    static const int kButtonCount = 6;   // SDL mouse buttons 1 to 5 (index 0 unused)
    static const uint8_t kPressed = 5;   // button state after a press (SDL_MOUSEBUTTONDOWN)
    static const uint8_t kReleased = 6;  // button state after a release (SDL_MOUSEBUTTONUP)

    int keyDown[kKeyCount];              // 1 while the key is held
    int previousKeyDown[kKeyCount];      // keyDown at the end of the previous step
    uint16_t keyUnicode[kKeyCount];      // character of each key's last press, 0 for none
    uint8_t buttonState[kButtonCount];   // 0 no event yet, kPressed or kReleased
    uint8_t previousButtonState[kButtonCount];
    int mouseX, mouseY;                  // mouse position last read from SDL, window pixels
    float cursorX, cursorY;              // virtual cursor, window pixels, y down, within the window

    KEInput();                           // all clear; mouse and cursor at the window centre (settings)

    void HandleEvent(const SDL_Event *event); // one SDL event (never SDL_QUIT), then recentres the mouse
    void EndTick();                      // this step's keys and buttons become the previous ones

    // The two halves of HandleEvent, without SDL calls (tests drive them directly).
    void ApplyEvent(const SDL_Event *event);  // key and button tables only
    bool MoveCursor(int x, int y);       // mouse read at (x, y): true when it is off centre and must be warped back

    int IsKeyDown(int key) const;        // non-zero while held; 0 for codes outside the table
    bool WasKeyPressed(int key) const;   // down now, up at the end of the previous step
    bool IsCmdHeld() const;              // Cmd on this platform: Ctrl, Meta or Super, either side
    uint16_t KeyUnicode(int key) const;  // the key's last character
    bool WasButtonPressed(int button) const;  // pressed now over a previous release
    bool WasButtonReleased(int button) const; // released now over a previous press (also a wheel notch)
    void GetCursor(float *x, float *y) const;

    int CentreX() const;                 // whole-number window centre that the mouse is warped to
    int CentreY() const;

private:
    bool firstEvent;                     // the first event warps the mouse to the centre
};

#endif
