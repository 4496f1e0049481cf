#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <cstddef>
#include <iterator>
#include <vector>

#include "engine/input/KEInput.h"
#include "engine/resources/KEPreferences.h"
#include "tests/lib/InputEvents.h"

namespace {

using ketest::ButtonDown;
using ketest::ButtonEvent;
using ketest::ButtonUp;
using ketest::KeyDown;
using ketest::KeyEvent;
using ketest::KeyUp;

// The input state reads the window size from the settings.
class Input : public ::testing::Test {
protected:
    void SetUp() override { SetWindow(800, 600); }
    void TearDown() override { SetWindow(800, 600); }
    static void SetWindow(int width, int height) {
        gPreferences.screenWidth = width;
        gPreferences.screenHeight = height;
    }
    void Apply(const SDL_Event &e) { input.ApplyEvent(&e); }

    KEInput input;
};

}  // namespace

TEST_F(Input, StartsClearWithTheCursorAtTheCentre) {
    EXPECT_EQ(400, input.mouseX);
    EXPECT_EQ(300, input.mouseY);
    float x = 0, y = 0;
    input.GetCursor(&x, &y);
    EXPECT_EQ(400.0f, x);
    EXPECT_EQ(300.0f, y);
    for (int key = 0; key < KEInput::kKeyCount; ++key) ASSERT_EQ(0, input.IsKeyDown(key));
}

TEST_F(Input, KeyPressIsReportedInItsStepOnly) {
    Apply(KeyEvent(SDL_KEYDOWN, SDLK_w, 'w'));
    EXPECT_TRUE(input.IsKeyDown(SDLK_w));
    EXPECT_TRUE(input.WasKeyPressed(SDLK_w));
    EXPECT_EQ(Uint16('w'), input.KeyUnicode(SDLK_w));
    input.EndTick();
    EXPECT_TRUE(input.IsKeyDown(SDLK_w));
    EXPECT_FALSE(input.WasKeyPressed(SDLK_w));
    Apply(KeyEvent(SDL_KEYUP, SDLK_w));
    EXPECT_FALSE(input.IsKeyDown(SDLK_w));
    EXPECT_EQ(Uint16('w'), input.KeyUnicode(SDLK_w));  // the last press's character stays
}

