/*
 * Drives the launcher's controller through set-up and its button actions, then checks the
 * settings, the preferences file, the fake views and the order of events. The fixture wires a
 * fresh controller to fake views and to services that record what they are asked, so starting the
 * game or ending the process returns to the test. A test writes a preferences file first if it
 * wants one, calls awakeFromNib, changes the fakes as a user would and presses a button. The
 * settings, key bindings and event list are global, so SetUp clears them before the controller is
 * made.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/KEKeyBindings.h"
#include "engine/resources/KEPreferences.h"
#include "launcher/Controller.h"
#include "launcher/SDLMain.h"
#include "platform/bundle/Bundle.h"
#include "tests/lib/FileStamp.h"
#include "tests/lib/TempFolder.h"

namespace {

// FakeWindow and the exit service reach this list without a pointer to the fixture. One shared
// list is what lets a test check order across the window, the game and the process end.
std::vector<std::string> gEvents;  // what the fakes saw, in order

// The tick is a plain field, so a test sets it as a user would and reads back what the controller
// put there.
struct FakeCheck : GuiCheckBox {
    bool checked = false;
    bool state() const override { return checked; }
    void setState(bool on) override { checked = on; }
};

// Behaves as the launcher's popup: the first item added is selected.
struct FakePopup : GuiPopUpButton {
    // Selection follows the items: -1 while the list is empty, 0 from the first item added, and
    // unchanged by later ones. A controller that never selects anything therefore still finds
    // index 0 chosen.
    std::vector<std::string> items;
    int selected = -1;
    bool enabled = true;
    void removeAllItems() override { items.clear(), selected = -1; }
    void addItemWithTitle(const std::string &title) override {
        items.push_back(title);
        if (selected < 0) selected = 0;
    }
    // An index past the end clears the selection: with three items, 3 gives -1. A test that wants
    // an out-of-range selection has to write the field itself.
    void selectItemAtIndex(int index) override { selected = index < int(items.size()) ? index : -1; }
    int indexOfSelectedItem() const override { return selected; }
    void setEnabled(bool on) override { enabled = on; }
};

struct FakeWindow : GuiWindow {
    void close() override { gEvents.push_back("close"); }
};

// A file that cannot be opened gives an empty string, the same as an empty file, so a check for
// absence needs Exists.
std::string ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// stat follows links, so a link whose target is gone counts as absent.
bool Exists(const std::string &path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

DisplayModeRecord Mode(long width, long height, long rate, long bits = 32) {
    DisplayModeRecord record;
    record.width = width, record.height = height, record.refreshRate = rate, record.bitsPerPixel = bits;
    record.safeForHardware = true;
    return record;
}

// The preferences file as the game writes it.
std::string PreferencesText(int width, int height, int fullscreen, int vbl, int trilinear) {
    // Tests compare this text with the whole saved file, so the order of the entries, the blank
    // lines and the closing newline all count. The entries without a parameter are expected at
    // these fixed values.
    std::ostringstream text;
    text << "\n-[GRAPHICS]-\n"
         << "Screen Width -> " << width << "\nScreen Height -> " << height << "\nFullscreen -> " << fullscreen
         << "\nVBL Sync -> " << vbl << "\nTrilinear Filtering -> " << trilinear
         << "\nCompress Textures -> 0\nRendering Path -> -1\n"
         << "\n-[INPUT]-\nInvert Y-Axis -> 0\n\n-[PLAYER]-\nPlayer Handle -> DefaultAlias\n";
    return text.str();
}

// A controller on fake views, with a temporary home and game folder whose names
// hold blanks, quotes and shell characters, and a game main that records.
class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An ASSERT here ends SetUp at once, and the test body is then not run.
        ASSERT_FALSE(base.empty());
        home = base + "/home of 'Jo' \"J\" $(touch pwned)";
        bundle = base + "/the game `touch pwned`; $(touch pwned)";
        ASSERT_EQ(0, mkdir(home.c_str(), 0755));
        ASSERT_EQ(0, mkdir(bundle.c_str(), 0755));
        ASSERT_EQ(0, mkdir((bundle + "/data").c_str(), 0755));
        // These two outlive a test; without the reset, a size or a binding from one test would
        // show up in the next.
        gPreferences = KEPreferences();
        KEKeyBindings::Instance()->keys.clear();
        gEvents.clear();
        // The array ends with SetUp, but the strings it points to are members and last as long as
        // the fixture. The closing null is what the gameMain service checks for at argv[argc].
        char *arguments[] = {program, dashC, host, nullptr};
        SDLMain::KeepArguments(3, arguments);
        trilinear.checked = true;  // as the window starts
        controller.reset(new Controller(Services()));
        controller->fullscreenCheck = &fullscreen;
        controller->screenPopup = &popup;
        controller->window = &window;
        controller->vblSyncCheck = &vblSync;
        controller->trilinearFilteringCheck = &trilinear;
    }
    void TearDown() override {
        // A relative "touch pwned" lands in the working directory, which awakeFromNib moves to the
        // data folder, so both places are looked at.
        for (const std::string &folder : {base, bundle + "/data"})
            EXPECT_FALSE(Exists(folder + "/pwned")) << "a path reached a shell";
    }

    Controller::Services Services() {
        Controller::Services services;
        // The lambda reads modes and displayPresent when called, so a test can change them after
        // SetUp and before awakeFromNib.
        services.queryModes = [this](std::vector<DisplayModeRecord> *available, DisplayModeRecord *current) {
            *available = modes;
            *current = Mode(1024, 768, 60);
            return displayPresent;
        };
        services.homeDirectory = home;
        services.bundlePath = bundle;
        // The path is recorded before the real open is tried, and openedPid stays -1 unless
        // realOpen is set.
        services.openApplication = [this](const std::string &path) {
            gEvents.push_back("open");
            opened.push_back(path);
            if (realOpen) openedPid = BundleOpenApplication(path);
        };
        // The file is read at the moment the game starts, so a save made only afterwards would
        // fail the comparison with fileAtGameStart.
        services.gameMain = [this](int argc, char **argv) {
            gEvents.push_back("game");
            gameArguments.assign(argv, argv + argc);
            EXPECT_EQ(nullptr, argv[argc]);
            fileAtGameStart = ReadFile(PreferencesPath());
        };
        // Recording the status instead of ending the process lets the test go on and inspect what
        // the action left behind.
        services.exit = [](int status) { gEvents.push_back("exit " + std::to_string(status)); };
        return services;
    }

    std::string PreferencesPath() const { return home + "/Library/Preferences/BV preferences.ini"; }

    // mkdir fails on a folder that exists, so this works once per home; a second call needs the
    // Library folder removed first. A failed ASSERT returns from this helper only, not from the
    // calling test.
    void WritePreferences(const std::string &text) {
        const std::string folder = home + "/Library/Preferences";
        ASSERT_EQ(0, mkdir((home + "/Library").c_str(), 0755));
        ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
        std::ofstream(PreferencesPath(), std::ios::binary) << text;
    }

    // Declared before base, which is initialised from its path.
    TempFolder folder{TempFolder::ENTER};
    const std::string base = folder.path();
    std::string home, bundle;
    // Writable arrays, since argv takes char pointers, each sized for its text and the final null:
    // "brassvale" is 9 + 1 = 10.
    char program[10] = "brassvale", dashC[3] = "-c", host[12] = "example.org";
    // Out of order on purpose of the checks: 800 x 600 comes at two rates and 1280 x 1024 has only
    // 16 bits per pixel.
    std::vector<DisplayModeRecord> modes = {Mode(1024, 768, 60), Mode(800, 600, 60), Mode(640, 480, 60),
                                            Mode(800, 600, 75), Mode(1280, 1024, 60, 16)};
    bool displayPresent = true;
    bool realOpen = false;
    pid_t openedPid = -1;
    FakeCheck fullscreen, vblSync, trilinear;
    FakePopup popup;
    FakeWindow window;
    // Declared after the fake views it points to, so it is destroyed before them.
    std::unique_ptr<Controller> controller;
    std::vector<std::string> opened, gameArguments;
    std::string fileAtGameStart;
};

// What the five default modes come to: sorted by size, 800 x 600 kept once at its higher rate of
// 75 Hz, and the 16-bit mode dropped.
const std::vector<std::string> kTitles = {"640 x 480, 32 bpp @ 60 Hz", "800 x 600, 32 bpp @ 75 Hz",
                                          "1024 x 768, 32 bpp @ 60 Hz"};

}  // namespace

TEST_F(ControllerTest, SetUpFillsTheSettingsAndShowsTheStoredSizeAndFullscreen) {
    WritePreferences(PreferencesText(1024, 768, 1, 0, 1));
    controller->awakeFromNib();
    EXPECT_EQ(home, gPreferences.homeDirectory);
    EXPECT_EQ(bundle + "/data/", gPreferences.dataDirectory);
    EXPECT_EQ(1024.0f, gPreferences.canvasWidth);
    EXPECT_EQ(768.0f, gPreferences.canvasHeight);
    char directory[4096];
    // The working directory is part of the result: set-up moves the process into the data folder.
    // getcwd gives it without the closing slash that dataDirectory carries.
    ASSERT_NE(nullptr, getcwd(directory, sizeof directory));
    EXPECT_EQ(bundle + "/data", directory);
    EXPECT_EQ(kTitles, popup.items);
    EXPECT_TRUE(popup.enabled);
    EXPECT_EQ(2, popup.selected);
    EXPECT_TRUE(fullscreen.checked);
}

TEST_F(ControllerTest, WithoutAPreferencesFileTheDefaultSizeIsSelected) {
    controller->awakeFromNib();
    EXPECT_EQ(1, popup.selected);  // 800 x 600
    EXPECT_FALSE(fullscreen.checked);
    // Set-up alone creates no file.
    EXPECT_FALSE(Exists(PreferencesPath()));
}

TEST_F(ControllerTest, RunStoresTheChecksAndTheSelectedSizeThenStartsTheGame) {
    // VBL 1 and trilinear 0 are the reverse of how the window starts, so a stored value that
    // leaked into the checks would show.
    WritePreferences(PreferencesText(1024, 768, 1, 1, 0));
    controller->awakeFromNib();
    // The stored VBL and trilinear values do not reach the window.
    EXPECT_TRUE(trilinear.checked);
    EXPECT_FALSE(vblSync.checked);
    popup.selectItemAtIndex(0);
    fullscreen.checked = false;
    vblSync.checked = true;
    trilinear.checked = false;
    controller->runPress();

    EXPECT_EQ((std::vector<std::string>{"close", "game"}), gEvents);
    // Every value but the fixed ones differs from the stored file or was set again in the window:
    // index 0 is 640 x 480, and the three checks give 0, 1, 0.
    EXPECT_EQ(PreferencesText(640, 480, 0, 1, 0), fileAtGameStart);
    EXPECT_EQ((std::vector<std::string>{"brassvale", "-c", "example.org"}), gameArguments);
    EXPECT_EQ(640, gPreferences.screenWidth);
    EXPECT_EQ(480, gPreferences.screenHeight);
}

TEST_F(ControllerTest, RunWithoutChangesStoresTheSameSettings) {
    // VBL 0 and trilinear 1 match the window's starting checks, which Run stores in place of the
    // file's values; with others the file would change.
    WritePreferences(PreferencesText(1024, 768, 1, 0, 1));
    controller->awakeFromNib();
    controller->runPress();
    EXPECT_EQ(PreferencesText(1024, 768, 1, 0, 1), ReadFile(PreferencesPath()));
}

TEST_F(ControllerTest, AStoredSizeNotOnOfferRunsWithThePopupsSelection) {
    WritePreferences(PreferencesText(1600, 1200, 0, 0, 1));
    controller->awakeFromNib();
    EXPECT_EQ(0, popup.selected);  // the popup's own choice; the controller selected nothing
    controller->runPress();
    EXPECT_EQ(PreferencesText(640, 480, 0, 0, 1), ReadFile(PreferencesPath()));
}

TEST_F(ControllerTest, RunKeepsTheStoredSizeWhenTheListIsEmptyOrTheSelectionOutOfRange) {
    const struct {
        const char *what;
        bool displayPresent;
        std::vector<DisplayModeRecord> modes;
        int forcedSelection;  // -2: leave the popup as set-up left it
    } cases[] = {
        {"no display", false, {}, -2},
        {"every mode filtered out", true, {Mode(800, 600, 60, 16)}, -2},
        {"selection past the list", true, {Mode(800, 600, 60)}, 5},
        {"no selection", true, {Mode(800, 600, 60)}, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // From the second case on, the file saved by the previous Run is there to be read; it
        // holds the same 1280 x 1024, so the starting size is equal in each case.
        gPreferences = KEPreferences();
        gPreferences.screenWidth = 1280;
        gPreferences.screenHeight = 1024;
        displayPresent = c.displayPresent;
        modes = c.modes;
        controller->awakeFromNib();  // no file: the size set above stays
        // The popup is enabled only if a mode survives the filter. The size test comes first, so
        // modes[0] is not touched for the empty list.
        EXPECT_EQ(c.modes.size() == 1 && c.displayPresent && c.modes[0].bitsPerPixel == 32, popup.enabled);
        // Written straight to the field, because selectItemAtIndex(5) would turn into -1 and
        // repeat the last case.
        if (c.forcedSelection != -2) popup.selected = c.forcedSelection;
        controller->runPress();
        EXPECT_EQ(1280, gPreferences.screenWidth);
        EXPECT_EQ(1024, gPreferences.screenHeight);
        EXPECT_EQ(PreferencesText(1280, 1024, 0, 0, 1), fileAtGameStart);
        popup = FakePopup();
    }
}

// A preferences file that cannot be read at start is reported then, and Run
// and the server browser start with what the window shows but leave the file
// as it was, saying so.
TEST_F(ControllerTest, AFileThatCouldNotBeReadIsLeftAsItWasByRunAndTheServerBrowser) {
    const std::string path = PreferencesPath();
    const struct {
        const char *what;
        std::string reason;
        std::function<void()> make;
    } cases[] = {
        {"a file too large", "larger than 1048576 bytes",
         [&] { WritePreferences(PreferencesText(1024, 768, 1, 0, 1) + std::string(1 << 20, '\n')); }},
        {"a link to a file whose read fails", "Input/output error",
         [&] {
             // The first write makes the folders, and the file is then removed so that the link
             // can take its name. Opening /proc/self/mem works, but a read at offset 0 meets an
             // unmapped address and fails with an input/output error.
             WritePreferences("");
             ASSERT_EQ(0, unlink(path.c_str()));
             ASSERT_EQ(0, symlink("/proc/self/mem", path.c_str()));
         }},
    };
    const std::string left = "prefs not saved: " + path + " was left as it was, since it could not be read\n";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        // Taken before set-up and compared after both buttons, so a write by any of the three
        // steps would show.
        const std::string before = FileStamp(path);
        ::testing::internal::CaptureStdout();
        controller->awakeFromNib();
        EXPECT_EQ("couldn't read prefs: " + path + ": " + c.reason + "\n",
                  ::testing::internal::GetCapturedStdout());
        EXPECT_EQ(1, popup.selected);  // the defaults: 800 x 600, windowed
        EXPECT_FALSE(fullscreen.checked);
        popup.selectItemAtIndex(0);
        fullscreen.checked = true;
        ::testing::internal::CaptureStdout();
        controller->runPress();
        EXPECT_EQ(left, ::testing::internal::GetCapturedStdout());
        EXPECT_EQ((std::vector<std::string>{"close", "game"}), gEvents);
        EXPECT_EQ(640, gPreferences.screenWidth);
        EXPECT_EQ(480, gPreferences.screenHeight);
        EXPECT_EQ(1, gPreferences.fullscreen);
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        // Standard error is captured too and dropped, which keeps the "open" line out of the
        // test's own output.
        controller->serverBrowserPress();
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(left, ::testing::internal::GetCapturedStdout());
        EXPECT_EQ("exit 0", gEvents.back());
        EXPECT_EQ(before, FileStamp(path));
        // Removes the link itself, not its target, and clears the way for the next case's mkdir
        // calls.
        std::filesystem::remove_all(home + "/Library");
        // The case ended at 640 x 480 fullscreen, while the next one expects the defaults after
        // set-up.
        gPreferences = KEPreferences();
        gEvents.clear();
        popup = FakePopup();
        fullscreen.checked = false;
    }
}

TEST_F(ControllerTest, RunFillsTheKeyBindingsSkippingEntriesWithoutAValue) {
    controller->controlEntries = {{"Fire", "Space"}, {"Nothing", ""}, {"Left", "a"}, {"Zoom In", "E"}};
    controller->awakeFromNib();
    controller->runPress();
    // A binding is the first character of its value in lower case: "Space" gives 's', not a blank,
    // and "E" gives 'e'. The whole map is compared, so "Nothing" must have no entry at all.
    const std::map<std::string, int> expected = {{"Fire", 's'}, {"Left", 'a'}, {"Zoom In", 'e'}};
    EXPECT_EQ(expected, KEKeyBindings::Instance()->keys);
}

TEST_F(ControllerTest, QuitAndTheDoNothingActionsLeaveTheFileUntouched) {
    // The mixed line ends, the odd line and the missing final newline would not survive a rewrite
    // in the game's format, so equal text shows that nothing was saved.
    const std::string text = "Screen Width -> 1024\r\nodd line\nVBL Sync -> 1";
    WritePreferences(text);
    controller->awakeFromNib();
    fullscreen.checked = true;
    popup.selectItemAtIndex(0);
    controller->defaultsPress();
    controller->muteMusic();
    controller->muteEffects();
    EXPECT_TRUE(gEvents.empty());
    controller->quitPress();
    EXPECT_EQ((std::vector<std::string>{"exit 0"}), gEvents);
    EXPECT_EQ(text, ReadFile(PreferencesPath()));
}

TEST_F(ControllerTest, TheServerBrowserIsOpenedByItsExactPathThenTheSettingsSavedAndTheProcessEnded) {
    controller->awakeFromNib();
    fullscreen.checked = true;  // not read by this action
    ::testing::internal::CaptureStderr();
    controller->serverBrowserPress();
    const std::string logged = ::testing::internal::GetCapturedStderr();
    const std::string path = bundle + "/Brassvale Server Browser";
    EXPECT_EQ("open " + path + "\n", logged);
    EXPECT_EQ((std::vector<std::string>{path}), opened);
    EXPECT_EQ((std::vector<std::string>{"open", "exit 0"}), gEvents);
    // Fullscreen is stored as 0 although the box is ticked, and the size is the default one.
    EXPECT_EQ(PreferencesText(800, 600, 0, 0, 1), ReadFile(PreferencesPath()));
}

TEST_F(ControllerTest, TheServerBrowserStartsThroughTheRealOpenWhateverItsPathHolds) {
    realOpen = true;
    const std::string path = bundle + "/Brassvale Server Browser";
    // The script writes the path it was started by. "../started" is relative to the data folder
    // that awakeFromNib entered, so it lands in the bundle folder. The temporary stream closes at
    // the end of the statement; a script still open for writing could fail to start.
    std::ofstream(path) << "#!/bin/sh\nprintf '%s' \"$0\" > ../started\n";
    chmod(path.c_str(), 0755);
    controller->awakeFromNib();
    ::testing::internal::CaptureStderr();
    controller->serverBrowserPress();
    ::testing::internal::GetCapturedStderr();
    // Must stop the test here, since waitpid with -1 would wait for any child.
    ASSERT_GT(openedPid, 0);
    int status = -1;
    // The script runs in its own process, so its output is read only after it has ended.
    ASSERT_EQ(openedPid, waitpid(openedPid, &status, 0));
    EXPECT_EQ(path, ReadFile(bundle + "/started"));
    EXPECT_EQ("exit 0", gEvents.back());
}

TEST_F(ControllerTest, AMissingServerBrowserIsNotReportedAndTheProcessStillEnds) {
    realOpen = true;
    // No file was put at the browser's path, so the real open has nothing to start.
    controller->awakeFromNib();
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    controller->serverBrowserPress();
    EXPECT_EQ("", ::testing::internal::GetCapturedStdout());
    // The log line names the path asked for, whether or not anything started.
    EXPECT_EQ("open " + bundle + "/Brassvale Server Browser\n", ::testing::internal::GetCapturedStderr());
    EXPECT_EQ(-1, openedPid);
    EXPECT_EQ("exit 0", gEvents.back());
    EXPECT_TRUE(Exists(PreferencesPath()));
}
