#ifndef PLATFORM_DISPLAY_MODES_H
#define PLATFORM_DISPLAY_MODES_H

#include <vector>

// One screen mode as the display reports it.
struct DisplayModeRecord {
    long width = 0;               // pixels
    long height = 0;              // pixels
    long bitsPerPixel = 0;        // colour depth of the screen's pixel format
    long refreshRate = 0;         // Hz, rounded; 0 when the display reports none
    bool safeForHardware = false; // the connected monitor accepts it
    bool stretched = false;       // scaled to fill a screen of another shape
};

// The modes of the main display (the default screen of $DISPLAY) and the one in
// use. False, with both left empty, when there is no display to ask.
bool DisplayQueryModes(std::vector<DisplayModeRecord> *available, DisplayModeRecord *current);

// Refresh rate in whole Hz of a mode timing: pixel clock in Hz over the pixels of
// one frame (total width x total height), halved for interlaced and doubled for
// double-scanned modes. 0 when the timing is not known.
long DisplayRefreshRate(unsigned long dotClock, unsigned hTotal, unsigned vTotal, bool interlaced,
                        bool doubleScan);

#endif