namespace {

// What the queries answer for one key or button at the end of a step.
struct Answer {
    bool pressed, released;
    bool held;  // keys: IsKeyDown; buttons: the last event was a press
    int count;  // keys: how often the key is in the step's list of presses; buttons: wheel notches
};

struct SequenceCase {
    const char *name;
    int code;                                // key code, or button number when button
    bool button;
    std::vector<std::vector<SDL_Event>> steps;  // the events of each step
    std::vector<Answer> answers;                // one a step
};

const int kLeft = SDL_BUTTON_LEFT, kRight = SDL_BUTTON_RIGHT;
const int kWheelUp = SDL_BUTTON_WHEELUP, kWheelDown = SDL_BUTTON_WHEELDOWN;
const SDL_Event kSpaceDown = KeyDown(SDLK_SPACE, ' '), kSpaceUp = KeyUp(SDLK_SPACE);
const SDL_Event kNotchUp = ButtonDown(kWheelUp), kNotchUpEnd = ButtonUp(kWheelUp);

const SequenceCase kSequences[] = {
    // Keys.
    {"key pressed and released in one step", SDLK_SPACE, false, {{kSpaceDown, kSpaceUp}, {}},
     {{true, true, false, 1}, {false, false, false, 0}}},
    {"key pressed twice in one step", SDLK_SPACE, false, {{kSpaceDown, kSpaceUp, kSpaceDown, kSpaceUp}},
     {{true, true, false, 2}}},
    {"key pressed in one step, released in the next", SDLK_SPACE, false, {{kSpaceDown}, {kSpaceUp}},
     {{true, false, true, 1}, {false, true, false, 0}}},
    {"key held over three steps", SDLK_SPACE, false, {{kSpaceDown}, {}, {kSpaceUp}},
     {{true, false, true, 1}, {false, false, true, 0}, {false, true, false, 0}}},
    {"key released and pressed again in one step", SDLK_SPACE, false, {{kSpaceDown}, {kSpaceUp, kSpaceDown}},
     {{true, false, true, 1}, {true, true, true, 1}}},
    // Buttons: a press counts whenever the button was not down, the first
    // one after start included.
    {"first press after start", kLeft, true, {{ButtonDown(kLeft)}, {ButtonUp(kLeft)}},
     {{true, false, true, 0}, {false, true, false, 0}}},
    {"first click after start in one step", kRight, true, {{ButtonDown(kRight), ButtonUp(kRight)}, {}},
     {{true, true, false, 0}, {false, false, false, 0}}},
    {"press held over three steps", kLeft, true, {{ButtonDown(kLeft)}, {}, {}, {ButtonUp(kLeft)}},
     {{true, false, true, 0}, {false, false, true, 0}, {false, false, true, 0}, {false, true, false, 0}}},
    {"a second down event while held", kLeft, true, {{ButtonDown(kLeft)}, {ButtonDown(kLeft)}},
     {{true, false, true, 0}, {false, false, true, 0}}},
    {"clicks in successive steps", kLeft, true, {{ButtonDown(kLeft)}, {ButtonUp(kLeft)}, {ButtonDown(kLeft), ButtonUp(kLeft)}, {}},
     {{true, false, true, 0}, {false, true, false, 0}, {true, true, false, 0}, {false, false, false, 0}}},
    {"a release alone after start", kLeft, true, {{ButtonUp(kLeft)}, {ButtonDown(kLeft)}, {}, {ButtonUp(kLeft)}},
     {{false, false, false, 0}, {true, false, true, 0}, {false, false, true, 0}, {false, true, false, 0}}},
    {"two clicks in one step", kLeft, true,
     {{ButtonUp(kLeft)}, {ButtonDown(kLeft), ButtonUp(kLeft), ButtonDown(kLeft), ButtonUp(kLeft)}},
     {{false, false, false, 0}, {true, true, false, 0}}},
    // The wheel: each notch (a down and an up event) is counted in its step
    // and reads as released, never as pressed or held.
    {"wheel up notch, down event", kWheelUp, true, {{kNotchUp}, {}},
     {{false, true, false, 1}, {false, false, false, 0}}},
    {"wheel down notch, up event", kWheelDown, true, {{ButtonUp(kWheelDown)}, {}},
     {{false, true, false, 1}, {false, false, false, 0}}},
    {"wheel up notch, both events", kWheelUp, true, {{kNotchUp, kNotchUpEnd}, {}},
     {{false, true, false, 1}, {false, false, false, 0}}},
    {"three wheel notches in one step", kWheelUp, true,
     {{kNotchUp, kNotchUpEnd, kNotchUp, kNotchUpEnd, kNotchUp, kNotchUpEnd}, {}},
     {{false, true, false, 3}, {false, false, false, 0}}},
    {"a notch's events split over two steps", kWheelUp, true, {{kNotchUp}, {kNotchUpEnd}, {kNotchUpEnd}},
     {{false, true, false, 1}, {false, false, false, 0}, {false, true, false, 1}}},
    {"notches in successive steps", kWheelDown, true,
     {{ButtonDown(kWheelDown), ButtonUp(kWheelDown)}, {ButtonDown(kWheelDown), ButtonUp(kWheelDown), ButtonDown(kWheelDown)}},
     {{false, true, false, 1}, {false, true, false, 2}}},
    {"the other wheel's notches", kWheelDown, true, {{kNotchUp, kNotchUpEnd}}, {{false, false, false, 0}}},
};

Answer Ask(const KEInput &input, const SequenceCase &c) {
    if (c.button)
        return {input.WasButtonPressed(c.code), input.WasButtonReleased(c.code),
                input.buttonState[c.code] == KEInput::kPressed, input.WheelNotches(c.code)};
    int presses = 0;
    for (const KEInput::KeyPress &p : input.keyPresses) presses += p.key == c.code;
    return {input.WasKeyPressed(c.code), input.WasKeyReleased(c.code), input.IsKeyDown(c.code) != 0, presses};
}

}  // namespace

