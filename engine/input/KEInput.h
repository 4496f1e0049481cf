#ifndef KE_INPUT_H
#define KE_INPUT_H

#include <cstddef>
#include <cstdint>
#include <vector>

union SDL_Event;

// Keyboard and mouse state. The main loop feeds it every event at the start of
// a step and calls EndTick at the end. Every press and release that arrives
// during a step is kept until EndTick, so a key or button pressed and released
// again within one step still reads as pressed (and released) in that step,
// however long the frame before it took; the step's key presses are also kept
// in the order they arrived, for typing, and every wheel notch of the step is
// counted. A virtual cursor follows the mouse's every movement, event by
// event, clamped to the window, and a button press remembers where the cursor
// stood as it came; the real mouse is brought back to the window centre at
// the end of each step.
class KEInput {
public:
    static const int kKeyCount = 323;    // SDL 1.2 key codes 0 to 322
    static const int kButtonCount = 6;   // SDL mouse buttons 1 to 5 (index 0 unused)
    static const uint8_t kPressed = 5;   // button state after a press (SDL_MOUSEBUTTONDOWN)
    static const uint8_t kReleased = 6;  // button state after a release (SDL_MOUSEBUTTONUP)

    // One key-down event of this step, as it came.
    struct KeyPress {
        int key;                         // SDL 1.2 key code, 0 to 322
        uint16_t unicode;                // the event's character, 0 for none
        bool cmd;                        // a Cmd key (see IsCmdHeld) was down when it arrived
    };

    int keyDown[kKeyCount];              // 1 while the key is held
    uint16_t keyUnicode[kKeyCount];      // character of each key's last press, 0 for none
    uint8_t buttonState[kButtonCount];   // 0 no event yet, kPressed or kReleased
    int mouseX, mouseY;                  // mouse position as SDL's last motion event gave it, window pixels
    float cursorX, cursorY;              // virtual cursor, window pixels, y down, within the window

    // This step's events, emptied by EndTick.
    uint8_t keyPressed[kKeyCount];         // 1 when the key went down during this step
    uint8_t keyReleased[kKeyCount];        // 1 when the key went up during this step
    uint8_t buttonPressed[kButtonCount];   // 1 when the button went down while it was not down
    uint8_t buttonReleased[kButtonCount];  // 1 when it went up over an earlier press, or a wheel notch came
    int wheelNotches[kButtonCount];        // notches of the wheel buttons (4 up, 5 down) this step
    std::vector<KeyPress> keyPresses;      // every key press of this step, in arrival order
    float pressX[kButtonCount];            // the cursor as the button's first counted press of
    float pressY[kButtonCount];            // this step came

    KEInput();                           // all clear; mouse and cursor at the window centre (settings)

    void HandleEvent(const SDL_Event *event); // one SDL event (never SDL_QUIT)
    // Closes the step: its presses and releases are forgotten, and a mouse off
    // the centre is warped back to it.
    void EndTick();

    // HandleEvent without its SDL calls (tests drive it directly): key, button
    // and mouse state.
    void ApplyEvent(const SDL_Event *event);
    // A motion event: the mouse now at (x, y), moved by (dx, dy). The motion
    // that the last warp to the centre made itself moves no cursor.
    void ApplyMotion(int x, int y, int dx, int dy);

    int IsKeyDown(int key) const;        // non-zero while held; 0 for codes outside the table
    bool WasKeyPressed(int key) const;   // went down during this step (it may be up again)
    bool WasKeyReleased(int key) const;  // went up during this step (it may be down again)
    bool IsCmdHeld() const;              // Cmd on this platform: Ctrl, Meta or Super, either side
    std::size_t FirstPress(int key) const;    // index in keyPresses of the key's first press; size() for none
    std::size_t FirstCmdPress(int key) const; // the same for a press that came with Cmd held
    uint16_t KeyUnicode(int key) const;  // the key's last character
    bool WasButtonPressed(int button) const;  // went down during this step while it was not down; never the wheel
    bool WasButtonReleased(int button) const; // released during this step over an earlier press (also a wheel notch)
    int WheelNotches(int button) const;       // notches of wheel button 4 or 5 this step; 0 for other buttons
    void GetCursor(float *x, float *y) const;
    // Where the cursor stood at the button's first counted press of this
    // step; the cursor itself when the button was not pressed.
    void GetPressCursor(int button, float *x, float *y) const;

    int CentreX() const;                 // whole-number window centre that the mouse is warped to
    int CentreY() const;

private:
    bool firstEvent;                     // the first event reads where SDL's mouse is
    bool warpPending;                    // the last warp's own motion event has not come yet
    bool settling;                       // the first step: motion finds the mouse, moves no cursor
    int warpDX, warpDY;                  // the movement that event carries
    bool wheelOpen[kButtonCount];        // a wheel button's down event has come, its up not yet

    void WarpToCentre(int fromX, int fromY);  // SDL's mouse from (fromX, fromY) to the centre

    void ApplyKey(int key, bool down, uint16_t unicode);
    void ApplyButton(int button, bool down);
    void ApplyWheel(int button, bool down);
    std::size_t FindPress(int key, bool needsCmd) const;
};

#endif
