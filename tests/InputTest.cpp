#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include "engine/KEInput.h"
#include "engine/KEPreferences.h"

namespace {

SDL_Event KeyEvent(Uint8 type, int key, Uint16 unicode = 0) {
    SDL_Event e = {};
    e.type = type;
    e.key.keysym.sym = SDLKey(key);
    e.key.keysym.unicode = unicode;
    return e;
}

SDL_Event ButtonEvent(Uint8 type, int button) {
    SDL_Event e = {};
    e.type = type;
    e.button.button = Uint8(button);
    return e;
}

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
    void Click(int button) {
        Apply(ButtonEvent(SDL_MOUSEBUTTONDOWN, button));
        input.EndTick();
        Apply(ButtonEvent(SDL_MOUSEBUTTONUP, button));
        input.EndTick();
    }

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

TEST_F(Input, KeyPressedAndReleasedWithinAStepIsNotReported) {
    Apply(KeyEvent(SDL_KEYDOWN, SDLK_SPACE, ' '));
    Apply(KeyEvent(SDL_KEYUP, SDLK_SPACE));
    EXPECT_FALSE(input.WasKeyPressed(SDLK_SPACE));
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

TEST_F(Input, FirstClickIsNotReportedLaterOnesAreOnce) {
    Apply(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT));
    EXPECT_FALSE(input.WasButtonPressed(SDL_BUTTON_LEFT));  // previous state is 0, not released
    input.EndTick();
    Apply(ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT));
    EXPECT_TRUE(input.WasButtonReleased(SDL_BUTTON_LEFT));
    input.EndTick();
    Apply(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT));
    EXPECT_TRUE(input.WasButtonPressed(SDL_BUTTON_LEFT));
    input.EndTick();
    EXPECT_FALSE(input.WasButtonPressed(SDL_BUTTON_LEFT));  // held: reported in the first step only
}

TEST_F(Input, PressAndReleaseWithinAStepReportNothing) {
    Click(SDL_BUTTON_RIGHT);
    Apply(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT));
    Apply(ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT));
    EXPECT_FALSE(input.WasButtonPressed(SDL_BUTTON_RIGHT));
    EXPECT_FALSE(input.WasButtonReleased(SDL_BUTTON_RIGHT));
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
    }
    for (int b = 0; b < KEInput::kButtonCount; ++b) EXPECT_EQ(0, input.buttonState[b]) << b;
}

TEST_F(Input, CursorFollowsMovementsAndStopsAtTheEdges) {
    EXPECT_TRUE(input.MoveCursor(410, 295));
    EXPECT_EQ(410.0f, input.cursorX);
    EXPECT_EQ(295.0f, input.cursorY);
    EXPECT_FALSE(input.MoveCursor(400, 300));  // at the centre: nothing to do
    input.MoveCursor(400 + 5000, 300 - 5000);
    EXPECT_EQ(800.0f, input.cursorX);
    EXPECT_EQ(0.0f, input.cursorY);
    input.MoveCursor(401, 299);  // pushing on against the edge leaves it there
    EXPECT_EQ(800.0f, input.cursorX);
    EXPECT_EQ(0.0f, input.cursorY);
    input.MoveCursor(0, 600 + 300);
    EXPECT_EQ(400.0f, input.cursorX);
    EXPECT_EQ(600.0f, input.cursorY);
}

TEST_F(Input, CursorDoesNotDriftOnOddWindowSizes) {
    SetWindow(801, 601);
    KEInput odd;
    EXPECT_EQ(400, odd.CentreX());
    EXPECT_EQ(300, odd.CentreY());
    const float x0 = odd.cursorX, y0 = odd.cursorY;
    for (int i = 0; i < 100; ++i) {
        EXPECT_FALSE(odd.MoveCursor(odd.CentreX(), odd.CentreY()));  // the mouse after each warp
        odd.MoveCursor(odd.CentreX() + 3, odd.CentreY() - 2);
        odd.MoveCursor(odd.CentreX() - 3, odd.CentreY() + 2);
    }
    EXPECT_EQ(x0, odd.cursorX);
    EXPECT_EQ(y0, odd.cursorY);
}
