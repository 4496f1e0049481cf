// The data folder the build makes loads whole, on a real OpenGL context, and
// its models have the sizes and places the battle expects of them.
#include <GL/glew.h>
#include <SDL/SDL_image.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/rendering/KEModel.h"
#include "engine/rendering/KETexture.h"
#include "engine/resources/KEModelCache.h"
#include "tests/GLTestWindow.h"

namespace {

const std::string kData = std::string(KE_BUILD_DATA) + "/";
const char *const kModels[] = {"models/tank", "models/turret", "models/bullet", "models/barrier", "models/ground"};
const char *const kSprites[] = {"textures/cursor.png",    "textures/explosion.png", "textures/explosion2.png",
                                "textures/ringblast.png", "textures/exhaust.png",   "textures/trail.png"};

bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

class DataFolder : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        ASSERT_TRUE(ketest::OpenGLWindow(320, 240));
        ASSERT_EQ(glewInit(), GLEW_OK);
    }
    static KEModel *Model(const char *name) {
        KEModel *model = nullptr;
        LoadModel(&model, kData + name, 1.0f);
        return model;
    }
};

}  // namespace

TEST_F(DataFolder, EveryModelAndTextureOfTheGameLoadsWithoutAFailureLine) {
    testing::internal::CaptureStdout();
    for (const char *name : kModels) {
        KEModel *model = Model(name);
        EXPECT_FALSE(model->faces.empty()) << name;
        EXPECT_NE(model->texture, nullptr) << name;
        EXPECT_NE(model->displayList, 0u) << name;
    }
    KETexture *texture = nullptr;
    LoadTexture(&texture, kData + "textures/strip.png", 0);
    EXPECT_NE(texture, nullptr);
    for (const char *name : kSprites) {
        LoadTexture(&texture, kData + name, 1);
        EXPECT_NE(texture, nullptr) << name;
    }
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(log.find("Couldn't"), std::string::npos) << log;
    EXPECT_EQ(log.find("error"), std::string::npos) << log;
    EXPECT_NE(log.find("Loaded model: " + kData + "models/tank.obj\n"), std::string::npos);
    EXPECT_NE(log.find("Loaded texture: " + kData + "models/tank.jpg\n"), std::string::npos);
}

TEST_F(DataFolder, EveryImageIsAPowerOfTwoOnEachSide) {
    std::vector<std::string> files = {"textures/strip.png"};
    for (const char *name : kSprites) files.push_back(name);
    for (const char *name : kModels) files.push_back(std::string(name) + ".jpg");
    for (const std::string &file : files) {
        SDL_Surface *image = IMG_Load((kData + file).c_str());
        ASSERT_NE(image, nullptr) << file;
        EXPECT_TRUE(IsPowerOfTwo(image->w) && IsPowerOfTwo(image->h)) << file;
        SDL_FreeSurface(image);
    }
}

TEST_F(DataFolder, FontsAreInPlace) {
    for (const char *font : {"fonts/Univers.ttf", "fonts/Anklepants.ttf"}) {
        std::FILE *file = std::fopen((kData + font).c_str(), "rb");
        EXPECT_NE(file, nullptr) << font;
        if (file) std::fclose(file);
    }
}

TEST_F(DataFolder, ModelsHaveTheSizesTheBattleExpects) {
    const KEModel *tank = Model("models/tank");
    // The tank's origin is its centre at shell height.
    EXPECT_NEAR(tank->boundsMin.x + tank->boundsMax.x, 0.0f, 1.0f);
    EXPECT_NEAR(tank->boundsMin.z + tank->boundsMax.z, 0.0f, 2.0f);
    EXPECT_LT(tank->boundsMin.y, -2.0f);
    EXPECT_GT(tank->boundsMax.y, 1.0f);
    // The barrel points along -z and ends a little short of the muzzle flash 65 ahead.
    const KEModel *turret = Model("models/turret");
    EXPECT_NEAR(turret->boundsMin.z, -60.0f, 1.0f);
    EXPECT_LT(turret->boundsMax.z, 15.0f);
    // A shell is small and heads along -z.
    const KEModel *bullet = Model("models/bullet");
    EXPECT_LT(bullet->boundsMin.z, -3.0f);
    EXPECT_LT(bullet->boundsMax.x - bullet->boundsMin.x, 3.0f);
    // The barrier is a box centred on its origin, wide across x.
    const KEModel *barrier = Model("models/barrier");
    for (float sum : {barrier->boundsMin.x + barrier->boundsMax.x, barrier->boundsMin.y + barrier->boundsMax.y,
                      barrier->boundsMin.z + barrier->boundsMax.z})
        EXPECT_NEAR(sum, 0.0f, 0.01f);
    EXPECT_GT(barrier->boundsMax.x - barrier->boundsMin.x, 4.0f * (barrier->boundsMax.z - barrier->boundsMin.z));
    EXPECT_GT(barrier->boundsMax.y, 2.0f);  // a shell at height 0 meets it
    // The ground covers the arena just below the strip at height 0.
    const KEModel *ground = Model("models/ground");
    EXPECT_FLOAT_EQ(ground->boundsMin.x, -500.0f);
    EXPECT_FLOAT_EQ(ground->boundsMax.z, 500.0f);
    EXPECT_LT(ground->boundsMin.y, 0.0f);
    EXPECT_GT(ground->boundsMin.y, -5.0f);
    EXPECT_GT(ground->normals[0].y, 0.99f);  // it faces the camera above
}
