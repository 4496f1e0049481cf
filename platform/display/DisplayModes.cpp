/*
 * Asks the X server which screen modes it knows and which one is in use. DisplayQueryModes opens a
 * connection of its own, reads the bits per pixel once for all records, and lets QueryRandR build
 * the list from the RandR extension, with the main output's CRTC naming the current mode. When
 * that yields no current mode, the size of the default screen becomes the single entry, so a true
 * result comes with at least one mode. Nothing is kept between calls.
 */
#include "platform/display/DisplayModes.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cmath>

namespace {

// Bits per pixel of the screen's default depth (32 for a 24-bit screen).
long ScreenBitsPerPixel(Display *display) {
    const int depth = DefaultDepth(display, DefaultScreen(display));
    // The depth itself is the answer when the server lists no pixmap format for it.
    long bits = depth;
    int count = 0;
    XPixmapFormatValues *formats = XListPixmapFormats(display, &count);
    for (int i = 0; i < count; ++i) {
        if (formats[i].depth == depth) bits = formats[i].bits_per_pixel;
    }
    if (formats) XFree(formats);
    return bits;
}

// The output that shows the desktop: the primary one, else the first connected
// output that drives a CRTC. None when the server names no such output.
RROutput MainOutput(Display *display, Window root, XRRScreenResources *resources) {
    const RROutput primary = XRRGetOutputPrimary(display, root);
    if (primary != None) return primary;
    for (int i = 0; i < resources->noutput; ++i) {
        XRROutputInfo *info = XRRGetOutputInfo(display, resources, resources->outputs[i]);
        // Evaluated before the info is freed, since nothing of it may be read afterwards.
        const bool lit = info && info->connection == RR_Connected && info->crtc != None;
        if (info) XRRFreeOutputInfo(info);
        if (lit) return resources->outputs[i];
    }
    return None;
}

DisplayModeRecord RecordOf(const XRRModeInfo &mode, long bitsPerPixel, bool safe) {
    DisplayModeRecord record;
    record.width = mode.width;
    record.height = mode.height;
    record.bitsPerPixel = bitsPerPixel;
    record.refreshRate = DisplayRefreshRate(mode.dotClock, mode.hTotal, mode.vTotal,
                                            (mode.modeFlags & RR_Interlace) != 0,
                                            (mode.modeFlags & RR_DoubleScan) != 0);
    record.safeForHardware = safe;
    record.stretched = false;  // X scales nothing on its own
    return record;
}

bool OutputOffers(const XRROutputInfo &output, RRMode id) {
    for (int i = 0; i < output.nmode; ++i) {
        if (output.modes[i] == id) return true;
    }
    return false;
}

// Every mode the server knows, marked safe when the main output offers it.
bool QueryRandR(Display *display, long bits, std::vector<DisplayModeRecord> *available,
                DisplayModeRecord *current) {
    int eventBase = 0, errorBase = 0;
    if (!XRRQueryExtension(display, &eventBase, &errorBase)) return false;
    const Window root = DefaultRootWindow(display);
    XRRScreenResources *resources = XRRGetScreenResources(display, root);
    if (!resources) return false;
    const RROutput outputId = MainOutput(display, root, resources);
    XRROutputInfo *output = outputId != None ? XRRGetOutputInfo(display, resources, outputId) : nullptr;
    XRRCrtcInfo *crtc = output && output->crtc != None ? XRRGetCrtcInfo(display, resources, output->crtc) : nullptr;
    bool found = false;
    // Without an output the loop does not run, found stays false and the caller falls back to the
    // screen size.
    for (int i = 0; output && i < resources->nmode; ++i) {
        const XRRModeInfo &mode = resources->modes[i];
        available->push_back(RecordOf(mode, bits, OutputOffers(*output, mode.id)));
        // The CRTC holds the id of the mode it is scanning out; the record just appended for that
        // id is copied, so the current mode equals one of the list's entries.
        if (crtc && crtc->mode == mode.id) {
            *current = available->back();
            found = true;
        }
    }
    if (crtc) XRRFreeCrtcInfo(crtc);
    if (output) XRRFreeOutputInfo(output);
    XRRFreeScreenResources(resources);
    // A list without a current mode is dropped whole, so that the caller's single entry does not
    // end up behind modes from here.
    if (!found) available->clear();
    return found;
}

}  // namespace

long DisplayRefreshRate(unsigned long dotClock, unsigned hTotal, unsigned vTotal, bool interlaced,
                        bool doubleScan) {
    if (dotClock == 0 || hTotal == 0 || vTotal == 0) return 0;
    // The totals are multiplied as doubles, which keeps large ones from wrapping in unsigned
    // arithmetic. For example, 65000000 Hz over 1344 x 806 = 1083264 pixels is 60.004, which
    // rounds to 60.
    double frame = double(hTotal) * double(vTotal);
    if (interlaced) frame /= 2.0;
    if (doubleScan) frame *= 2.0;
    return std::lround(double(dotClock) / frame);
}

bool DisplayQueryModes(std::vector<DisplayModeRecord> *available, DisplayModeRecord *current) {
    // Both results are reset before the connection is tried, so a failure leaves nothing from an
    // earlier call in them.
    available->clear();
    *current = DisplayModeRecord();
    Display *display = XOpenDisplay(nullptr);
    if (!display) return false;
    const long bits = ScreenBitsPerPixel(display);
    if (!QueryRandR(display, bits, available, current)) {
        // A server without screen resources: its one mode is the screen itself.
        const int screen = DefaultScreen(display);
        current->width = DisplayWidth(display, screen);
        current->height = DisplayHeight(display, screen);
        current->bitsPerPixel = bits;
        current->safeForHardware = true;
        available->push_back(*current);
    }
    XCloseDisplay(display);
    return true;
}
