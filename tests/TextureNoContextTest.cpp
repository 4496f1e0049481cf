// Without an OpenGL context an upload gives no texture name: the loader
// reports the file as failed and the cache keeps it as failed.
#include <gtest/gtest.h>

#include <string>

#include "engine/rendering/KETexture.h"
#include "engine/resources/KETextureCache.h"

TEST(TextureWithoutContext, AnUploadThatGivesNoNameIsAFailure) {
    const std::string file = std::string(KE_BUILD_DATA) + "/textures/cursor.png";
    KETextureCache cache;
    KETexture *texture = nullptr;
    testing::internal::CaptureStdout();
    EXPECT_EQ(cache.Get(&texture, file, 1), 0);
    EXPECT_EQ(cache.Get(&texture, file, 1), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Couldn't load image: " + file + "\n");
    EXPECT_EQ(texture, nullptr);
    EXPECT_EQ(cache.loads, 0);
    EXPECT_EQ(KEMaxTextureSize(), 0);
}
