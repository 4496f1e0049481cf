// Textures, the texture cache and cube maps on a real OpenGL context (the
// display script/test provides): what reaches GL, and what the cache keeps.
#include <GL/glew.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/rendering/KECubeMap.h"
#include "engine/rendering/KETexture.h"
#include "engine/resources/KEPreferences.h"
#include "engine/resources/KETextureCache.h"
#include "tests/GLTestWindow.h"

namespace {

#if SDL_BYTEORDER == SDL_BIG_ENDIAN
// Both sets of masks put red in the first byte in memory and alpha in the last, which is the order
// GL_RGBA with GL_UNSIGNED_BYTE reads.
const Uint32 kMasks[4] = {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF};
#else
const Uint32 kMasks[4] = {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000};
#endif

// An RGBA image whose pixel (x, y) is (x, y, 200, 77).
SDL_Surface *MakeImage(int w, int h) {
    // A software surface can be written through pixels without locking it.
    SDL_Surface *image = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, kMasks[0], kMasks[1], kMasks[2], kMasks[3]);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows are stepped by pitch, which is in bytes and may be more than w * 4.
            Uint8 *p = static_cast<Uint8 *>(image->pixels) + y * image->pitch + x * 4;
            // Each pixel carries its own coordinates, so a moved row or column shows in the
            // texels. The images here are at most 100 pixels a side, so the coordinates fit a
            // byte.
            p[0] = Uint8(x), p[1] = Uint8(y), p[2] = 200, p[3] = 77;
        }
    return image;
}

