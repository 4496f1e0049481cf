// A font file that is missing or not a font never crashes the game: the
// failure is logged, the current font stays, and with no font nothing is drawn.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "engine/console/KEFontManager.h"
#include "tests/GLTestWindow.h"

namespace {

const char *kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// What SetFont writes to standard output (the log).
std::string SetFontLogged(const std::string &path, int size) {
    testing::internal::CaptureStdout();
    KEFontManager::Instance()->SetFont(path, size);
    return testing::internal::GetCapturedStdout();
}

bool DrawsInk() {
    ketest::ClearWindow();
    KEFontManager::Instance()->Print(100.0f, 100.0f, 1.0f, KE_TEXT_LEFT, "%s", "Wide text");
    return !ketest::ReadInk().empty;
}

std::string WriteFile(const std::string &name, const std::string &content) {
    const std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

}  // namespace

// One sequence in one process: the font manager's state lasts for the run.
TEST(FontMissing, IsSurvivedAndKeepsTheCurrentFont) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(ketest::OpenGLWindow(640, 480));
    KEFontManager *fonts = KEFontManager::Instance();

    // No font yet: nothing is measured or drawn.
    KEVector3 min(1, 1, 1), max(1, 1, 1);
    fonts->TextBounds("text", KE_TEXT_LEFT, &min, &max);
    EXPECT_EQ(min.x, 0.0f);
    EXPECT_EQ(max.x, 0.0f);
    EXPECT_FALSE(DrawsInk());

    const std::string missing = ::testing::TempDir() + "no-such-font.ttf";
    const std::string garbage = WriteFile("garbage.ttf", std::string(4096, '\x7f'));
    const std::string empty = WriteFile("empty.ttf", "");
    for (const std::string &path : {missing, garbage, empty, ::testing::TempDir()}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(SetFontLogged(path, 22), "Couldn't set font " + path + "\n");
        EXPECT_FALSE(fonts->HasCurrentFont());
        EXPECT_FALSE(DrawsInk());
    }
    EXPECT_EQ(fonts->LoadedFontCount(), 0u);
    // A failed file is not read again.
    EXPECT_EQ(SetFontLogged(missing, 22), "");

    // A readable font, then failures: the readable one stays current.
    EXPECT_EQ(SetFontLogged(kFont, 22), "");
    EXPECT_TRUE(DrawsInk());
    EXPECT_EQ(SetFontLogged(missing, 22), "");
    EXPECT_EQ(SetFontLogged(garbage, 18), "Couldn't set font " + garbage + "\n");
    EXPECT_EQ(SetFontLogged(kFont, 0), std::string("Couldn't set font ") + kFont + "\n");
    EXPECT_EQ(SetFontLogged(kFont, -5), std::string("Couldn't set font ") + kFont + "\n");
    EXPECT_TRUE(fonts->HasCurrentFont());
    EXPECT_TRUE(DrawsInk());
    EXPECT_EQ(fonts->LoadedFontCount(), 1u);
}
