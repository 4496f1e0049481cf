// The world's frame and its mouse pick on a real OpenGL context: without a
// battle only the cursor and the HUD are drawn; with one the arena is; and the
// pick through the camera as the frame sets it matches the view the headless
// tests compute.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <vector>

#include "BattleFixture.h"
#include "engine/effects/KEEffectsManager.h"
#include "engine/rendering/KECamera.h"
#include "engine/rendering/KEHud.h"
#include "engine/resources/KEResourceManager.h"
#include "game/KEBarrier.h"
#include "game/KEGround.h"
#include "game/KETank.h"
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

// The back buffer, bottom row first.
std::vector<unsigned char> Frame() {
    std::vector<unsigned char> rgba(size_t(kWidth) * kHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

// The world's frame as it is drawn with every model at once, one after
// another in list order: the world's own steps, with the objects' Render
// called while no model batch is open.
void DrawModelByModel(KEWorld &world) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glPolygonMode(GL_FRONT_AND_BACK, KEEngine::Instance()->polygonMode);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    world.camera->Apply();
    world.ground->Render();
    for (KETank *tank : world.tanks) tank->Render();
    for (KEObject *object : world.objects) object->Render();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    KEResourceManager::Instance()->effectsManager->Render();
    glDisable(GL_DEPTH_TEST);
    world.DrawCursor();
    KEHud::Draw(world.playerArmy, world.enemyArmy, world.showFPS, KEEngine::Instance()->framesLastSecond);
    glEnable(GL_DEPTH_TEST);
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

TEST_F(WorldRenderTest, BatchedModelsDrawTheSamePixelsAsModelByModelFilledAndAsLines) {
    World()->NewGame(30, 30);
    Step(2);  // the bodies have reported the tanks' poses
    std::vector<KETank *> &tanks = World()->tanks;
    // Tanks driven into each other, turned apart: where two meet, the one
    // drawn later shows at equal depth.
    for (size_t i = 20; i < 40; ++i)
        tanks[i]->SetTransform(tanks[i - 10]->position + KEVector3(3.0f, 0.0f, 2.0f),
                               KEQuaternion::FromAxisAngle(0.3f * float(i), KEVector3(0.0f, 1.0f, 0.0f)));
    // Shells and half-faded barriers lying over tanks and shells, barriers
    // between the shells in the list: each barrier blends over what is under it.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 8; ++i) tanks[size_t(round * 8 + i)]->Fire();
        KEObject *barrier = World()->DropBarrier(KEVector3(10.0f * float(round), 0.0f, 0.0f));
        ASSERT_NE(barrier, nullptr);
        barrier->position = tanks[size_t(round * 8)]->position;
        static_cast<KEBarrier *>(barrier)->color.a = 0.5f;
    }
    Step(3);
    // New effects draw their first frame unlike the ones after it, whatever
    // draws the models: the comparison starts from the second.
    World()->Render();
    const struct {
        const char *mode;
        int polygonMode;
    } cases[] = {{"filled", GL_FILL}, {"lines", GL_LINE}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        KEEngine::Instance()->polygonMode = c.polygonMode;
        DrawModelByModel(*World());
        const std::vector<unsigned char> expected = Frame();
        World()->Render();
        EXPECT_TRUE(Frame() == expected);
    }
    KEEngine::Instance()->polygonMode = GL_FILL;
}
