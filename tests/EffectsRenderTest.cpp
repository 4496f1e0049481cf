// Drawing the effects under Xvfb: additive and alpha-blended batches give the
// pixels they should, texture corners land where they belong, effects write
// no depth, and the GL state is back to the game's after every Render.

#include <gtest/gtest.h>

#include <GL/glu.h>

#include "engine/effects/KEEmitter.h"
#include "engine/rendering/KETexture.h"
#include "tests/EffectsFixture.h"
#include "tests/GLTestWindow.h"

namespace {

const int kSide = 64;   // window pixels; the view spans 64 world units, so one unit a pixel

class EffectsRender : public ::testing::Test {
protected:
    EffectsFixture fixture;

    void SetUp() override {
        if (!ketest::OpenGLWindow(kSide, kSide)) GTEST_SKIP() << "no display";
        ketest::ClearWindow();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-kSide / 2, kSide / 2, -kSide / 2, kSide / 2, 1.0, 1000.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        fixture.camera.Apply();   // from (0, 600, 0) straight down, -z at the top
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }

    // A one-particle emitter: a square of half-size 8 at (x, 0, z).
    static KEEmitter *Sprite(float x, float z, KEColor color, float life, GLenum source,
                             GLenum destination, KETexture *texture = nullptr) {
        KEEmitter *e = new KEEmitter(1, kEmitterExplosion);
        e->blendSource = source;
        e->blendDestination = destination;
        e->texture = texture;
        KEParticle &p = e->particles[0];
        p.position = KEVector3(x, 0, z);
        p.size = 8.0f;
        p.color = color;
        p.life = life;
        return e;
    }

    // The colour at world point (x, 0, z), 0 to 255 per channel.
    static void Pixel(float x, float z, unsigned char rgba[4]) {
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(int(kSide / 2 + x), int(kSide / 2 - z), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    }
};

TEST_F(EffectsRender, AdditiveBatchesAddAndAlphaBatchesBlend) {
    Sprite(-16, 0, KEColor(0.3f, 0.0f, 0.0f, 1.0f), 1.0f, GL_ONE, GL_ONE);
    Sprite(-16, 0, KEColor(0.3f, 0.1f, 0.0f, 1.0f), 1.0f, GL_ONE, GL_ONE);
    Sprite(16, 0, KEColor(0.0f, 1.0f, 0.0f, 1.0f), 0.5f, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    EffectsFixture::Effects()->Render();
    EXPECT_EQ(2, EffectsFixture::Effects()->batchCount);

    unsigned char added[4], blended[4], outside[4];
    Pixel(-16, 0, added);
    Pixel(16, 0, blended);
    Pixel(0, 0, outside);
    EXPECT_NEAR(153, added[0], 3);     // 0.3 + 0.3
    EXPECT_NEAR(26, added[1], 3);      // 0 + 0.1
    EXPECT_NEAR(128, blended[1], 3);   // green at alpha 0.5 over black
    EXPECT_EQ(0, blended[0]);
    EXPECT_EQ(0, outside[0] + outside[1] + outside[2]);
}

TEST_F(EffectsRender, TextureCornersRunAcrossTheQuad) {
    // 8 x 8 texels: the left half red, the right half green.
    SDL_Surface *image = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 32, 0x000000FF, 0x0000FF00,
                                              0x00FF0000, 0xFF000000);
    ASSERT_NE(nullptr, image);
    Uint32 *texels = static_cast<Uint32 *>(image->pixels);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            texels[y * image->pitch / 4 + x] = x < 4 ? 0xFF0000FFu : 0xFF00FF00u;
    KETexture texture;
    texture.textureName = UploadTexture(image, 1);
    SDL_FreeSurface(image);
    ASSERT_NE(0u, texture.textureName);

    Sprite(0, 0, KEColor(1, 1, 1, 1), 1.0f, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, &texture);
    EffectsFixture::Effects()->Render();
    unsigned char left[4], right[4];
    Pixel(-4, 0, left);    // a quarter across: texture u 0.25
    Pixel(4, 0, right);    // three quarters across: u 0.75
    EXPECT_GT(left[0], 200);
    EXPECT_LT(left[1], 50);
    EXPECT_GT(right[1], 200);
    EXPECT_LT(right[0], 50);
}

TEST_F(EffectsRender, EffectsWriteNoDepthButHideBehindWhatDoes) {
    // A solid floor above the ground plane hides the right half.
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glColor4f(0, 0, 1, 1);
    glBegin(GL_QUADS);
    glVertex3f(0, 10, 32);
    glVertex3f(32, 10, 32);
    glVertex3f(32, 10, -32);
    glVertex3f(0, 10, -32);
    glEnd();
    glColor4f(1, 1, 1, 1);
    glEnable(GL_BLEND);
    Sprite(0, 0, KEColor(1, 0, 0, 1), 1.0f, GL_ONE, GL_ONE);
    EffectsFixture::Effects()->Render();

    unsigned char shown[4], hidden[4];
    Pixel(-4, 0, shown);
    Pixel(4, 0, hidden);
    EXPECT_GT(shown[0], 200);
    EXPECT_EQ(0, hidden[0]);
    GLfloat depth = 0;
    glReadPixels(kSide / 2 - 4, kSide / 2, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    EXPECT_FLOAT_EQ(1.0f, depth);   // the sprite left the cleared depth alone
}

TEST_F(EffectsRender, RenderLeavesTheGamesDrawingStateWithOrWithoutEffects) {
    for (int withEffects = 0; withEffects < 2; ++withEffects) {
        if (withEffects) Sprite(0, 0, KEColor(1, 0, 0, 1), 1.0f, GL_ONE, GL_ONE);
        glDisable(GL_CULL_FACE);
        EffectsFixture::Effects()->Render();
        GLint source = 0, destination = 0;
        GLboolean depthWrites = GL_FALSE;
        glGetIntegerv(GL_BLEND_SRC, &source);
        glGetIntegerv(GL_BLEND_DST, &destination);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
        EXPECT_EQ(GL_SRC_ALPHA, source);
        EXPECT_EQ(GL_ONE_MINUS_SRC_ALPHA, destination);
        EXPECT_EQ(GL_TRUE, depthWrites);
        EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
        EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
        EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
        EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
    }
}

TEST_F(EffectsRender, AnEffectWithNothingAliveDrawsNothing) {
    KEEmitter *spent = Sprite(0, 0, KEColor(1, 0, 0, 1), 1.0f, GL_ONE, GL_ONE);
    spent->particles[0].alive = 0;
    EffectsFixture::Effects()->Render();
    EXPECT_EQ(1, EffectsFixture::Effects()->batchCount);
    EXPECT_EQ(0, EffectsFixture::Effects()->batches[0].quadCount);
    unsigned char centre[4];
    Pixel(0, 0, centre);
    EXPECT_EQ(0, centre[0]);
}

}  // namespace
