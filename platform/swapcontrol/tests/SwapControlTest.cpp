/*
 * Checks the choice of extension against fixed strings, then the setting of an interval without
 * and with a current GLX context. The first two tests need no display; the third opens a window
 * and is skipped when DISPLAY is unset.
 */
#include <gtest/gtest.h>

#include <GL/glx.h>

#include <cstdlib>

#include "SwapControl.h"

TEST(SwapControl, ChoosesTheFirstOfferedExtensionByWholeName) {
    const struct {
        const char *extensions;
        SwapControlExtension expected;
    } cases[] = {
        {nullptr, SWAP_CONTROL_NONE},
        {"", SWAP_CONTROL_NONE},
        {"GLX_ARB_multisample GLX_EXT_visual_info", SWAP_CONTROL_NONE},
        {"GLX_EXT_swap_control", SWAP_CONTROL_EXT},
        {"GLX_SGI_swap_control GLX_MESA_swap_control", SWAP_CONTROL_MESA},
        {"GLX_SGI_swap_control GLX_MESA_swap_control GLX_EXT_swap_control", SWAP_CONTROL_EXT},
        {"GLX_ARB_create_context GLX_SGI_swap_control", SWAP_CONTROL_SGI},
        {"GLX_EXT_swap_control_tear", SWAP_CONTROL_NONE},        // a longer name is another extension
        {"GLX_EXT_swap_control_tear GLX_SGI_swap_control", SWAP_CONTROL_SGI},
        {"XGLX_MESA_swap_control", SWAP_CONTROL_NONE},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.expected, SwapControlChoose(c.extensions)) << (c.extensions ? c.extensions : "(null)");
}

// Has to run before the test with TestWindow in the same process, since that class leaves its
// context current.
TEST(SwapControl, WithoutACurrentContextNothingIsSet) {
    EXPECT_EQ(SWAP_CONTROL_NO_CONTEXT, SwapControlSetInterval(1));
}

// Opens a small GLX window with a current context on the test display. It stays
// until the process ends: closing the display would unload the GL driver before
// a sanitized build's leak check, which then cannot tell the driver's memory from ours.
class TestWindow {
public:
    // Each early return leaves context null, so Ready tells in one check whether display, visual
    // and context were all obtained.
    TestWindow() {
        display = XOpenDisplay(nullptr);
        if (!display) return;
        int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, None};
        XVisualInfo *visual = glXChooseVisual(display, DefaultScreen(display), attributes);
        if (!visual) return;
        XSetWindowAttributes wa = {};
        // The window uses the chosen visual, which may differ from its parent's, so it needs a
        // colormap of that visual; inheriting the parent's could fail with BadMatch.
        wa.colormap = XCreateColormap(display, RootWindow(display, visual->screen), visual->visual, AllocNone);
        window = XCreateWindow(display, RootWindow(display, visual->screen), 0, 0, 64, 64, 0, visual->depth,
                               InputOutput, visual->visual, CWColormap, &wa);
        context = glXCreateContext(display, visual, nullptr, True);
        XFree(visual);
        if (context) glXMakeCurrent(display, window, context);
    }
    bool Ready() const { return context != nullptr; }

private:
    Display *display = nullptr;
    Window window = 0;
    GLXContext context = nullptr;
};

TEST(SwapControl, WithAContextTheIntervalIsSetOrTheLackOfAnExtensionReported) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    TestWindow window;
    ASSERT_TRUE(window.Ready());
    // Interval 1 is valid for all three extensions, so SWAP_CONTROL_FAILED fails the test, as does
    // SWAP_CONTROL_NO_CONTEXT.
    const SwapControlResult result = SwapControlSetInterval(1);
    EXPECT_TRUE(result == SWAP_CONTROL_SET || result == SWAP_CONTROL_NO_EXTENSION) << result;
}
