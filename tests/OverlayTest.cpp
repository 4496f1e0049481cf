/*
 * Checks the overlay in two layers: first the box that KEOverlayBounds computes, as plain
 * arithmetic without a window, then the matrices OpenGL really holds once an overlay or the
 * perspective is set. The tests of the second kind share a fixture that opens a small window and
 * skips them where there is no display. They build the matrix they expect from its formula, read
 * the current one back and compare element by element.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>

#include "engine/rendering/KEOverlay.h"
#include "engine/resources/KEPreferences.h"
#include "tests/GLTestWindow.h"

namespace {

void ExpectMatrixNear(const float *expected, GLenum which) {
    float actual[16];
    glGetFloatv(which, actual);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(expected[i], actual[i], 1e-5f) << "element " << i;
}

// The matrix glOrtho builds for a box and depths -100 to 100.
void OrthoMatrix(const KEOverlayBox &b, float *m) {
    for (int i = 0; i < 16; ++i) m[i] = 0.0f;
    // OpenGL stores matrices by column, so 0, 5 and 10 are the scales and 12 and 13 the shifts.
    // For x from -102.4 to 1126.4 the width is 1228.8, which gives m[0] = 0.00163 and m[12] =
    // -1024 / 1228.8 = -0.833. m[14] stays 0 because the depths lie evenly about 0.
    m[0] = 2.0f / (b.right - b.left);
    m[5] = 2.0f / (b.top - b.bottom);
    m[10] = -2.0f / 200.0f;
    m[12] = -(b.right + b.left) / (b.right - b.left);
    m[13] = -(b.top + b.bottom) / (b.top - b.bottom);
    m[15] = 1.0f;
}

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

}  // namespace

// The canvas fills the window's tighter side and the box grows along the other. 1280x800 has the
// ratio 1.6, so the width becomes 768 * 1.6 = 1228.8, and the extra 204.8 is split into 102.4 on
// each side.
TEST(Overlay, BoxesKeepTheCanvasShapeInAnyWindow) {
    const struct {
        int mode, width, height;
        KEOverlayBox expected;
    } cases[] = {
        {KE_OVERLAY_CANVAS, 800, 600, {0, 1024, 0, 768}},            // same shape: second branch, exact
        {KE_OVERLAY_CANVAS, 1024, 768, {0, 1024, 0, 768}},
        {KE_OVERLAY_CANVAS, 1280, 800, {-102.4f, 1126.4f, 0, 768}},  // wider: margins left and right
        {KE_OVERLAY_CANVAS, 1280, 1024, {0, 1024, -25.6f, 793.6f}},  // taller: margins below and above
        {KE_OVERLAY_WINDOW, 1280, 800, {0, 1280, 0, 800}},
        {KE_OVERLAY_WINDOW, 801, 601, {0, 801, 0, 601}},
    };
    for (const auto &c : cases) {
        KEOverlayBox box;
        ASSERT_TRUE(KEOverlayBounds(c.mode, c.width, c.height, 1024.0f, 768.0f, &box));
        EXPECT_NEAR(c.expected.left, box.left, 1e-3f) << c.width << "x" << c.height;
        EXPECT_NEAR(c.expected.right, box.right, 1e-3f) << c.width << "x" << c.height;
        EXPECT_NEAR(c.expected.bottom, box.bottom, 1e-3f) << c.width << "x" << c.height;
        EXPECT_NEAR(c.expected.top, box.top, 1e-3f) << c.width << "x" << c.height;
    }
    KEOverlayBox box;
    EXPECT_FALSE(KEOverlayBounds(2, 800, 600, 1024.0f, 768.0f, &box));
    ASSERT_TRUE(KEOverlayBounds(KE_OVERLAY_CANVAS, 800, 600, 1024.0f, 768.0f, &box));
    EXPECT_EQ(0.0f, box.left);  // exactly, not nearly
    EXPECT_EQ(1024.0f, box.right);
}

class OverlayGL : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ketest::OpenGLWindow(320, 240)) GTEST_SKIP() << "no display: " << SDL_GetError();
    }
};

TEST_F(OverlayGL, BeginSetsTheModeProjectionAndEndRestoresBothMatrices) {
    // The overlay takes its size from the preferences and not from the 320x240 window, which is
    // why the boxes below are computed for 1280x800.
    gPreferences.screenWidth = 1280;
    gPreferences.screenHeight = 800;
    KESetPerspective(320, 240);
    float perspective[16];
    glGetFloatv(GL_PROJECTION_MATRIX, perspective);
    // It must differ from the identity, or a missing restore would go unnoticed.
    glTranslatef(5, 6, 7);  // a modelview of the caller's
    float modelview[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);

    for (int mode : {KE_OVERLAY_WINDOW, KE_OVERLAY_CANVAS}) {
        KEBeginOverlay(mode);
        KEOverlayBox box;
        KEOverlayBounds(mode, 1280, 800, 1024.0f, 768.0f, &box);
        float ortho[16];
        OrthoMatrix(box, ortho);
        ExpectMatrixNear(ortho, GL_PROJECTION_MATRIX);
        ExpectMatrixNear(kIdentity, GL_MODELVIEW_MATRIX);
        GLint current = 0;
        glGetIntegerv(GL_MATRIX_MODE, &current);
        EXPECT_EQ(GL_MODELVIEW, current);
        KEEndOverlay();
        ExpectMatrixNear(perspective, GL_PROJECTION_MATRIX);
        ExpectMatrixNear(modelview, GL_MODELVIEW_MATRIX);
    }
    KEBeginOverlay(9);  // unknown mode: the projection stays the identity
    ExpectMatrixNear(kIdentity, GL_PROJECTION_MATRIX);
    KEEndOverlay();
    // An error flag stays set until glGetError reads it, so this one check covers the calls before
    // it.
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_F(OverlayGL, PerspectiveIs85DegreesFrom1To3000) {
    KESetPerspective(320, 240);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(0, viewport[0]);
    EXPECT_EQ(320, viewport[2]);
    EXPECT_EQ(240, viewport[3]);
    // The angle is half of 85 degrees in radians, so f = 1 / tan(42.5 degrees) = 1.091, and the x
    // scale is f / 1.333 = 0.818.
    const float f = 1.0f / std::tan(85.0f * 3.14159265f / 360.0f);
    float expected[16] = {};
    expected[0] = f / (320.0f / 240.0f);
    expected[5] = f;
    expected[10] = (3000.0f + 1.0f) / (1.0f - 3000.0f);
    expected[11] = -1.0f;
    expected[14] = 2.0f * 3000.0f * 1.0f / (1.0f - 3000.0f);
    ExpectMatrixNear(expected, GL_PROJECTION_MATRIX);
    ExpectMatrixNear(kIdentity, GL_MODELVIEW_MATRIX);
}
