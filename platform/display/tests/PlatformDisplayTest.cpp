/*
 * Checks the refresh rate arithmetic against a table of timings, and the mode query against a real
 * X server. The rate cases need no display. The query cases use a fixture that saves and restores
 * $DISPLAY, because one of them points it at a display number where no server is expected; the
 * other is skipped when the variable is not set.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/display/DisplayModes.h"

TEST(DisplayRefreshRate, FromModeTimings) {
    struct Case {
        unsigned long dotClock;
        unsigned hTotal, vTotal;
        bool interlaced, doubleScan;
        long hz;
    };
    // The double scan row works out as 25175000 / (800 x 525 x 2) = 29.97, so it also checks that
    // the result is rounded and not cut off to 29. The last three rows each have one zero, which
    // must give 0 and not a division by zero.
    const Case cases[] = {
        {65000000, 1344, 806, false, false, 60},   // 1024 x 768 at 60 Hz
        {78750000, 1312, 800, false, false, 75},   // 1024 x 768 at 75 Hz
        {148500000, 2200, 1125, false, false, 60}, // 1920 x 1080 at 60 Hz
        {74250000, 2200, 1125, true, false, 60},   // 1080i: two fields per frame
        {25175000, 800, 525, false, true, 30},     // double scan halves the rate
        {0, 1344, 806, false, false, 0},           // no clock reported (a virtual screen)
        {65000000, 0, 806, false, false, 0},
        {65000000, 1344, 0, false, false, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.hz, DisplayRefreshRate(c.dotClock, c.hTotal, c.vTotal, c.interlaced, c.doubleScan))
            << c.dotClock << " / " << c.hTotal << " x " << c.vTotal;
    }
}

// Restores $DISPLAY when a case has changed it.
class DisplayQuery : public ::testing::Test {
protected:
    void SetUp() override {
        const char *value = std::getenv("DISPLAY");
        // An unset variable is told apart from an empty one, so that TearDown can unset it again
        // instead of leaving it empty.
        hadDisplay = value != nullptr;
        if (hadDisplay) saved = value;
    }
    void TearDown() override {
        if (hadDisplay) setenv("DISPLAY", saved.c_str(), 1);
        else unsetenv("DISPLAY");
    }
    bool hadDisplay = false;
    std::string saved;
};

TEST_F(DisplayQuery, TheCurrentModeIsOneOfTheSafeModesOnOffer) {
    if (!hadDisplay) GTEST_SKIP() << "no X display";
    std::vector<DisplayModeRecord> available;
    DisplayModeRecord current;
    ASSERT_TRUE(DisplayQueryModes(&available, &current));
    ASSERT_FALSE(available.empty());
    EXPECT_GT(current.width, 0);
    EXPECT_GT(current.height, 0);
    EXPECT_GE(current.bitsPerPixel, 15);
    EXPECT_TRUE(current.safeForHardware);
    EXPECT_FALSE(current.stretched);
    bool listed = false;
    for (const DisplayModeRecord &mode : available) {
        EXPECT_EQ(current.bitsPerPixel, mode.bitsPerPixel);  // X modes share the screen's depth
        // Records carry no mode id, so size and rate together stand for identity.
        listed = listed || (mode.width == current.width && mode.height == current.height &&
                            mode.refreshRate == current.refreshRate);
    }
    EXPECT_TRUE(listed);
}

TEST_F(DisplayQuery, NoServerGivesFalseAndEmptyResults) {
    setenv("DISPLAY", ":65000", 1);
    // Both results start out filled, so the checks below prove that the query cleared them and did
    // not merely leave them alone.
    std::vector<DisplayModeRecord> available(1);
    DisplayModeRecord current;
    current.width = 5;
    EXPECT_FALSE(DisplayQueryModes(&available, &current));
    EXPECT_TRUE(available.empty());
    EXPECT_EQ(0, current.width);
}