// A copy of one mipmap level, 4 bytes to a texel and with no gap between rows.
struct Texels {
    int width = 0, height = 0;
    std::vector<Uint8> rgba;
    // Nothing is range-checked. At(99, 59) in a texture 128 wide starts at byte (59 * 128 + 99) *
    // 4 = 30604.
    const Uint8 *At(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
};

// Reads level 0 of whatever is bound on the active unit. The tests call it straight after
// UploadTexture and so rely on the upload leaving its texture bound.
Texels ReadBound(GLenum target = GL_TEXTURE_2D) {
    Texels t;
    glGetTexLevelParameteriv(target, 0, GL_TEXTURE_WIDTH, &t.width);
    glGetTexLevelParameteriv(target, 0, GL_TEXTURE_HEIGHT, &t.height);
    // The size has to be known first, because glGetTexImage writes the whole level without being
    // told how much room there is.
    t.rgba.resize(size_t(t.width) * size_t(t.height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(target, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.rgba.data());
    return t;
}

GLint TexParameter(GLenum name) {
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}

// For a cube map the target is a single face, while the cube map itself must be bound.
GLint LevelParameter(GLenum target, GLenum name) {
    GLint value = 0;
    glGetTexLevelParameteriv(target, 0, name, &value);
    return value;
}

// The number of texture names in use among the first few thousand.
int LiveTextures() {
    int count = 0;
    // glIsTexture is true only for a name that has been bound at least once. The count is useful
    // as a difference, taken before and after a step.
    for (GLuint name = 1; name < 4096; ++name) count += glIsTexture(name) ? 1 : 0;
    return count;
}

// GLEW keeps glActiveTexture in a variable, so a test can put CountingActiveTexture in its place.
// realActiveTexture has to be filled in first, since the counter forwards to it, and calls made
// through realActiveTexture directly aren't counted.
int activeTextureCalls = 0;
PFNGLACTIVETEXTUREPROC realActiveTexture = nullptr;
void GLAPIENTRY CountingActiveTexture(GLenum unit) {
    ++activeTextureCalls;
    realActiveTexture(unit);
}

class Texture : public ::testing::Test {
protected:
    std::string folder;
    // Copied when the fixture is constructed, before SetUp changes anything, so TearDown can
    // restore the settings even after a skip.
    KEPreferences saved = gPreferences;

    void SetUp() override {
        // Skipping here leaves out the test body but not TearDown, which then finds folder still
        // empty.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        ASSERT_TRUE(ketest::OpenGLWindow(256, 256));
        // GLEW looks up its entry points in the current context, so the window has to exist first.
        ASSERT_EQ(glewInit(), GLEW_OK);
        folder = "/tmp/kestrel-texture-test-" + std::to_string(getpid()) + "/";
        std::system(("mkdir -p " + folder).c_str());
        // Compression loses detail, and the texel checks compare exact bytes. Tests that want it
        // switch it on themselves.
        gPreferences.compressTextures = 0;
    }
    void TearDown() override {
        gPreferences = saved;
        if (!folder.empty()) std::system(("rm -rf " + folder).c_str());
    }
    // Writes an image file (BMP inside; the loader goes by the content).
    std::string WriteImage(const std::string &name, int w = 8, int h = 8) {
        SDL_Surface *image = MakeImage(w, h);
        SDL_SaveBMP(image, (folder + name).c_str());
        SDL_FreeSurface(image);
        return folder + name;
    }
    // Deletes the records but leaves their pointers in the map, so it must be the last use of the
    // cache in a test.
    static void ForgetRecords(KETextureCache &cache) {
        for (auto &entry : cache.textures) delete entry.second;
    }
};

}  // namespace

TEST_F(Texture, ImageIsPaddedToPowersOfTwoWithTransparentBlack) {
    SDL_Surface *image = MakeImage(100, 60);
    const GLuint name = UploadTexture(image, 0);
    SDL_FreeSurface(image);
    ASSERT_NE(name, 0u);
    // The surface is already freed, so these texels can only come from GL's own copy.
    const Texels t = ReadBound();
    ASSERT_EQ(t.width, 128);
    ASSERT_EQ(t.height, 64);
    EXPECT_EQ(t.At(99, 59)[0], 99);
    EXPECT_EQ(t.At(99, 59)[1], 59);
    EXPECT_EQ(t.At(0, 0)[2], 200);
    EXPECT_EQ(t.At(0, 0)[3], 77);  // alpha taken over unchanged
    // The points are the first column right of the image, the far corner, and the first row below
    // the image.
    for (const auto &xy : {std::make_pair(100, 0), std::make_pair(127, 63), std::make_pair(0, 60)})
        for (int c = 0; c < 4; ++c) EXPECT_EQ(t.At(xy.first, xy.second)[c], 0);
}

TEST_F(Texture, FlipReversesEveryRowOfThePaddedTexture) {
    SDL_Surface *image = MakeImage(100, 60);
    ASSERT_NE(UploadTexture(image, 1), 0u);
    SDL_FreeSurface(image);
    // The flip works on the padded height of 64, so row y moves to 63 - y: image row 0 lands on
    // 63, row 59 on 4, and the padding rows 60 to 63 on 3 to 0.
    const Texels t = ReadBound();
    EXPECT_EQ(t.At(5, 63)[1], 0);   // the image's first row is the texture's last
    // A row number of 0 could be padding as well; the 200 shows that this is the image's row.
    EXPECT_EQ(t.At(5, 63)[2], 200);
    EXPECT_EQ(t.At(5, 4)[1], 59);
    EXPECT_EQ(t.At(5, 3)[3], 0);    // the padding now lies at the top
}

TEST_F(Texture, PerSurfaceAlphaIsRestoredAfterTheUpload) {
    SDL_Surface *image = MakeImage(16, 16);
    // With per-surface alpha switched on, an SDL blit would blend the pixels instead of copying
    // them. The upload has to get round that and then leave the surface as it found it.
    SDL_SetAlpha(image, SDL_SRCALPHA | SDL_RLEACCEL, 128);
    // SDL records the RLE request as SDL_RLEACCELOK, so the flags are read back here instead of
    // being compared with the ones passed in.
    const Uint32 flags = image->flags & (SDL_SRCALPHA | SDL_RLEACCELOK);
    ASSERT_NE(UploadTexture(image, 0), 0u);
    EXPECT_EQ(image->flags & (SDL_SRCALPHA | SDL_RLEACCELOK), flags);
    EXPECT_EQ(image->format->alpha, 128);
    EXPECT_EQ(ReadBound().At(3, 3)[3], 77);
    SDL_FreeSurface(image);
}

TEST_F(Texture, FiltersFollowTheTrilinearSetting) {
    // A setting of 2 counts as on here, unlike compression, where only 1 does.
    const struct {
        int trilinear;
        GLint minFilter;
    } cases[] = {{1, GL_LINEAR_MIPMAP_LINEAR}, {0, GL_LINEAR_MIPMAP_NEAREST}, {2, GL_LINEAR_MIPMAP_LINEAR}};
    for (const auto &c : cases) {
        gPreferences.trilinearFiltering = c.trilinear;
        SDL_Surface *image = MakeImage(32, 16);
        ASSERT_NE(UploadTexture(image, 0), 0u);
        SDL_FreeSurface(image);
        EXPECT_EQ(TexParameter(GL_TEXTURE_MIN_FILTER), c.minFilter);
        EXPECT_EQ(TexParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
        EXPECT_EQ(TexParameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
        EXPECT_EQ(TexParameter(GL_TEXTURE_WRAP_T), GL_REPEAT);
        GLint level1 = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &level1);
        // Half of 32. A level that was never made would report a width of 0.
        EXPECT_EQ(level1, 16);  // mipmaps are there
    }
}

TEST_F(Texture, CompressionOnlyWhenTheSettingIsExactlyOne) {
    if (!GLEW_EXT_texture_compression_s3tc) GTEST_SKIP() << "no S3TC";
    for (int setting : {0, 1, 2}) {
        SCOPED_TRACE(setting);
        gPreferences.compressTextures = setting;
        SDL_Surface *image = MakeImage(64, 64);
        ASSERT_NE(UploadTexture(image, 0), 0u);
        SDL_FreeSurface(image);
        // The driver's own answer is checked, so a 2 has to leave the texture uncompressed just as
        // 0 does.
        EXPECT_EQ(LevelParameter(GL_TEXTURE_2D, GL_TEXTURE_COMPRESSED), setting == 1 ? GL_TRUE : GL_FALSE);
        if (setting == 1) {
            EXPECT_EQ(LevelParameter(GL_TEXTURE_2D, GL_TEXTURE_INTERNAL_FORMAT), GL_COMPRESSED_RGBA_S3TC_DXT5_EXT);
        }
        GLint level1 = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &level1);
        // The mipmaps have to be there with and without compression: half of 64 is 32.
        EXPECT_EQ(level1, 32);
    }
}

TEST_F(Texture, AnisotropyIsSetOnlyWhenAsked) {
    if (!GLEW_EXT_texture_filter_anisotropic) GTEST_SKIP() << "no anisotropic filtering";
    for (int setting : {0, 4}) {
        gPreferences.maxAnisotropy = setting;
        SDL_Surface *image = MakeImage(8, 8);
        ASSERT_NE(UploadTexture(image, 0), 0u);
        SDL_FreeSurface(image);
        GLfloat value = 0.0f;
        glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &value);
        // 1 is GL's default, so a setting of 0 must leave the parameter alone.
        EXPECT_EQ(value, setting ? 4.0f : 1.0f);
    }
}

TEST_F(Texture, ImagesBeyondTheSizeLimitAreRefusedBeforeTheCopy) {
    SDL_Surface *image = MakeImage(100, 60);
    // The width of 100 is over the limit of 64. A limit of 0, which KEMaxTextureSize gives without
    // a context, refuses the image as well.
    EXPECT_EQ(KEMakeUploadImage(image, 0, 64), nullptr);
    EXPECT_EQ(KEMakeUploadImage(image, 0, 0), nullptr);
    // The limit is held against the image's own size, so 100 lets it through although the padded
    // copy is 128 wide. The caller owns the copy and frees it.
    SDL_Surface *copy = KEMakeUploadImage(image, 0, 100);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->w, 128);
    SDL_FreeSurface(copy);
    SDL_FreeSurface(image);
    EXPECT_GE(KEMaxTextureSize(), 1024);
}

