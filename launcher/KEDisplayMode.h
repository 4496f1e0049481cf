#ifndef KE_DISPLAY_MODE_H
#define KE_DISPLAY_MODE_H

#include <string>
#include <vector>

#include "platform/display/DisplayModes.h"

// One screen mode of the launcher's popup: the display's record with the
// accessors the launcher reads, its title and its order.
class KEDisplayMode {
public:
    explicit KEDisplayMode(const DisplayModeRecord &record);

    long width() const;               // pixels
    long height() const;              // pixels
    long bitsPerPixel() const;
    long refreshRate() const;         // Hz; 0 when the display reports none
    bool isSafeForHardware() const;
    bool isStretched() const;

    // Popup title: "800 x 600, 32 bpp @ 75 Hz", or "800 x 600, 32 bpp" without a rate.
    std::string modeDescription() const;
    // Ascending order by area, then bits per pixel, then refresh rate: -1, 0 or 1.
    int compare(const KEDisplayMode &other) const;

private:
    DisplayModeRecord record;
};

// The modes the launcher offers, from a display's available modes and its
// current one: only those of the current depth, safe for the hardware and not
// stretched; one per size, the one with the highest refresh rate (the first
// listed among equals); sorted by compare.
std::vector<KEDisplayMode> KEListDisplayModes(const std::vector<DisplayModeRecord> &available,
                                              const DisplayModeRecord &current);

#endif
