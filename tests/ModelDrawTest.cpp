// What a model's display list sends to OpenGL, read back through feedback
// mode, and what KEModel::Draw binds.
#include <GL/glew.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/rendering/KEModel.h"
#include "engine/rendering/KEModelBatch.h"
#include "engine/rendering/KETexture.h"
#include "engine/resources/KEModelCache.h"
#include "tests/GLTestWindow.h"

namespace {

struct FedVertex {
    float x, y, z, s, t;
};

// The vertices of the model's triangles as GL transformed them (identity
// matrices, so window = position mapped by the viewport), with their texture
// coordinates. The current texture coordinate is set to (7, 7) beforehand.
std::vector<FedVertex> Feed(KEModel &model) {
    std::vector<GLfloat> buffer(4096);
    glFeedbackBuffer(GLsizei(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    glMultiTexCoord2f(GL_TEXTURE0, 7.0f, 7.0f);
    model.Draw();
    const GLint count = glRenderMode(GL_RENDER);
    std::vector<FedVertex> vertices;
    // Each polygon token: GL_POLYGON_TOKEN, n, then n vertices of 3 + 4 + 4 values.
    for (GLint i = 0; i < count;) {
        if (GLint(buffer[size_t(i)]) != GL_POLYGON_TOKEN) break;
        const int n = int(buffer[size_t(i) + 1]);
        i += 2;
        for (int v = 0; v < n; ++v, i += 11)
            vertices.push_back({buffer[size_t(i)], buffer[size_t(i) + 1], buffer[size_t(i) + 2], buffer[size_t(i) + 7],
                                buffer[size_t(i) + 8]});
    }
    return vertices;
}

const char *kTriangle = "v 0 0 0\nv -0.5 0 0\nv 0 0.5 0\nvt 0 1\nvt 0.5 1 0\nvt 0 0.5\n";

class ModelDraw : public ::testing::Test {
protected:
    std::string folder;

    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        ASSERT_TRUE(ketest::OpenGLWindow(200, 200));
        ASSERT_EQ(glewInit(), GLEW_OK);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_CULL_FACE);
        folder = "/tmp/kestrel-model-test-" + std::to_string(getpid()) + "/";
        std::system(("mkdir -p " + folder).c_str());
    }
    void TearDown() override {
        if (!folder.empty()) std::system(("rm -rf " + folder).c_str());
    }
    KEModel *Load(const std::string &name, const std::string &text) {
        std::FILE *file = std::fopen((folder + name + ".obj").c_str(), "w");
        std::fputs(text.c_str(), file);
        std::fclose(file);
        KEModel *model = nullptr;
        testing::internal::CaptureStdout();
        LoadModel(&model, folder + name, 100.0f);
        testing::internal::GetCapturedStdout();
        return model;
    }
    // kTriangle's textured triangle with a texture of one solid colour
    // (0xAABBGGRR), or with none when rgba is 0.
    KEModel *Solid(const std::string &name, Uint32 rgba) {
        if (rgba != 0) {
            SDL_Surface *image = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000);
            SDL_FillRect(image, nullptr, rgba);
            SDL_SaveBMP(image, (folder + name + ".jpg").c_str());
            SDL_FreeSurface(image);
        }
        return Load(name, std::string(kTriangle) + "f 1/1 2/2 3/3\n");
    }
};

}  // namespace

TEST_F(ModelDraw, CornersCarryTheirTextureCoordinatesOnlyWhenTheFaceHasThem) {
    const struct {
        const char *name, *face;
        bool textured;
    } cases[] = {{"slashes3", "f 1/1/1 2/2/1 3/3/1", true},
                 {"slashes2", "f 1/1 2/2 3/3", true},
                 {"normals", "f 1//1 2//1 3//1", false},
                 {"plain", "f 1 2 3", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.face);
        KEModel *model = Load(c.name, std::string(kTriangle) + c.face + "\n");
        const std::vector<FedVertex> fed = Feed(*model);
        ASSERT_EQ(fed.size(), 3u);
        // Vertex 2 (-0.5, 0, 0) turned half about y lies at x 0.5: window x 150.
        EXPECT_NEAR(fed[1].x, 150.0f, 0.5f);
        EXPECT_NEAR(fed[2].y, 150.0f, 0.5f);
        if (c.textured) {
            EXPECT_FLOAT_EQ(fed[0].s, -0.0f);  // two-value form: (-u, 1 - v)
            EXPECT_FLOAT_EQ(fed[0].t, 0.0f);
            EXPECT_FLOAT_EQ(fed[1].s, 0.5f);   // three-value form: (u, 1 - v)
            EXPECT_FLOAT_EQ(fed[2].t, 0.5f);
        } else {
            for (const FedVertex &v : fed) EXPECT_FLOAT_EQ(v.s, 7.0f);
        }
    }
}

TEST_F(ModelDraw, DrawBindsTheModelsTextureOrSwitchesTexturingOff) {
    KEModel *bare = Load("bare", std::string(kTriangle) + "f 1 2 3\n");
    EXPECT_EQ(bare->texture, nullptr);
    glEnable(GL_TEXTURE_2D);
    bare->Draw();
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));

    SDL_Surface *image = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000);
    SDL_SaveBMP(image, (folder + "skinned.jpg").c_str());  // the loader goes by the content
    SDL_FreeSurface(image);
    KEModel *skinned = Load("skinned", std::string(kTriangle) + "f 1 2 3\n");
    ASSERT_NE(skinned->texture, nullptr);
    skinned->Draw();
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), skinned->texture->textureName);
}

