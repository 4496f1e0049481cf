// What a model's display list sends to OpenGL, read back through feedback
// mode, and what KEModel::Draw binds.
#include <GL/glew.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/KEModel.h"
#include "engine/KEModelCache.h"
#include "engine/KETexture.h"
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
};

const char *kTriangle = "v 0 0 0\nv -0.5 0 0\nv 0 0.5 0\nvt 0 1\nvt 0.5 1 0\nvt 0 0.5\n";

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
