// Text printed with the font manager lands where its pen origin and alignment
// put it on the 1024 x 768 canvas: read back from a window of that size.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/console/KEFontManager.h"
#include "tests/GLTestWindow.h"

namespace {

const char *kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char *kOtherFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const float kSlack = 2.0f;  // pixels of antialiasing at a glyph's edge

class FontManager : public ::testing::Test {
protected:
    KEFontManager *fonts = KEFontManager::Instance();
    KEVector3 min, max;  // "FPS 60" measured at the origin

    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        ASSERT_TRUE(ketest::OpenGLWindow(1024, 768));
        fonts->SetFont(kFont, 24);
        ASSERT_TRUE(fonts->HasCurrentFont());
        fonts->TextBounds("FPS 60", KE_TEXT_LEFT, &min, &max);
        ketest::ClearWindow();
    }
    float Width() const { return max.x - min.x; }

    // The ink must fill the measured box placed with its origin at (x, y), scaled.
    void ExpectInkAt(float x, float y, float scale) {
        const ketest::InkBox ink = ketest::ReadInk();
        ASSERT_FALSE(ink.empty);
        EXPECT_NEAR(ink.left, x + scale * min.x, kSlack);
        EXPECT_NEAR(ink.right + 1, x + scale * max.x, kSlack);
        EXPECT_NEAR(ink.bottom, y + scale * min.y, kSlack);
        EXPECT_NEAR(ink.top + 1, y + scale * max.y, kSlack);
    }
};

}  // namespace

TEST_F(FontManager, LeftAlignedTextStartsAtThePenOrigin) {
    ASSERT_GT(Width(), 40.0f);
    fonts->Print(850.0f, 50.0f, 1.0f, KE_TEXT_LEFT, "FPS %d", 60);
    ExpectInkAt(850.0f, 50.0f, 1.0f);
}

TEST_F(FontManager, CentredTextStartsHalfItsWidthLeftOfX) {
    fonts->Print(512.0f, 50.0f, 1.0f, KE_TEXT_CENTRED, "FPS %d", 60);
    ExpectInkAt(512.0f - Width() / 2.0f, 50.0f, 1.0f);
    EXPECT_NEAR(ketest::ReadInk().CentreX(), 512.0f, kSlack);
}

TEST_F(FontManager, ScaledCentredTextShiftsByHalfTheUnscaledWidth) {
    fonts->Print(512.0f, 300.0f, 2.0f, KE_TEXT_CENTRED, "FPS %d", 60);
    ExpectInkAt(512.0f - Width() / 2.0f, 300.0f, 2.0f);
}

TEST_F(FontManager, RightAlignedTextEndsAtX) {
    fonts->Print(700.0f, 200.0f, 1.0f, KE_TEXT_RIGHT, "FPS %d", 60);
    ExpectInkAt(700.0f - Width(), 200.0f, 1.0f);
}

TEST_F(FontManager, BoundsMoveWithTheAlignment) {
    KEVector3 low, high;
    fonts->TextBounds("FPS 60", KE_TEXT_CENTRED, &low, &high);
    EXPECT_FLOAT_EQ(low.x, min.x - Width() / 2.0f);
    EXPECT_FLOAT_EQ(high.x, max.x - Width() / 2.0f);
    EXPECT_FLOAT_EQ(low.y, min.y);
    fonts->TextBounds("FPS 60", KE_TEXT_RIGHT, &low, &high);
    EXPECT_FLOAT_EQ(high.x, max.x - Width());
    fonts->TextBounds(std::wstring(L"FPS 60"), KE_TEXT_LEFT, &low, &high);
    EXPECT_FLOAT_EQ(low.x, min.x);
    EXPECT_FLOAT_EQ(high.x, max.x);
}

TEST_F(FontManager, WideTextLandsLikeNarrowText) {
    fonts->Print(850.0f, 50.0f, 1.0f, KE_TEXT_LEFT, L"FPS %d", 60);
    ExpectInkAt(850.0f, 50.0f, 1.0f);
}

TEST_F(FontManager, EmptyTextDrawsNothingButSetsTheTextStates) {
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    fonts->Print(100.0f, 100.0f, 1.0f, KE_TEXT_LEFT, "%s", "");
    EXPECT_TRUE(ketest::ReadInk().empty);
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    glDisable(GL_LIGHTING);
}

TEST_F(FontManager, EachFileAndSizeLoadsOnce) {
    const std::size_t before = fonts->LoadedFontCount();
    fonts->SetFont(kOtherFont, 30);
    fonts->SetFont(kOtherFont, 30);
    EXPECT_EQ(fonts->LoadedFontCount(), before + 1);
    fonts->SetFont(kOtherFont, 31);
    EXPECT_EQ(fonts->LoadedFontCount(), before + 2);
    EXPECT_EQ(KEFontManager::FontKey(kOtherFont, 30), std::string(kOtherFont) + "30");
}

TEST_F(FontManager, ACharacterCutShortAtTheEndIsDropped) {
    // Two-, three- and four-byte sequences missing their last byte.
    for (const char *cut : {"FPS 60\xC3", "FPS 60\xE2\x82", "FPS 60\xF0\x9F\x98"}) {
        SCOPED_TRACE(cut);
        KEVector3 low, high;
        fonts->TextBounds(cut, KE_TEXT_LEFT, &low, &high);
        EXPECT_FLOAT_EQ(low.x, min.x);
        EXPECT_FLOAT_EQ(high.x, max.x);
        ketest::ClearWindow();
        fonts->Print(850.0f, 50.0f, 1.0f, KE_TEXT_LEFT, "%s", cut);
        ExpectInkAt(850.0f, 50.0f, 1.0f);
    }
}

TEST_F(FontManager, ACharacterThatWouldReadPastTheEndIsDropped) {
    // The lead byte asks for more bytes than are left, though the last one is
    // plain: the decoder would take the terminator and read past the text.
    const std::string letters(100, 'i');
    KEVector3 low, high;
    fonts->TextBounds(letters, KE_TEXT_LEFT, &low, &high);
    for (const char *cut : {"\xE2" "a", "\xF0" "ab", "\xFC" "abcd"}) {
        SCOPED_TRACE(cut);
        KEVector3 cutLow, cutHigh;
        fonts->TextBounds(letters + cut, KE_TEXT_LEFT, &cutLow, &cutHigh);
        EXPECT_FLOAT_EQ(cutLow.x, low.x);
        EXPECT_FLOAT_EQ(cutHigh.x, high.x);
        const std::string atBound = std::string(KEFontManager::kMaxTextBytes - std::strlen(cut), 'i') + cut;
        fonts->Print(0.0f, 100.0f, 1.0f, KE_TEXT_LEFT, "%s", atBound.c_str());
    }
}

TEST_F(FontManager, TextLongerThanTheBoundIsCutAndDrawn) {
    // 511 letters and a two-byte character that the cut must not split.
    const std::string text = std::string(KEFontManager::kMaxTextBytes - 1, 'i') + "\xC3\xA9" + std::string(5000, 'm');
    fonts->Print(0.0f, 100.0f, 1.0f, KE_TEXT_LEFT, "%s", text.c_str());
    fonts->Print(0.0f, 200.0f, 1.0f, KE_TEXT_CENTRED, L"%ls", std::wstring(5000, L'w').c_str());
    EXPECT_FALSE(ketest::ReadInk().empty);
}