TEST_F(ModelDraw, AModelWithNoFacesDrawsNothing) {
    KEModel *model = Load("points", "v 1 2 3\n");
    EXPECT_NE(model->displayList, 0u);
    EXPECT_TRUE(Feed(*model).empty());
    KEModel *missing = nullptr;
    testing::internal::CaptureStdout();
    LoadModel(&missing, folder + "absent", 1.0f);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(missing->displayList, 0u);
    EXPECT_TRUE(Feed(*missing).empty());
}

namespace {

// The colour of the window pixel (x, y upward) as 0xRRGGBB.
unsigned PixelAt(int x, int y) {
    unsigned char rgb[3] = {0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    return unsigned(rgb[0]) << 16 | unsigned(rgb[1]) << 8 | rgb[2];
}

}  // namespace

TEST_F(ModelDraw, ABatchDrawsEachModelWithItsOwnTextureAndLeavesTheLastRunsState) {
    KEModel *red = Solid("solidred", 0xFF0000FF);
    KEModel *blue = Solid("solidblue", 0xFFFF0000);
    KEModel *bare = Solid("solidnone", 0);
    ASSERT_NE(red->texture, nullptr);
    ASSERT_NE(blue->texture, nullptr);
    ASSERT_EQ(bare->texture, nullptr);
    // The triangle spans 0.5 of the window's half-width from where it is put:
    // three places side by side, sampled 10 pixels inside each.
    const float placesX[3] = {-0.9f, -0.3f, 0.3f};
    const struct {
        const char *order;
        KEModel *models[3];
        unsigned colours[3];
        const KETexture *lastRun;
    } cases[] = {
        {"red blue", {red, blue, nullptr}, {0xFF0000, 0x0000FF, 0}, blue->texture},
        {"red bare blue", {red, bare, blue}, {0xFF0000, 0xFFFFFF, 0x0000FF}, blue->texture},
        {"red blue bare", {red, blue, bare}, {0xFF0000, 0x0000FF, 0xFFFFFF}, nullptr},
        {"bare red red", {bare, red, red}, {0xFFFFFF, 0xFF0000, 0xFF0000}, red->texture},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.order);
        ketest::ClearWindow();
        KEModelBatch batch;
        batch.Begin();
        for (int i = 0; i < 3 && c.models[i]; ++i)
            batch.Add(c.models[i], KEVector3(placesX[i], -0.5f, 0.0f), KEQuaternion());
        batch.End();
        for (int i = 0; i < 3 && c.models[i]; ++i)
            EXPECT_EQ(PixelAt(int((placesX[i] + 1.0f) * 100.0f) + 10, 60), c.colours[i]) << "model " << i;
        EXPECT_EQ(bool(glIsEnabled(GL_TEXTURE_2D)), c.lastRun != nullptr);
        if (c.lastRun) {
            GLint bound = 0;
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
            EXPECT_EQ(GLuint(bound), c.lastRun->textureName);
        }
    }
}

TEST_F(ModelDraw, ABatchKeepsTheOrderOfDrawsThatMayTouchAndGroupsTheOthers) {
    KEModel *red = Solid("orderred", 0xFF0000FF);
    KEModel *blue = Solid("orderblue", 0xFFFF0000);
    const KEVector3 here(-0.25f, -0.25f, 0.0f);
    const struct {
        const char *order;
        float apart;  // how far the second and third draws lie from the first, world units
        int runs;
        unsigned seen;  // at the first draw's place
    } cases[] = {
        // Red, blue, red at one place: the last red is drawn last, over the blue.
        {"all at one place", 0.0f, 3, 0xFF0000},
        // Far apart nothing can meet: both reds share a run, ahead of the blue.
        {"far apart", 300.0f, 2, 0xFF0000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.order);
        ketest::ClearWindow();
        KEModelBatch batch;
        batch.Begin();
        batch.Add(red, here, KEQuaternion());
        batch.Add(blue, here + KEVector3(c.apart, 0.0f, c.apart), KEQuaternion());
        batch.Add(red, here + KEVector3(0.0f, 0.0f, c.apart), KEQuaternion());
        EXPECT_EQ(batch.RunCount(), c.runs);
        batch.End();
        EXPECT_EQ(PixelAt(90, 90), c.seen);
    }
}

TEST_F(ModelDraw, AClosedBatchDrawsAtOnce) {
    KEModel *red = Solid("oncered", 0xFF0000FF);
    ketest::ClearWindow();
    KEModelBatch batch;
    batch.Add(red, KEVector3(-0.25f, -0.25f, 0.0f), KEQuaternion());
    EXPECT_EQ(batch.RunCount(), 0);
    EXPECT_EQ(PixelAt(90, 90), 0xFF0000u);
}

// The grid cell of a position needs no GL: anything beyond the grid, however
// far, infinite or not a number, lands in a border cell (a whole number made
// from such a float would be undefined).
TEST(ModelBatchCells, APositionBeyondTheGridFallsInTheBorderCell) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char *what;
        float coordinate;
        int cell;
    } cases[] = {
        {"the grid's first corner", -640.0f, 0},
        {"the arena's centre", 0.0f, 40},
        {"just inside the far edge", 639.0f, 79},
        {"just beyond the far edge", 641.0f, 79},
        {"far beyond the far edge", 1e30f, 79},
        {"far beyond the near edge", -1e30f, 0},
        {"infinitely far", inf, 79},
        {"infinitely far the other way", -inf, 0},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), 0},
        {"largest float", std::numeric_limits<float>::max(), 79},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(KEModelBatch::CellOf(c.coordinate), c.cell);
    }
}