TEST_F(Texture, CacheDecodesAFileOnce) {
    KETextureCache cache;
    const std::string file = WriteImage("once.png");
    KETexture *first = nullptr, *second = nullptr;
    testing::internal::CaptureStdout();
    // Get returns 1 only for the call that did the loading. The second call returns 0 and still
    // delivers the texture, so a caller has to judge success by the pointer.
    EXPECT_EQ(cache.Get(&first, file, 0), 1);
    EXPECT_EQ(cache.Get(&second, file, 1), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Loaded texture: " + file + "\n");
    ASSERT_NE(first, nullptr);
    // The last argument differed between the calls, yet both got one record: the file name alone
    // finds it, and the first call settles how it was loaded.
    EXPECT_EQ(first, second);
    EXPECT_NE(first->textureName, 0u);
    EXPECT_EQ(cache.loads, 1);
    EXPECT_EQ(cache.lookups, 2);
    ForgetRecords(cache);
}

TEST_F(Texture, CacheTriesAFailedFileOnce) {
    KETextureCache cache;
    // A pointer that is neither null nor valid, so the null found below must have been written by
    // the failed Get.
    KETexture *texture = reinterpret_cast<KETexture *>(1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(cache.Get(&texture, folder + "missing.png", 0), 0);
    EXPECT_EQ(texture, nullptr);
    WriteImage("missing.png");  // appears later: still failed for this run
    EXPECT_EQ(cache.Get(&texture, folder + "missing.png", 0), 0);
    // An empty name fails without a log line, but it counts as a lookup and is kept like the
    // missing file.
    EXPECT_EQ(cache.Get(&texture, "", 0), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Couldn't load image: " + folder + "missing.png\n");
    EXPECT_EQ(texture, nullptr);
    EXPECT_EQ(cache.loads, 0);
    EXPECT_EQ(cache.lookups, 3);
    EXPECT_EQ(cache.textures.size(), 2u);  // both names are kept as failed
}

TEST_F(Texture, PreloadRemembersNoFailure) {
    KETextureCache cache;
    testing::internal::CaptureStdout();
    // Unlike Get, a failed Preload leaves no entry, so the second call finds the file once it
    // exists. The third returns 0 because the texture is already held, and all three count as
    // lookups.
    EXPECT_EQ(cache.Preload(folder + "later.png", 0), 0);
    EXPECT_TRUE(cache.textures.empty());
    WriteImage("later.png");
    EXPECT_EQ(cache.Preload(folder + "later.png", 0), 1);
    EXPECT_EQ(cache.Preload(folder + "later.png", 0), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(cache.loads, 1);
    EXPECT_EQ(cache.lookups, 3);
    ForgetRecords(cache);
}

TEST_F(Texture, LoadTextureGoesThroughTheSharedCache) {
    const std::string file = WriteImage("shared.png");
    KETexture *a = nullptr, *b = nullptr;
    testing::internal::CaptureStdout();
    EXPECT_EQ(LoadTexture(&a, file, 1), 1);
    // The 0 means already loaded, as with Get. Nothing is deleted afterwards, because the record
    // belongs to a cache that this test doesn't own.
    EXPECT_EQ(LoadTexture(&b, file, 0), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(a, b);
    EXPECT_NE(a, nullptr);
}

TEST_F(Texture, BindingANullOrEmptyTextureSwitchesTexturingOff) {
    const KETexture empty;
    const KETexture *const textures[] = {nullptr, &empty};
    for (const KETexture *texture : textures) {
        // Switched on before each call, so the disabled state can only come from BindTexture.
        glEnable(GL_TEXTURE_2D);
        BindTexture(texture, 0);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    }
}

TEST_F(Texture, BindingSelectsTheUnitOnlyAboveZeroAndOnlyWhenItExists) {
    SDL_Surface *image = MakeImage(8, 8);
    KETexture texture;
    texture.textureName = UploadTexture(image, 0);
    SDL_FreeSurface(image);
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    // Saved before the swap, or the counter would have nothing to forward to.
    realActiveTexture = glActiveTexture;
    glActiveTexture = CountingActiveTexture;
    const struct {
        int unit;
        int calls;
        // Unit 0 needs no switch. Unit 1 takes two calls, one to select it and one to go back.
        // units is one past the last valid index: one call is expected, and the texture ends up on
        // unit 0.
        GLenum boundOn;
    } cases[] = {{0, 0, GL_TEXTURE0}, {1, 2, GL_TEXTURE1}, {units, 1, GL_TEXTURE0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.unit);
        activeTextureCalls = 0;
        // Both units are emptied for each row, so a binding left by the row before can't satisfy
        // the checks. Going through realActiveTexture keeps this out of the count.
        for (GLenum unit : {GL_TEXTURE0, GL_TEXTURE1}) {
            realActiveTexture(unit);
            glBindTexture(GL_TEXTURE_2D, 0);
            glDisable(GL_TEXTURE_2D);
        }
        realActiveTexture(GL_TEXTURE0);
        BindTexture(&texture, c.unit);
        EXPECT_EQ(activeTextureCalls, c.calls);
        GLint active = 0;
        // The active unit is read before the test selects boundOn, which would overwrite the
        // answer.
        glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
        EXPECT_EQ(GLenum(active), GLenum(GL_TEXTURE0));
        realActiveTexture(c.boundOn);
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(GLuint(bound), texture.textureName);
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
        realActiveTexture(GL_TEXTURE0);
    }
    // The pointer is shared by the whole program, so it has to be put back. The loop uses only
    // EXPECT checks, which don't leave the test early, so this line is reached.
    glActiveTexture = realActiveTexture;
}

TEST_F(Texture, CubeMapReadsSixFacesInOrder) {
    // The order is that of GL's face targets, which are consecutive numbers from POSITIVE_X on.
    // Adding face to the first target below depends on it.
    const char *suffixes[] = {"+x", "-x", "+y", "-y", "+z", "-z"};
    std::string expected;
    for (int i = 0; i < 6; ++i) expected += "Loaded cubemap face: " + WriteImage(std::string("sky") + suffixes[i] + ".png", 20, 20) + "\n";
    for (int setting : {0, 1, 2}) {
        SCOPED_TRACE(setting);
        gPreferences.compressTextures = setting;
        testing::internal::CaptureStdout();
        const KECubeMap cube(folder + "sky", 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), expected);
        ASSERT_NE(cube.textureName, 0u);
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_CUBE_MAP, &bound);
        EXPECT_EQ(GLuint(bound), cube.textureName);
        for (int face = 0; face < 6; ++face) {
            const GLenum target = GL_TEXTURE_CUBE_MAP_POSITIVE_X + face;
            // The 20-pixel faces are padded to the next power of two, as flat textures are.
            EXPECT_EQ(LevelParameter(target, GL_TEXTURE_WIDTH), 32);
            EXPECT_EQ(LevelParameter(target, GL_TEXTURE_COMPRESSED), setting == 1 ? GL_TRUE : GL_FALSE);
        }
        GLint generate = -1;
        glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_GENERATE_MIPMAP, &generate);
        // The filter checked next needs mipmaps, but automatic generation has to be off again by
        // the time the constructor returns. The starting value of -1 keeps a failed query from
        // passing as GL_FALSE.
        EXPECT_EQ(generate, GL_FALSE);
        glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, &generate);
        EXPECT_EQ(generate, GL_LINEAR_MIPMAP_LINEAR);
    }
}

TEST_F(Texture, CubeMapStopsAtAMissingFaceAndFreesWhatItMade) {
    WriteImage("box+x.png");
    WriteImage("box-x.png");
    WriteImage("box-y.png");  // after the missing face: never opened
    // Counted before the cube map is built, so a texture left over from the two faces that do load
    // would raise the second count.
    const int before = LiveTextures();
    testing::internal::CaptureStdout();
    const KECubeMap cube(folder + "box", 0);
    // The log ends at +y, the third face. No line for -y, though its file exists, shows that
    // loading stopped there.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Loaded cubemap face: " + folder + "box+x.png\nLoaded cubemap face: " + folder +
                  "box-x.png\nCouldn't load cubemap face: " + folder + "box+y.png\n");
    EXPECT_EQ(cube.textureName, 0u);
    EXPECT_EQ(LiveTextures(), before);
}

TEST_F(Texture, CubeMapOfAnEmptyBaseMakesNothing) {
    const int before = LiveTextures();
    testing::internal::CaptureStdout();
    const KECubeMap cube("", 0);
    // No failure line is expected either: an empty base means no cube map was asked for, unlike a
    // missing face.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(cube.textureName, 0u);
    EXPECT_EQ(LiveTextures(), before);
}
