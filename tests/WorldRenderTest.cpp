// The world's frame and its mouse pick on a real OpenGL context: without a
// battle only the cursor and the HUD are drawn; with one the arena is; and the
// pick through the camera as the frame sets it matches the view the headless
// tests compute.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <vector>

#include "BattleFixture.h"
#include "game/KEBarrier.h"
#include "tests/GLTestWindow.h"

namespace {

const int kWidth = 800, kHeight = 600;

// Whether the pixel (x, y downward) of the frame just shown is lit. Mesa under
// X copies the back buffer to the window on a swap and keeps it.
bool Lit(int x, int y) {
    unsigned char rgba[4] = {0, 0, 0, 0};
    glReadBuffer(GL_BACK);
    glReadPixels(x, kHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return rgba[0] > 24 || rgba[1] > 24 || rgba[2] > 24;
}

}  // namespace

class WorldRenderTest : public BattleFixture {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        ASSERT_TRUE(ketest::OpenGLWindow(kWidth, kHeight));
        BattleFixture::SetUp();
        static bool renderer = false;
        if (!renderer) {
            ASSERT_EQ(glewInit(), GLEW_OK);
            World()->Init();
            renderer = true;
        }
        Input().cursorX = 400.0f;
        Input().cursorY = 300.0f;
    }
};

TEST_F(WorldRenderTest, WithoutABattleOnlyTheCursorIsDrawn) {
    ASSERT_EQ(World()->ground, nullptr);
    World()->Render();
    EXPECT_TRUE(Lit(400, 300 - 30));  // the cursor's ring
    EXPECT_FALSE(Lit(200, 300));      // no arena
    EXPECT_FALSE(Lit(600, 150));
}

TEST_F(WorldRenderTest, ABattleShowsTheArenaInsideItsMargins) {
    World()->NewGame(10, 10);
    World()->Render();
    EXPECT_TRUE(Lit(200, 200));   // the ground
    EXPECT_TRUE(Lit(600, 450));
    EXPECT_FALSE(Lit(60, 200));   // beyond the arena's edge: the black margin
    EXPECT_FALSE(Lit(740, 450));
}

TEST_F(WorldRenderTest, AClickPicksTheGroundWhereTheHeadlessViewSaysItIs) {
    World()->NewGame(0, 0);
    World()->camera->eye = KEVector3(30.0f, 450.0f, -20.0f);  // panned and zoomed
    Input().cursorX = 520.0f;
    Input().cursorY = 330.0f;
    Click();  // applies the camera as a frame would, then picks
    ASSERT_EQ(World()->objects.size(), 1u);
    const KEVector3 dropped = World()->objects[0]->position;
    KECamera computed;
    computed.eye = World()->camera->eye;
    SetTopDownView(computed, kWidth, kHeight);
    *World()->camera = computed;
    KEVector3 expected;
    ASSERT_TRUE(World()->PickGround(520.0f, float(kHeight) - 330.0f, expected));
    EXPECT_NEAR(dropped.x, expected.x, 0.05f);
    EXPECT_NEAR(dropped.z, expected.z, 0.05f);
    EXPECT_GT(dropped.x, 30.0f);   // right of the eye
    EXPECT_GT(dropped.z, -20.0f);  // below it on the screen
}
