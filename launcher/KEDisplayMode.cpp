/*
 * Wraps display records and boils a display's raw mode list down to the rows of the launcher's
 * popup. KEListDisplayModes filters the records, merges those of equal size and sorts the rest
 * with compare; modeDescription then gives each row its title. The result depends on the arguments
 * alone, so the same records in the same order give the same rows, which lets a row's index serve
 * as its key.
 */
#include "launcher/KEDisplayMode.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

KEDisplayMode::KEDisplayMode(const DisplayModeRecord &record) : record(record) {}

long KEDisplayMode::width() const { return record.width; }
long KEDisplayMode::height() const { return record.height; }
long KEDisplayMode::bitsPerPixel() const { return record.bitsPerPixel; }
long KEDisplayMode::refreshRate() const { return record.refreshRate; }
bool KEDisplayMode::isSafeForHardware() const { return record.safeForHardware; }
bool KEDisplayMode::isStretched() const { return record.stretched; }

std::string KEDisplayMode::modeDescription() const {
    char title[128];
    // Zero means that no rate is known, so the title leaves it out instead of showing "0 Hz".
    if (refreshRate() != 0) {
        std::snprintf(title, sizeof title, "%ld x %ld, %ld bpp @ %ld Hz", width(), height(),
                      bitsPerPixel(), refreshRate());
    } else {
        std::snprintf(title, sizeof title, "%ld x %ld, %ld bpp", width(), height(), bitsPerPixel());
    }
    return title;
}

namespace {

// Compares instead of subtracting, since a difference of large values could overflow and flip the
// sign.
template <typename T> int Order(T a, T b) { return a < b ? -1 : (b < a ? 1 : 0); }

}  // namespace

int KEDisplayMode::compare(const KEDisplayMode &other) const {
    // 64-bit areas: a 32-bit product overflows for sizes past 46340 x 46340.
    const int64_t area = int64_t(width()) * int64_t(height());
    const int64_t otherArea = int64_t(other.width()) * int64_t(other.height());
    // A non-zero result settles the order; zero falls through to the next key. 800 x 600 and 640 x
    // 750 both have 480000 pixels, so depth and then rate decide.
    if (const int byArea = Order(area, otherArea)) return byArea;
    if (const int byDepth = Order(bitsPerPixel(), other.bitsPerPixel())) return byDepth;
    return Order(refreshRate(), other.refreshRate());
}

std::vector<KEDisplayMode> KEListDisplayModes(const std::vector<DisplayModeRecord> &available,
                                              const DisplayModeRecord &current) {
    std::vector<KEDisplayMode> modes;
    modes.reserve(available.size());
    for (const DisplayModeRecord &record : available) {
        const KEDisplayMode mode(record);
        if (mode.bitsPerPixel() != current.bitsPerPixel || !mode.isSafeForHardware() ||
            mode.isStretched()) {
            continue;
        }
        auto same = std::find_if(modes.begin(), modes.end(), [&](const KEDisplayMode &listed) {
            return listed.width() == mode.width() && listed.height() == mode.height();
        });
        if (same == modes.end()) modes.push_back(mode);
        else if (mode.refreshRate() > same->refreshRate()) *same = mode;
    }
    // Different sizes can still tie on area, depth and rate; the stable sort keeps those in the
    // display's order.
    std::stable_sort(modes.begin(), modes.end(), [](const KEDisplayMode &a, const KEDisplayMode &b) {
        return a.compare(b) < 0;
    });
    return modes;
}
