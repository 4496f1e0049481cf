/*
 * Checks how raw display mode records are cut down to a list to offer, and how two modes compare.
 * Small helpers build records from a few numbers, and the listing tests hand these to
 * KEListDisplayModes together with a current mode. The result is compared as title strings, so one
 * comparison covers which modes survive, their order and their wording. The remaining tests wrap
 * records in KEDisplayMode directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/KEDisplayMode.h"

namespace {

// A safe, unstretched mode of the given size, depth and rate.
DisplayModeRecord Mode(long width, long height, long rate, long bits = 32) {
    // The rate comes before the depth in the parameters: Mode(640, 480, 60, 16) is 60 Hz at 16
    // bits. The stretched flag is not set here and keeps the record's default.
    DisplayModeRecord record;
    record.width = width;
    record.height = height;
    record.refreshRate = rate;
    record.bitsPerPixel = bits;
    record.safeForHardware = true;
    return record;
}

// Works on a copy, so the helper can wrap a call to Mode and changes nothing the caller holds.
DisplayModeRecord Unsafe(DisplayModeRecord record) {
    record.safeForHardware = false;
    return record;
}

DisplayModeRecord Stretched(DisplayModeRecord record) {
    record.stretched = true;
    return record;
}

std::vector<std::string> Titles(const std::vector<KEDisplayMode> &modes) {
    std::vector<std::string> titles;
    for (const KEDisplayMode &mode : modes) titles.push_back(mode.modeDescription());
    return titles;
}

}  // namespace

// Filtering has to come before the choice of the best rate. If an 85 Hz record at 16 bits or an
// unsafe one beat 800 x 600 at 60 Hz and was dropped afterwards, that size would vanish from the
// list.
TEST(KEListDisplayModes, FiltersKeepsTheBestRateOfEachSizeAndSorts) {
    const DisplayModeRecord current = Mode(1024, 768, 60);
    const struct {
        const char *what;
        std::vector<DisplayModeRecord> available;
        std::vector<std::string> titles;
    } cases[] = {
        {"the higher rate of one size wins, listed second",
         {Mode(800, 600, 60), Mode(800, 600, 75)},
         {"800 x 600, 32 bpp @ 75 Hz"}},
        {"the higher rate of one size wins, listed first",
         {Mode(800, 600, 75), Mode(800, 600, 60)},
         {"800 x 600, 32 bpp @ 75 Hz"}},
        {"sorted from small to large",
         {Mode(1024, 768, 60), Mode(640, 480, 60), Mode(800, 600, 60)},
         {"640 x 480, 32 bpp @ 60 Hz", "800 x 600, 32 bpp @ 60 Hz", "1024 x 768, 32 bpp @ 60 Hz"}},
        {"another depth, unsafe and stretched modes are never listed",
         {Mode(640, 480, 60, 16), Unsafe(Mode(800, 600, 60)), Stretched(Mode(1280, 1024, 60)),
          Mode(1024, 768, 60)},
         {"1024 x 768, 32 bpp @ 60 Hz"}},
        {"a better rate of another depth does not replace the listed mode",
         {Mode(800, 600, 60), Mode(800, 600, 85, 16), Unsafe(Mode(800, 600, 85))},
         {"800 x 600, 32 bpp @ 60 Hz"}},
        {"a display without rates gives titles without Hz",
         {Mode(1024, 768, 0), Mode(640, 480, 0)},
         {"640 x 480, 32 bpp", "1024 x 768, 32 bpp"}},
        {"everything filtered out gives an empty list",
         {Mode(800, 600, 60, 16), Unsafe(Mode(1024, 768, 60)), Stretched(Mode(640, 480, 60))},
         {}},
        {"no modes at all", {}, {}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.titles, Titles(KEListDisplayModes(c.available, current))) << c.what;
    }
}

TEST(KEListDisplayModes, OfEqualSizeAndRateOnlyOneIsListed) {
    // The duplicates match in every value, so it makes no difference which of the two is kept.
    const std::vector<DisplayModeRecord> available = {Mode(800, 600, 60, 24), Mode(640, 480, 60, 24),
                                                      Mode(800, 600, 60, 24)};
    // The current mode has zero size and rate, yet both sizes must be listed: its depth of 24 is
    // what selects them.
    EXPECT_EQ((std::vector<std::string>{"640 x 480, 24 bpp @ 60 Hz", "800 x 600, 24 bpp @ 60 Hz"}),
              Titles(KEListDisplayModes(available, Mode(0, 0, 0, 24))));
}

TEST(KEListDisplayModes, TheReferenceDepthIsTheCurrentMode) {
    const std::vector<DisplayModeRecord> available = {Mode(640, 480, 60, 16), Mode(800, 600, 60, 32)};
    // With a 16-bit current mode the larger 32-bit mode drops out, so 32 is no fixed requirement.
    EXPECT_EQ(std::vector<std::string>{"640 x 480, 16 bpp @ 60 Hz"},
              Titles(KEListDisplayModes(available, Mode(640, 480, 60, 16))));
}

// Area outranks rate: 1024 x 768 is 786432 pixels and beats 800 x 600, 480000 pixels, despite 60
// Hz against 85. The 65536 x 65536 case has 2^32 pixels, which would wrap to 0 in 32 bits and sort
// below 640 x 480.
TEST(KEDisplayMode, CompareByAreaThenDepthThenRate) {
    const struct {
        DisplayModeRecord a, b;
        int order;
    } cases[] = {
        {Mode(640, 480, 60), Mode(800, 600, 60), -1},
        {Mode(1024, 768, 60), Mode(800, 600, 85), 1},
        {Mode(800, 600, 60, 16), Mode(800, 600, 60, 32), -1},
        {Mode(800, 600, 75), Mode(800, 600, 60), 1},
        {Mode(800, 600, 60), Mode(800, 600, 60), 0},
        {Mode(1200, 400, 60), Mode(800, 600, 60), 0},  // equal areas
        // Areas past 2^31 pixels still order by size.
        {Mode(65536, 32768, 60), Mode(640, 480, 60), 1},
        {Mode(640, 480, 60), Mode(65536, 65536, 60), -1},
        {Mode(65536, 65536, 60), Mode(65536, 32768, 60), 1},
    };
    for (const auto &c : cases) {
        const KEDisplayMode a(c.a), b(c.b);
        // The results must be exactly -1, 0 or 1, not just of the right sign, and swapping the
        // operands must negate them.
        EXPECT_EQ(c.order, a.compare(b)) << a.modeDescription() << " vs " << b.modeDescription();
        EXPECT_EQ(-c.order, b.compare(a)) << b.modeDescription() << " vs " << a.modeDescription();
    }
}

TEST(KEDisplayMode, AccessorsReadTheRecord) {
    DisplayModeRecord record = Stretched(Mode(1280, 1024, 72, 24));
    const KEDisplayMode mode(record);
    EXPECT_EQ(1280, mode.width());
    EXPECT_EQ(1024, mode.height());
    EXPECT_EQ(24, mode.bitsPerPixel());
    EXPECT_EQ(72, mode.refreshRate());
    EXPECT_TRUE(mode.isSafeForHardware());
    EXPECT_TRUE(mode.isStretched());
    EXPECT_EQ("1280 x 1024, 24 bpp @ 72 Hz", mode.modeDescription());
}
