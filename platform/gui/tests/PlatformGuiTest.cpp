/*
 * Exercises the launcher dialog against a real X display. Apart from the case for a missing
 * display, each test uses a fixture that initialises GTK once and builds a new dialog, or skips
 * when there is no display. What the dialog reports about itself is checked through its own
 * interface; whether its window really exists is checked over a second X connection, which sees
 * the server's state and not GTK's.
 */
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <gtk/gtk.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "platform/gui/GuiLauncherDialog.h"

namespace {

// The top-level X window with this title on the display, or None.
Window FindXWindow(Display *display, const std::string &title) {
    // Searches only the direct children of the root window. If the query fails, count stays 0 and
    // the result is None.
    Window root, parent, *children = nullptr, found = None;
    unsigned count = 0;
    XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
    for (unsigned i = 0; i < count && found == None; ++i) {
        char *name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
            if (title == name) found = children[i];
            XFree(name);
        }
    }
    if (children) XFree(children);
    return found;
}

bool XWindowTitled(const std::string &title) {
    Display *display = XOpenDisplay(nullptr);
    if (!display) return false;
    const bool found = FindXWindow(display, title) != None;
    XCloseDisplay(display);
    return found;
}

// Asks the window to close as a window manager does, through the test helper
// that sends WM_DELETE_WINDOW.
bool SendCloseRequest(const std::string &title) {
    Display *display = XOpenDisplay(nullptr);
    if (!display) return false;
    const Window window = FindXWindow(display, title);
    XCloseDisplay(display);
    // The quotes keep a helper path with spaces in one piece for the shell; the window id is
    // passed in decimal. With no window found, the check below stops before the command is run.
    const std::string command = "'" + std::string(KE_XCLOSE) + "' " + std::to_string(window);
    return window != None && std::system(command.c_str()) == 0;
}

void ProcessEvents() {
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    // The round trip makes sure the server has carried out GTK's requests before another
    // connection looks at the result.
    gdk_display_sync(gdk_display_get_default());
}

// Every case gets a fresh, unshown dialog; GTK is set up once.
class Dialog : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Set before Init, because GTK would read it there. Were it adopted, the numeric locale
        // would be called "C.UTF-8" and KeepsTheCLocaleForNumbers would fail.
        setenv("LC_ALL", "C.UTF-8", 1);  // a locale GTK would otherwise switch to
        if (std::getenv("DISPLAY")) ready = GuiLauncherDialog::Init(nullptr, nullptr);
    }
    void SetUp() override {
        if (!ready) GTEST_SKIP() << "no X display";
        dialog.reset(new GuiLauncherDialog(title));
    }
    static bool ready;
    // The process id keeps windows of test runs on the same display apart, as they are found by
    // title.
    const std::string title = "Launcher dialog test " + std::to_string(getpid());
    std::unique_ptr<GuiLauncherDialog> dialog;
};
bool Dialog::ready = false;

}  // namespace

