#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <gtk/gtk.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "platform/gui/GuiLauncherDialog.h"

namespace {

// Whether a top-level X window with this title exists on the display.
bool XWindowTitled(const std::string &title) {
    Display *display = XOpenDisplay(nullptr);
    if (!display) return false;
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    bool found = false;
    XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
    for (unsigned i = 0; i < count && !found; ++i) {
        char *name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
            found = title == name;
            XFree(name);
        }
    }
    if (children) XFree(children);
    XCloseDisplay(display);
    return found;
}

void ProcessEvents() {
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    gdk_display_sync(gdk_display_get_default());
}

// Every case gets a fresh, unshown dialog; GTK is set up once.
class Dialog : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("LC_ALL", "C.UTF-8", 1);  // a locale GTK would otherwise switch to
        if (std::getenv("DISPLAY")) ready = GuiLauncherDialog::Init(nullptr, nullptr);
    }
    void SetUp() override {
        if (!ready) GTEST_SKIP() << "no X display";
        dialog.reset(new GuiLauncherDialog(title));
    }
    static bool ready;
    const std::string title = "Launcher dialog test " + std::to_string(getpid());
    std::unique_ptr<GuiLauncherDialog> dialog;
};
bool Dialog::ready = false;

}  // namespace

TEST(DialogInit, FailsCleanlyWithoutADisplay) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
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
    popup.selectItemAtIndex(2);
    EXPECT_EQ(-1, popup.indexOfSelectedItem());
    popup.selectItemAtIndex(0);
    popup.removeAllItems();
    EXPECT_EQ(-1, popup.indexOfSelectedItem());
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
    EXPECT_FALSE(XWindowTitled(title));
    // The controls of a closed window read as empty and take no orders.
    dialog->fullscreenCheck().setState(true);
    EXPECT_FALSE(dialog->fullscreenCheck().state());
    dialog->screenPopup().addItemWithTitle("800 x 600, 32 bpp");
    EXPECT_EQ(-1, dialog->screenPopup().indexOfSelectedItem());
    dialog->press(GuiLauncherDialog::RUN);
    dialog->close();
}

TEST_F(Dialog, AnActionThatClosesTheWindowEndsRun) {
    dialog->onPress(GuiLauncherDialog::RUN, [&] { dialog->close(); });
    dialog->show();
    g_idle_add([](gpointer data) -> gboolean {
        static_cast<GuiLauncherDialog *>(data)->press(GuiLauncherDialog::RUN);
        return G_SOURCE_REMOVE;
    }, dialog.get());
    dialog->run();
    EXPECT_FALSE(dialog->isOpen());
}
