/*
 * Checks the engine's process-wide services without a working window: start-up and ticking on a
 * fake clock, error texts, exit statuses, logging and formatting. The engine and the preferences
 * are globals that outlive a test, so what one test leaves in them is what the next one finds.
 * Code that ends the process runs in a child, where the exit status and the standard error text
 * are compared.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdlib>
#include <string>

#include "engine/console/KEConsole.h"
#include "engine/core/KEEngine.h"
#include "engine/core/KEErrorReporter.h"
#include "engine/core/KELog.h"
#include "engine/core/KETimer.h"
#include "engine/core/KETimerList.h"
#include "engine/input/KEInput.h"
#include "engine/rendering/KEBlankScreen.h"
#include "engine/resources/KEPreferences.h"
#include "game/KEGameCommandTarget.h"
#include "net/KENetworkManager.h"
#include "tests/lib/FakeTicks.h"

// The null checks hold only while nothing in this process has called Init on the shared engine, so
// a test that does must not run before this one.
TEST(Engine, IsEmptyUntilInitThenOwnsEveryService) {
    // The fake clock has to be in place before Init, since the timer's first reading is expected
    // to be 500 ms, or 0.5 s.
    FakeTicks ticks(500);
    KEEngine *engine = KEEngine::Instance();
    EXPECT_EQ(engine, KEEngine::Instance());
    EXPECT_EQ(nullptr, engine->timer);
    EXPECT_EQ(nullptr, engine->networkManager);
    engine->Init(KEGameCommandTarget::Instance(), new KENetworkManager());  // needs no window
    EXPECT_EQ(GL_FILL, engine->polygonMode);
    EXPECT_EQ(0, engine->paused);
    EXPECT_EQ(0, engine->framesLastSecond);
    ASSERT_NE(nullptr, engine->timer);
    EXPECT_NE(nullptr, engine->console);
    EXPECT_NE(nullptr, engine->errorReporter);
    ASSERT_NE(nullptr, engine->blankScreen);
    EXPECT_EQ(0, engine->blankScreen->active);
    EXPECT_NE(nullptr, engine->input);
    EXPECT_NE(nullptr, engine->timerList);
    EXPECT_EQ(engine->timer, KETimer::Instance());
    EXPECT_EQ(engine->networkManager, KENetworkManager::Instance());
    EXPECT_DOUBLE_EQ(0.5, engine->timer->currentTime);

    // A tick with no GL or AL context advances the clock and logs nothing.
    ::testing::internal::CaptureStdout();
    for (int i = 0; i < 10; ++i) {
        ticks.Advance(10);
        engine->Tick();
    }
    EXPECT_EQ("", ::testing::internal::GetCapturedStdout());
    // The figure fits a mean over five intervals that start at zero: 2 + 4 + 6 + 8 + 10 ms, then
    // five times 10 ms, gives 80 ms although 100 ms have passed.
    EXPECT_NEAR(0.08, engine->timer->gameTime, 1e-5);  // the ring fills over the first five ticks
}

TEST(ErrorReporter, NamesGLErrorsAndPrintsUnknownCodesAsNumbers) {
    char buffer[16];
    EXPECT_STREQ("invalid enumerant", KEErrorReporter::GLErrorText(GL_INVALID_ENUM, buffer, sizeof(buffer)));
    EXPECT_STREQ("out of memory", KEErrorReporter::GLErrorText(GL_OUT_OF_MEMORY, buffer, sizeof(buffer)));
    EXPECT_STREQ("0x1234", KEErrorReporter::GLErrorText(0x1234, buffer, sizeof(buffer)));
    char tiny[4];
    // Four bytes hold three characters and the terminator.
    EXPECT_STREQ("0x1", KEErrorReporter::GLErrorText(0x1234, tiny, sizeof(tiny)));  // cut, not overrun
}

TEST(Quit, EndsTheProcessWithTheStatus) {
    EXPECT_EXIT(KEQuit(3), ::testing::ExitedWithCode(3), "");
    EXPECT_EXIT(KEQuit(0), ::testing::ExitedWithCode(0), "");
}

namespace {

// KEInitVideo in a child process with this display and video driver (null: unset).
void InitVideoWith(const char *display, const char *driver) {
    // Both variables are set or removed explicitly, so the runner's own display can't leak into a
    // case.
    display ? setenv("DISPLAY", display, 1) : unsetenv("DISPLAY");
    driver ? setenv("SDL_VIDEODRIVER", driver, 1) : unsetenv("SDL_VIDEODRIVER");
    KEInitVideo();
    // A status other than the expected 1 makes an unexpected success fail the test.
    std::exit(99);  // a window opened
}

}  // namespace

TEST(InitVideo, FailuresSayWhyAndEndWithStatusOne) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    const char *const missing = ":4999";  // no test's Xvfb uses it (they take 100 to 999)
    // The anchors make the message the whole of standard error, so an extra line fails too.
    EXPECT_EXIT(InitVideoWith(missing, nullptr), ::testing::ExitedWithCode(1),
                "^Video query failed: No available video device\n$");
    EXPECT_EXIT(InitVideoWith(missing, "x11"), ::testing::ExitedWithCode(1),
                "^Video query failed: No available video device\n$");
    // No display named at all: still the X11 driver, never a text-mode one on the terminal.
    EXPECT_EXIT(InitVideoWith(nullptr, nullptr), ::testing::ExitedWithCode(1),
                "^Video query failed: No available video device\n$");
    // The dummy driver passes the video query, which moves the failure on to setting the mode.
    EXPECT_EXIT(InitVideoWith(missing, "dummy"), ::testing::ExitedWithCode(1),
                "^Video mode set failed: OpenGL not available\n$");
    // Extensions without a current context: GLEW finds no OpenGL version.
    EXPECT_EXIT(KEInitExtensions(), ::testing::ExitedWithCode(1), "^GLEW Error: Missing GL version\n$");
}

// The values 2 and -1 show that being nonzero is not enough.
TEST(Log, PrintsOnlyWhileTheSwitchIsOne) {
    const struct {
        int logOutput;
        std::string expected;
    } cases[] = {{1, "step 7\n"}, {0, ""}, {2, ""}, {-1, ""}};
    for (const auto &c : cases) {
        gPreferences.logOutput = c.logOutput;
        ::testing::internal::CaptureStdout();
        KELog("step %d\n", 7);
        EXPECT_EQ(c.expected, ::testing::internal::GetCapturedStdout()) << c.logOutput;
    }
    // The switch is global, so it is turned on again for later tests.
    gPreferences.logOutput = 1;
}

TEST(Format, CutsAt255CharactersAndReusesItsBuffer) {
    const std::string longText(1000, 'k');
    const char *first = KEFormat("%s", longText.c_str());
    // The text must be compared before the next call overwrites it.
    EXPECT_EQ(std::string(255, 'k'), first);
    const char *second = KEFormat("%d-%s", 12, "ab");
    // Two char pointers compare by address here, which shows that the buffer is shared.
    EXPECT_EQ(first, second);
    EXPECT_STREQ("12-ab", second);
}