TEST_F(Input, EventSequencesWithinAndAcrossSteps) {
    for (const SequenceCase &c : kSequences) {
        SCOPED_TRACE(c.name);
        KEInput fresh;
        ASSERT_EQ(c.steps.size(), c.answers.size());
        for (std::size_t step = 0; step < c.steps.size(); ++step) {
            for (const SDL_Event &e : c.steps[step]) fresh.ApplyEvent(&e);
            const Answer got = Ask(fresh, c), &want = c.answers[step];
            EXPECT_EQ(got.pressed, want.pressed) << "step " << step;
            EXPECT_EQ(got.released, want.released) << "step " << step;
            EXPECT_EQ(got.held, want.held) << "step " << step;
            EXPECT_EQ(got.count, want.count) << "step " << step;
            fresh.EndTick();
        }
    }
}

TEST_F(Input, PressesKeepTheirOrderCharacterAndModifiers) {
    for (const SDL_Event &e : {KeyDown(SDLK_b, 'b'), KeyDown(SDLK_LSHIFT), KeyDown(SDLK_a, 'A'), KeyUp(SDLK_LSHIFT),
                               KeyDown(SDLK_LCTRL), KeyDown(SDLK_q, 17), KeyUp(SDLK_q), KeyUp(SDLK_LCTRL),
                               KeyDown(SDLK_a, 'a')})
        Apply(e);
    struct Want { int key; uint16_t unicode; bool cmd; };
    const Want want[] = {{SDLK_b, 'b', false}, {SDLK_LSHIFT, 0, false}, {SDLK_a, 'A', false},
                         {SDLK_LCTRL, 0, true},  {SDLK_q, 17, true},     {SDLK_a, 'a', false}};
    ASSERT_EQ(input.keyPresses.size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(input.keyPresses[i].key, want[i].key);
        EXPECT_EQ(input.keyPresses[i].unicode, want[i].unicode);
        EXPECT_EQ(input.keyPresses[i].cmd, want[i].cmd);
    }
    EXPECT_EQ(input.FirstPress(SDLK_a), 2u);
    EXPECT_EQ(input.FirstCmdPress(SDLK_a), input.keyPresses.size());  // neither a came with Cmd
    EXPECT_EQ(input.FirstCmdPress(SDLK_q), 4u);                       // Ctrl was up again by the step's end
    EXPECT_FALSE(input.IsCmdHeld());
    EXPECT_EQ(Uint16('a'), input.KeyUnicode(SDLK_a));                  // the last press's character
    input.EndTick();
    EXPECT_TRUE(input.keyPresses.empty());
    EXPECT_EQ(input.FirstPress(SDLK_a), 0u);
}

TEST_F(Input, KeyCodesOutsideTheTableAreIgnored) {
    Apply(KeyEvent(SDL_KEYDOWN, KEInput::kKeyCount, 'x'));
    Apply(KeyEvent(SDL_KEYDOWN, 511, 'x'));
    Apply(KeyEvent(SDL_KEYUP, 400));
    for (int key : {-1, KEInput::kKeyCount, 511, 100000}) {
        EXPECT_EQ(0, input.IsKeyDown(key)) << key;
        EXPECT_FALSE(input.WasKeyPressed(key)) << key;
        EXPECT_EQ(0, input.KeyUnicode(key)) << key;
    }
    Apply(KeyEvent(SDL_KEYDOWN, KEInput::kKeyCount - 1));  // the last valid code
    EXPECT_TRUE(input.IsKeyDown(KEInput::kKeyCount - 1));
}

TEST_F(Input, WheelNotchReadsAsReleasedForOneStep) {
    for (int wheel : {SDL_BUTTON_WHEELUP, SDL_BUTTON_WHEELDOWN}) {
        Apply(ButtonEvent(SDL_MOUSEBUTTONDOWN, wheel));
        EXPECT_TRUE(input.WasButtonReleased(wheel)) << wheel;
        EXPECT_FALSE(input.WasButtonPressed(wheel)) << wheel;
        input.EndTick();
        EXPECT_FALSE(input.WasButtonReleased(wheel)) << wheel;
    }
}

TEST_F(Input, ButtonNumbersOutsideOneToFiveChangeNothing) {
    for (int button : {0, 6, 7, 255}) {
        Apply(ButtonEvent(SDL_MOUSEBUTTONDOWN, button));
        EXPECT_FALSE(input.WasButtonPressed(button));
        EXPECT_FALSE(input.WasButtonReleased(button));
        EXPECT_EQ(0, input.WheelNotches(button));
    }
    for (int b = 0; b < KEInput::kButtonCount; ++b) EXPECT_EQ(0, input.buttonState[b]) << b;
}

