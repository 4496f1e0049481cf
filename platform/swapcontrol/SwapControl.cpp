/*
 * Sets how many vertical blanks a buffer swap waits for, on the GLX context current in the calling
 * thread. The display's extension string picks one of three extensions, and only then is that
 * extension's entry point looked up and called. Nothing is cached, so each call follows whichever
 * context is current at that moment.
 */
#include "SwapControl.h"

#include <GL/glx.h>

#include <cstring>

namespace {

// True when name appears in the blank-separated list as a whole word.
bool HasExtension(const char *list, const char *name) {
    const size_t length = std::strlen(name);
    // Goes on past a rejected match, since the whole word may follow later. In
    // "GLX_EXT_swap_control_tear" the 20-character name is followed by '_', not a blank or the
    // end, so it doesn't count.
    for (const char *p = list; (p = std::strstr(p, name)) != nullptr; p += length) {
        const bool startsWord = p == list || p[-1] == ' ';
        const bool endsWord = p[length] == ' ' || p[length] == '\0';
        if (startsWord && endsWord) return true;
    }
    return false;
}

typedef void (*SwapIntervalEXT)(Display *, GLXDrawable, int);
typedef int (*SwapIntervalInt)(int);
typedef int (*SwapIntervalUnsigned)(unsigned int);

// glXGetProcAddressARB may return a non-null pointer even for an unsupported function, so the
// extension must have been found in the string first.
template <typename F>
F Lookup(const char *name) {
    return reinterpret_cast<F>(glXGetProcAddressARB(reinterpret_cast<const GLubyte *>(name)));
}

SwapControlResult SetWith(SwapControlExtension which, Display *display, GLXDrawable drawable, int interval) {
    switch (which) {
    case SWAP_CONTROL_EXT:
        if (auto f = Lookup<SwapIntervalEXT>("glXSwapIntervalEXT")) {
            // This entry point returns nothing, so SET here means only that the call was made; the
            // other two return 0 on success.
            f(display, drawable, interval);
            return SWAP_CONTROL_SET;
        }
        break;
    case SWAP_CONTROL_MESA:
        if (auto f = Lookup<SwapIntervalUnsigned>("glXSwapIntervalMESA"))
            return f(unsigned(interval)) == 0 ? SWAP_CONTROL_SET : SWAP_CONTROL_FAILED;
        break;
    case SWAP_CONTROL_SGI:
        if (auto f = Lookup<SwapIntervalInt>("glXSwapIntervalSGI"))
            return f(interval) == 0 ? SWAP_CONTROL_SET : SWAP_CONTROL_FAILED;
        break;
    case SWAP_CONTROL_NONE:
        break;
    }
    return SWAP_CONTROL_FAILED;
}

}  // namespace

SwapControlExtension SwapControlChoose(const char *extensions) {
    if (!extensions) return SWAP_CONTROL_NONE;
    if (HasExtension(extensions, "GLX_EXT_swap_control")) return SWAP_CONTROL_EXT;
    if (HasExtension(extensions, "GLX_MESA_swap_control")) return SWAP_CONTROL_MESA;
    if (HasExtension(extensions, "GLX_SGI_swap_control")) return SWAP_CONTROL_SGI;
    return SWAP_CONTROL_NONE;
}

SwapControlResult SwapControlSetInterval(int interval) {
    Display *display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (!glXGetCurrentContext() || !display || !drawable) return SWAP_CONTROL_NO_CONTEXT;
    const char *extensions = glXQueryExtensionsString(display, DefaultScreen(display));
    const SwapControlExtension which = SwapControlChoose(extensions);
    if (which == SWAP_CONTROL_NONE) return SWAP_CONTROL_NO_EXTENSION;
    return SetWith(which, display, drawable, interval);
}
