#ifndef SWAP_CONTROL_H
#define SWAP_CONTROL_H

// Swap-interval (VBL sync) control of the current GLX context, through
// whichever of the GLX swap-control extensions the driver offers.

// Which extension sets the swap interval.
enum SwapControlExtension {
    SWAP_CONTROL_NONE = 0,
    SWAP_CONTROL_EXT,   // GLX_EXT_swap_control: per drawable
    SWAP_CONTROL_MESA,  // GLX_MESA_swap_control
    SWAP_CONTROL_SGI    // GLX_SGI_swap_control: intervals of 1 and more only
};

// Outcome of SwapControlSetInterval.
enum SwapControlResult {
    SWAP_CONTROL_SET = 0,         // the interval is set
    SWAP_CONTROL_NO_CONTEXT,      // no GLX context is current
    SWAP_CONTROL_NO_EXTENSION,    // the driver offers no swap-control extension
    SWAP_CONTROL_FAILED           // the extension refused the interval
};

// The preferred extension named in a GLX extension string (whole names only); NONE for null.
SwapControlExtension SwapControlChoose(const char *extensions);

// Sets the swap interval of the current context (1: one frame per vertical blank).
SwapControlResult SwapControlSetInterval(int interval);

#endif