TEST(DialogInit, FailsCleanlyWithoutADisplay) {
    // This style runs the test binary afresh for the child, so Init is tried in a process that has
    // not set up GTK, and the changed environment does not reach the other tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child turns the result round: exit code 0 means that Init returned false.
    EXPECT_EXIT(
        {
            setenv("DISPLAY", ":65000", 1);
            unsetenv("WAYLAND_DISPLAY");
            std::exit(GuiLauncherDialog::Init(nullptr, nullptr) ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(Dialog, KeepsTheCLocaleForNumbers) {
    EXPECT_STREQ("C", std::setlocale(LC_NUMERIC, nullptr));
}

TEST_F(Dialog, PopupSelectsTheFirstItemAddedAndNothingOutOfRange) {
    GuiPopUpButton &popup = dialog->screenPopup();
    EXPECT_EQ(-1, popup.indexOfSelectedItem());
    popup.addItemWithTitle("640 x 480, 32 bpp");
    EXPECT_EQ(0, popup.indexOfSelectedItem());
    popup.addItemWithTitle("800 x 600, 32 bpp @ 75 Hz");
    EXPECT_EQ(0, popup.indexOfSelectedItem());
    popup.selectItemAtIndex(1);
    EXPECT_EQ(1, popup.indexOfSelectedItem());
    // With two items, index 2 is the first one out of range.
    popup.selectItemAtIndex(2);
    EXPECT_EQ(-1, popup.indexOfSelectedItem());
    popup.selectItemAtIndex(0);
    popup.removeAllItems();
    EXPECT_EQ(-1, popup.indexOfSelectedItem());
    // The interface has no getter for this, so the test only makes the call.
    popup.setEnabled(false);
}

TEST_F(Dialog, CheckBoxesStartWithTrilinearFilteringOnly) {
    EXPECT_FALSE(dialog->fullscreenCheck().state());
    EXPECT_TRUE(dialog->trilinearFilteringCheck().state());
    EXPECT_FALSE(dialog->vblSyncCheck().state());
    dialog->fullscreenCheck().setState(true);
    dialog->trilinearFilteringCheck().setState(false);
    EXPECT_TRUE(dialog->fullscreenCheck().state());
    EXPECT_FALSE(dialog->trilinearFilteringCheck().state());
}

TEST_F(Dialog, EachButtonRunsItsOwnAction) {
    std::string pressed;
    dialog->onPress(GuiLauncherDialog::RUN, [&] { pressed += "run "; });
    dialog->onPress(GuiLauncherDialog::QUIT, [&] { pressed += "quit "; });
    // Comes first, so that any text it added would show up in front of "quit run ".
    dialog->press(GuiLauncherDialog::SERVER_BROWSER);  // no action given: nothing happens
    dialog->press(GuiLauncherDialog::QUIT);
    dialog->press(GuiLauncherDialog::RUN);
    EXPECT_EQ("quit run ", pressed);
}

TEST_F(Dialog, CloseRemovesTheWindowFromTheServerAtOnce) {
    dialog->show();
    ProcessEvents();
    ASSERT_TRUE(XWindowTitled(title));
    dialog->close();
    EXPECT_FALSE(dialog->isOpen());
    // No events are processed between close() and this check, so it passes only if close() itself
    // waited for the server.
    EXPECT_FALSE(XWindowTitled(title));
    // The controls of a closed window read as empty and take no orders.
    dialog->fullscreenCheck().setState(true);
    EXPECT_FALSE(dialog->fullscreenCheck().state());
    dialog->screenPopup().addItemWithTitle("800 x 600, 32 bpp");
    EXPECT_EQ(-1, dialog->screenPopup().indexOfSelectedItem());
    // Neither this press nor the second close() has a window left to act on; both have to return
    // quietly.
    dialog->press(GuiLauncherDialog::RUN);
    dialog->close();
}

TEST_F(Dialog, AnActionThatClosesTheWindowEndsRun) {
    dialog->onPress(GuiLauncherDialog::RUN, [&] { dialog->close(); });
    dialog->show();
    // An idle callback waits for a main loop, so the press happens inside run(). The action then
    // destroys the window from within its own click, and the destroy handler makes run() return.
    // G_SOURCE_REMOVE keeps it from firing a second time.
    g_idle_add([](gpointer data) -> gboolean {
        static_cast<GuiLauncherDialog *>(data)->press(GuiLauncherDialog::RUN);
        return G_SOURCE_REMOVE;
    }, dialog.get());
    dialog->run();
    EXPECT_FALSE(dialog->isOpen());
}

TEST_F(Dialog, TheWindowManagersCloseRunsTheCloseAction) {
    bool asked = false;
    // Ends the loop without closing the dialog, so run() returns while the window is still open.
    dialog->onClose([&] {
        asked = true;
        gtk_main_quit();
    });
    dialog->show();
    ProcessEvents();
    // The helper has finished by the time this returns, but GTK handles no events until run(), so
    // the request waits and the close action runs inside that loop.
    ASSERT_TRUE(SendCloseRequest(title));
    // Bounded: the event loop gives up after five seconds.
    const guint timeout = g_timeout_add_seconds(5, [](gpointer) -> gboolean {
        gtk_main_quit();
        return G_SOURCE_REMOVE;
    }, nullptr);
    dialog->run();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(dialog->isOpen());  // the action decides what becomes of the window
    // After a timeout the callback has already removed its own source, and removing it again would
    // be an error. If the action ran, the timer is still pending and must not fire in a later
    // test's loop.
    if (asked) g_source_remove(timeout);
}
