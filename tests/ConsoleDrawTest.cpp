// The console and the HUD drawn over a cleared window of the canvas's size:
// what lands where, read back.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/console/KEConsole.h"
#include "engine/rendering/KEHud.h"
#include "engine/resources/KEPreferences.h"
#include "tests/GLTestWindow.h"

namespace {

const char *kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A data folder whose console and HUD fonts are a system font.
class OverlayText : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        ASSERT_TRUE(ketest::OpenGLWindow(1024, 768));
        // One folder per process: ctest runs these tests side by side.
        const std::string data = ::testing::TempDir() + "overlay-data-" + std::to_string(::getpid()) + "/";
        std::remove((data + "fonts/Univers.ttf").c_str());
        std::remove((data + "fonts/Anklepants.ttf").c_str());
        ::mkdir(data.c_str(), 0700);
        ::mkdir((data + "fonts").c_str(), 0700);
        ASSERT_EQ(::symlink(kFont, (data + "fonts/Univers.ttf").c_str()), 0);
        ASSERT_EQ(::symlink(kFont, (data + "fonts/Anklepants.ttf").c_str()), 0);
        gPreferences.dataDirectory = data;
        ketest::ClearWindow();
    }
};

}  // namespace

TEST_F(OverlayText, ConsoleShowsPromptLineAndTheNewest25Lines) {
    KEConsole console(nullptr);
    for (int i = 1; i <= 30; ++i) console.Print("LINE %d", i);
    console.line = "TEXT";
    console.Draw();

    // The prompt from x 50 and the line from 75, on the baseline 50.
    const ketest::InkBox prompt = ketest::ReadInk(40, 45, 30, 30);
    ASSERT_FALSE(prompt.empty);
    EXPECT_NEAR(prompt.left, 50, 3);
    const ketest::InkBox typed = ketest::ReadInk(70, 45, 300, 30);
    ASSERT_FALSE(typed.empty);
    EXPECT_NEAR(typed.left, 76, 3);
    EXPECT_NEAR(typed.bottom, 50, 2);
    // Output from x 100: the newest on 75, the 25th newest on 675, none above.
    const ketest::InkBox lines = ketest::ReadInk(0, 72, 1024, 768 - 72);
    ASSERT_FALSE(lines.empty);
    EXPECT_NEAR(lines.left, 101, 3);
    EXPECT_NEAR(lines.bottom, 75, 2);
    EXPECT_LT(lines.top, 700);
    EXPECT_GT(lines.top, 675 + 10);
}

TEST_F(OverlayText, ConsoleBarIsTranslucentDarkGrey) {
    KEConsole console(nullptr);
    console.Draw();
    unsigned char pixel[4] = {};
    glReadPixels(600, 55, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_NEAR(pixel[0], 20, 3);  // 0.1 at alpha 0.8 over black
    glReadPixels(600, 75, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 0);
}

TEST_F(OverlayText, HudCentresTheResultAndPutsTheCounterRight) {
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    KEHud::Draw(0, 3, 1, 60);
    const ketest::InkBox title = ketest::ReadInk(0, 410, 1024, 40);
    const ketest::InkBox prompt = ketest::ReadInk(0, 375, 1024, 30);
    const ketest::InkBox counter = ketest::ReadInk(800, 40, 224, 40);
    ASSERT_FALSE(title.empty);
    ASSERT_FALSE(prompt.empty);
    ASSERT_FALSE(counter.empty);
    EXPECT_NEAR(title.CentreX(), 512.0f, 3.0f);
    EXPECT_NEAR(prompt.CentreX(), 512.0f, 3.0f);
    EXPECT_NEAR(title.bottom, 420, 6);  // "y" descends below the baseline
    EXPECT_NEAR(counter.left, 851, 3);
    EXPECT_NEAR(counter.bottom, 50, 2);
}

TEST_F(OverlayText, HudWithBothArmiesStandingShowsOnlyTheCounter) {
    KEHud::Draw(5, 5, 1, 60);
    const ketest::InkBox all = ketest::ReadInk();
    ASSERT_FALSE(all.empty);
    EXPECT_GE(all.left, 848);
    ketest::ClearWindow();
    KEHud::Draw(5, 5, 0, 60);
    EXPECT_TRUE(ketest::ReadInk().empty);
}

struct ResultCase {
    int playerArmy, enemyArmy;
    const char *title, *prompt;  // null: no result shown
};

TEST(HudResult, LinesFollowTheArmyCounts) {
    const ResultCase cases[] = {
        {0, 5, "your army is depleted", "press space to start again"},
        {0, 0, "your army is depleted", "press space to start again"},
        {7, 0, "your army has won!", "press space to move on"},
        {3, 4, nullptr, nullptr},
    };
    for (const ResultCase &c : cases) {
        SCOPED_TRACE(std::to_string(c.playerArmy) + " against " + std::to_string(c.enemyArmy));
        const char *title = nullptr, *prompt = nullptr;
        EXPECT_EQ(KEHud::ResultLines(c.playerArmy, c.enemyArmy, &title, &prompt), c.title != nullptr);
        EXPECT_STREQ(title, c.title);
        EXPECT_STREQ(prompt, c.prompt);
    }
}