TEST_F(Input, CursorFollowsEveryMovementAndStopsAtTheEdges) {
    struct Case {
        int x, y, dx, dy;      // a motion event
        float cursorX, cursorY;  // the cursor after it
    };
    // SDL keeps its own position inside the window; the movement is the mouse's own.
    const Case cases[] = {
        {410, 295, 10, -5, 410.0f, 295.0f},
        {400, 300, -10, 5, 400.0f, 300.0f},
        {799, 0, 5000, -5000, 800.0f, 0.0f},   // far beyond the corner: stops there
        {799, 0, 1, -1, 800.0f, 0.0f},         // pushing on against the edge leaves it there
        {0, 599, -400, 900, 400.0f, 600.0f},
        {3, 596, 3, -3, 403.0f, 597.0f},
    };
    for (const Case &c : cases) {
        Apply(ketest::Motion(c.x, c.y, c.dx, c.dy));
        EXPECT_EQ(c.cursorX, input.cursorX) << c.dx << "," << c.dy;
        EXPECT_EQ(c.cursorY, input.cursorY) << c.dx << "," << c.dy;
        EXPECT_EQ(c.x, input.mouseX);
    }
}

TEST_F(Input, TheWarpBackToTheCentreMovesNoCursorAndTheNextStepStartsThere) {
    Apply(ketest::Motion(430, 280, 30, -20));
    input.EndTick();  // warps SDL's mouse back to the centre
    EXPECT_EQ(400, input.mouseX);
    EXPECT_EQ(300, input.mouseY);
    // The warp's own event comes first in the next step: to the centre, by the way back.
    Apply(ketest::Motion(400, 300, -30, 20));
    EXPECT_EQ(430.0f, input.cursorX);
    EXPECT_EQ(280.0f, input.cursorY);
    // A later movement that happens to end at the centre is the player's.
    Apply(ketest::Motion(405, 300, 5, 0));
    Apply(ketest::Motion(400, 300, -5, 0));
    Apply(ketest::Motion(400, 300, -30, 20));
    EXPECT_EQ(400.0f, input.cursorX);
    EXPECT_EQ(300.0f, input.cursorY);
}

// After a long frame a step gets the click and the motions around it all at
// once: the click keeps the place where it came.
TEST_F(Input, AClickRemembersWhereTheCursorStoodThoughTheMouseMovedOnInTheStep) {
    Apply(ketest::Motion(450, 300, 50, 0));
    Apply(ButtonDown(1));
    Apply(ButtonUp(1));
    Apply(ketest::Motion(450, 400, 0, 100));
    Apply(ButtonDown(1));  // a second click in the step: the first one's place counts
    float x = 0, y = 0;
    input.GetPressCursor(1, &x, &y);
    EXPECT_EQ(450.0f, x);
    EXPECT_EQ(300.0f, y);
    input.GetCursor(&x, &y);
    EXPECT_EQ(400.0f, y);
    input.GetPressCursor(3, &x, &y);  // a button not pressed: the cursor itself
    EXPECT_EQ(450.0f, x);
    EXPECT_EQ(400.0f, y);
    input.EndTick();
    input.GetPressCursor(1, &x, &y);
    EXPECT_EQ(400.0f, y);
}

TEST_F(Input, CursorDoesNotDriftOnOddWindowSizes) {
    SetWindow(801, 601);
    KEInput odd;
    EXPECT_EQ(400, odd.CentreX());
    EXPECT_EQ(300, odd.CentreY());
    const float x0 = odd.cursorX, y0 = odd.cursorY;
    for (int i = 0; i < 100; ++i) {
        const SDL_Event there = ketest::Motion(403, 298, 3, -2), back = ketest::Motion(400, 300, -3, 2);
        odd.ApplyEvent(&there);
        odd.ApplyEvent(&back);
        odd.EndTick();
    }
    EXPECT_EQ(x0, odd.cursorX);
    EXPECT_EQ(y0, odd.cursorY);
}
