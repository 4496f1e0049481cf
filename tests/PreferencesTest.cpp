/*
 * Saves and loads preferences files in throwaway home folders, checking the exact bytes written,
 * how damaged text is parsed and what happens when the path or its folder cannot be used. A test
 * sets fields or writes the file itself, calls Load or Save, and compares fields, bytes or printed
 * messages. Bodies that might block or that need an ordinary user run in a forked child, whose
 * standard output comes back through a pipe. What such a child changes in memory is lost when it
 * ends, so it prints what is to be checked. The last test covers a line of the key bindings.
 */
#include <gtest/gtest.h>

#include <grp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/input/KEKeyBindings.h"
#include "engine/resources/KEPreferences.h"
#include "tests/lib/FileStamp.h"

namespace fs = std::filesystem;

namespace {

// A literal rather than text built from the record, so a changed default, key or blank line shows
// up as a difference. effectsGain and logOutput have defaults as well, but are not among the saved
// lines.
const char kDefaultFile[] =
    "\n"
    "-[GRAPHICS]-\n"
    "Screen Width -> 800\n"
    "Screen Height -> 600\n"
    "Fullscreen -> 0\n"
    "VBL Sync -> 0\n"
    "Trilinear Filtering -> 1\n"
    "Compress Textures -> 0\n"
    "Rendering Path -> -1\n"
    "\n"
    "-[INPUT]-\n"
    "Invert Y-Axis -> 0\n"
    "\n"
    "-[PLAYER]-\n"
    "Player Handle -> DefaultAlias\n";

std::string ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::string &path, const std::string &text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Root reads and writes whatever the modes say, so tests of unreadable files
// and unwritable folders run as this ordinary user (nobody, nogroup) when the
// suite runs as root, as in CI; otherwise as the user running the suite.
const uid_t kOrdinaryUser = 65534;
const gid_t kOrdinaryGroup = 65534;

// Each test gets a home folder of its own, which the ordinary user owns, and a
// record with the defaults.
class Preferences : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ke-prefs-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        home = pattern;
        prefs.homeDirectory = home;
        // mkdtemp makes the folder for its owner alone, so without the chown a child running as
        // the ordinary user could not enter it.
        if (geteuid() == 0) {
            ASSERT_EQ(0, chown(home.c_str(), kOrdinaryUser, kOrdinaryGroup));
        }
    }
    void TearDown() override {
        // Some tests take permissions away, and remove_all needs them back to empty the folders.
        // The error codes keep this quiet where a test never made the preferences folder.
        std::error_code ignored;
        fs::permissions(home, fs::perms::owner_all, ignored);
        fs::permissions(PreferencesFolder(), fs::perms::owner_all, ignored);
        fs::remove_all(home, ignored);
    }
    std::string PreferencesFolder() const { return home + "/Library/Preferences"; }
    // Counts what lies directly in the folder. is_regular_file follows links, so a link to a
    // device, like a FIFO or a folder, adds 0. The iterator throws if the folder does not exist.
    int FilesInPreferencesFolder() const {
        int n = 0;
        for (const auto &entry : fs::directory_iterator(PreferencesFolder())) n += entry.is_regular_file();
        return n;
    }

    std::string home;
    KEPreferences prefs;
};

enum User { SAME_USER, ORDINARY_USER };

// Gives up root for the ordinary user, as setpriv --reuid --regid
// --clear-groups and an exec of the program would; false when that fails.
// Nothing to do for anyone else. (The change of user makes the process
// undumpable, which would keep it out of its own /proc files; an exec would
// make it dumpable again.)
bool BecomeOrdinaryUser() {
    if (geteuid() != 0) return true;
    // The order matters: once setuid has given up root, the process may no longer change its
    // groups. Any step that fails ends the chain with false.
    return setgroups(0, nullptr) == 0 && setgid(kOrdinaryGroup) == 0 && setuid(kOrdinaryUser) == 0 &&
           geteuid() == kOrdinaryUser && prctl(PR_SET_DUMPABLE, 1) == 0;
}

// Runs body in a child process, as the ordinary user when asked, and gives
// what it printed; "hung" when it has not ended within two seconds (the child
// is then killed), so a body that blocks fails the test instead of stopping
// the suite.
std::string InAChild(User user, const std::function<void()> &body) {
    int out[2];
    if (pipe(out) != 0) return "no pipe";
    const pid_t child = fork();
    if (child < 0) return "no child";
    if (child == 0) {
        // From here on the child's standard output goes into the pipe. It is also the body's way
        // to report, as a failed EXPECT in the child would not reach the parent's results.
        dup2(out[1], STDOUT_FILENO);
        if (user == ORDINARY_USER && !BecomeOrdinaryUser()) {
            std::printf("could not become user %u\n", unsigned(kOrdinaryUser));
            std::fflush(stdout);
            _exit(1);
        }
        body();
        std::fflush(stdout);
        // _exit ends the child without running the test program's exit handlers a second time; it
        // does not flush stdio either, hence the fflush before it.
        _exit(0);
    }
    // With its own copy of the write end open, the parent would never see the end of the pipe in
    // the read loop below.
    close(out[1]);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // Nothing is read until the child has ended, so its output must fit in the pipe's buffer; a
    // body that filled it would block and count as hung.
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            close(out[0]);
            return "hung";
        }
        usleep(10000);
    }
    std::string printed;
    char chunk[512];
    ssize_t got;
    while ((got = read(out[0], chunk, sizeof(chunk))) > 0) printed.append(chunk, size_t(got));
    close(out[0]);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? printed : "child failed: " + printed;
}

// Loads into prefs and prints the result and the settings it ended with.
void PrintLoad(KEPreferences &prefs) {
    // Kept in a variable because the order in which printf's arguments are evaluated is not fixed,
    // and the fields must be read after the load.
    const bool read = prefs.Load();
    std::printf("Load %d: %d %d %d %d %d %s\n", read, prefs.screenWidth, prefs.screenHeight, prefs.fullscreen,
                prefs.trilinearFiltering, prefs.renderingPath, prefs.playerHandle.c_str());
}

// Loads the preferences of home in a child process and gives what it printed.
std::string LoadInAChild(const std::string &home) {
    return InAChild(SAME_USER, [&home] {
        KEPreferences loaded;
        loaded.homeDirectory = home;
        PrintLoad(loaded);
    });
}

}  // namespace

TEST_F(Preferences, PathIsUnderTheHomeFolder) {
    EXPECT_EQ(home + "/Library/Preferences/BV preferences.ini", prefs.FilePath());
}

TEST_F(Preferences, MissingFileKeepsTheDefaults) {
    // A missing file makes Load return false, but the record stays usable with the values it was
    // constructed with.
    EXPECT_FALSE(prefs.Load());
    EXPECT_EQ(800, prefs.screenWidth);
    EXPECT_EQ(600, prefs.screenHeight);
    EXPECT_EQ(0, prefs.fullscreen);
    EXPECT_EQ(1, prefs.trilinearFiltering);
    EXPECT_EQ(-1, prefs.renderingPath);
    EXPECT_EQ("DefaultAlias", prefs.playerHandle);
    EXPECT_EQ(1.0f, prefs.effectsGain);
    EXPECT_EQ(1, prefs.logOutput);
}

TEST_F(Preferences, SavedDefaultsAreTheFifteenLinesByteForByte) {
    ASSERT_TRUE(prefs.Save());  // also makes the missing folders
    EXPECT_EQ(kDefaultFile, ReadFile(prefs.FilePath()));
    EXPECT_EQ(1, FilesInPreferencesFolder());  // no temporary file left behind
}

TEST_F(Preferences, SavedFileReadsBackToTheSameSettings) {
    // Every value differs from its default, so a setting that was not saved or not loaded would
    // show up below.
    prefs.screenWidth = 1280;
    prefs.screenHeight = 1024;
    prefs.fullscreen = 1;
    prefs.vblSync = 1;
    prefs.trilinearFiltering = 0;
    prefs.compressTextures = 1;
    prefs.renderingPath = 1;
    prefs.invertYAxis = 1;
    prefs.playerHandle = "Iron  Duke " + std::string(300, 'x');  // blanks and a long name
    ASSERT_TRUE(prefs.Save());
    KEPreferences loaded;
    loaded.homeDirectory = home;
    ASSERT_TRUE(loaded.Load());
    EXPECT_EQ(prefs.screenWidth, loaded.screenWidth);
    EXPECT_EQ(prefs.screenHeight, loaded.screenHeight);
    EXPECT_EQ(prefs.fullscreen, loaded.fullscreen);
    EXPECT_EQ(prefs.vblSync, loaded.vblSync);
    EXPECT_EQ(prefs.trilinearFiltering, loaded.trilinearFiltering);
    EXPECT_EQ(prefs.compressTextures, loaded.compressTextures);
    EXPECT_EQ(prefs.renderingPath, loaded.renderingPath);
    EXPECT_EQ(prefs.invertYAxis, loaded.invertYAxis);
    EXPECT_EQ(prefs.playerHandle, loaded.playerHandle);
}

TEST_F(Preferences, LineBreaksInTheHandleCannotAddSettings) {
    // Each break character comes back as one blank, so a line feed gives one and a carriage return
    // with a line feed gives two. The handle stays on one line, and the Screen Width inside it is
    // not at a line start, so the load does not take it for a setting.
    prefs.playerHandle = "Ace\nScreen Width -> 5\r\nFullscreen -> 1";
    ASSERT_TRUE(prefs.Save());
    KEPreferences loaded;
    loaded.homeDirectory = home;
    ASSERT_TRUE(loaded.Load());
    EXPECT_EQ(800, loaded.screenWidth);
    EXPECT_EQ(0, loaded.fullscreen);
    EXPECT_EQ("Ace Screen Width -> 5  Fullscreen -> 1", loaded.playerHandle);
}

TEST_F(Preferences, DamagedFilesLoadWithoutHarm) {
    // A reader that took lines in pieces of 127 characters would find the key at the start of a
    // piece and accept it.
    const std::string longLine(127, 'z');
    // The cases pin down the parsing rules. A key counts only at the start of a line and with its
    // whole arrow and blank. A number is read up to the first other character, so 1024px gives
    // 1024; without digits the setting keeps its default. Widths and heights are taken from 1 to
    // 16384, so 16385 is ignored. A number too large for an int is ignored as well: 4294967296 is
    // 2 to the 32nd and would become 0 if cut to 32 bits. The binary text is given a length
    // because it starts with a zero byte.
    const struct {
        const char *what;
        std::string text;
        int width, height, fullscreen, renderingPath;
        std::string handle;
    } cases[] = {
        {"number then letters", "Screen Width -> 1024px\n", 1024, 600, 0, -1, "DefaultAlias"},
        {"letters only", "Screen Width -> wide\n", 800, 600, 0, -1, "DefaultAlias"},
        {"no blank after the arrow", "Screen Width ->1024\n", 800, 600, 0, -1, "DefaultAlias"},
        {"key not at the line start", "  Screen Width -> 1024\n", 800, 600, 0, -1, "DefaultAlias"},
        {"key inside another value", "Player Handle -> Screen Width -> 1024\n", 800, 600, 0, -1,
         "Screen Width -> 1024"},
        {"key after a long line's 127th character", longLine + "Screen Width -> 1024\n", 800, 600, 0, -1,
         "DefaultAlias"},
        {"huge number", "Screen Width -> 99999999999999999999\nRendering Path -> 4294967296\n", 800, 600, 0,
         -1, "DefaultAlias"},
        {"negative and zero sizes", "Screen Width -> -640\nScreen Height -> 0\n", 800, 600, 0, -1,
         "DefaultAlias"},
        {"size beyond any screen", "Screen Width -> 20000\nScreen Height -> 16385\n", 800, 600, 0, -1,
         "DefaultAlias"},
        {"largest size", "Screen Width -> 16384\nScreen Height -> 1\n", 16384, 1, 0, -1, "DefaultAlias"},
        {"values are not clamped", "Fullscreen -> 7\nRendering Path -> -1\n", 800, 600, 7, -1,
         "DefaultAlias"},
        {"the last line wins", "Screen Width -> 640\n-[PLAYER]-\nScreen Width -> 1152\n", 1152, 600, 0, -1,
         "DefaultAlias"},
        {"handle without a line end", "Player Handle -> Tanker", 800, 600, 0, -1, "Tanker"},
        {"empty handle", "Player Handle -> \n", 800, 600, 0, -1, ""},
        {"empty handle at the end", "Player Handle -> ", 800, 600, 0, -1, ""},
        {"handle of two words", "Player Handle -> Iron Duke\n", 800, 600, 0, -1, "Iron Duke"},
        {"very long handle", "Player Handle -> " + std::string(5000, 'h') + "\n", 800, 600, 0, -1,
         std::string(5000, 'h')},
        {"carriage returns", "Screen Width -> 1024\r\nPlayer Handle -> Ace\r\n", 1024, 600, 0, -1, "Ace"},
        {"empty file", "", 800, 600, 0, -1, "DefaultAlias"},
        {"binary junk", std::string("\0\xff\x01Screen\n\x80\x80", 11), 800, 600, 0, -1, "DefaultAlias"},
    };
    for (const auto &c : cases) {
        WriteFile(prefs.FilePath(), c.text);
        KEPreferences loaded;
        loaded.homeDirectory = home;
        EXPECT_TRUE(loaded.Load()) << c.what;
        EXPECT_EQ(c.width, loaded.screenWidth) << c.what;
        EXPECT_EQ(c.height, loaded.screenHeight) << c.what;
        EXPECT_EQ(c.fullscreen, loaded.fullscreen) << c.what;
        EXPECT_EQ(c.renderingPath, loaded.renderingPath) << c.what;
        EXPECT_EQ(c.handle, loaded.playerHandle) << c.what;
    }
}

TEST_F(Preferences, FailedWriteLeavesTheOldFileIntact) {
    prefs.playerHandle = "Old";
    ASSERT_TRUE(prefs.Save());
    const std::string before = ReadFile(prefs.FilePath());
    // A disk that fills up after a few bytes (works for root as for anyone).
    rlimit saved;
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &saved));
    // Writing past the limit sends SIGXFSZ, which by default kills the process; ignored, it lets
    // the write fail with an error instead.
    signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit drops, so that it can be raised again without privileges.
    small.rlim_cur = 16;
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
    prefs.playerHandle = "New";
    const bool written = prefs.Save();
    // Put back before the checks, as the limit also holds for the test program's own output when
    // that goes to a file.
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(written);
    EXPECT_EQ(before, ReadFile(prefs.FilePath()));
    EXPECT_EQ(1, FilesInPreferencesFolder());
}

TEST_F(Preferences, UnwritableFolderLeavesTheOldFileIntact) {
    const std::string printed = InAChild(ORDINARY_USER, [this] {
        std::printf("Save %d\n", prefs.Save());
        // Without write permission on the folder no file can be created in it or renamed over the
        // old one, whatever the file's own mode.
        fs::permissions(PreferencesFolder(), fs::perms::owner_read | fs::perms::owner_exec);
        prefs.screenWidth = 1024;
        std::printf("Save %d\n", prefs.Save());
    });
    EXPECT_EQ("Save 1\ncouldn't write prefs\nSave 0\n", printed);
    EXPECT_EQ(kDefaultFile, ReadFile(prefs.FilePath()));
}

// A file that stands at the path but cannot be read whole is reported, keeps
// the defaults and is never replaced by a save, whatever the record holds
// then; a missing file or one at the size bound is not reported and is saved.
// The files are made, loaded and saved by the ordinary user (root would read
// the unreadable ones), each case in a child of its own.
TEST_F(Preferences, FileThatCannotBeReadWholeIsReportedAndNeverReplaced) {
    const std::string path = prefs.FilePath();
    const std::string folder = PreferencesFolder();
    const std::string sizeLine = "Screen Width -> 1024\n";
    // Exactly kMaxFileSize bytes: the 21 bytes of the setting, then line ends for the rest. One
    // more byte tips it over.
    const std::string atTheBound =
        sizeLine + std::string(KEPreferences::kMaxFileSize - sizeLine.size(), '\n');
    const std::string tooLarge = "larger than 1048576 bytes";
    const std::string defaults = "Load 0: 800 600 0 1 -1 DefaultAlias";
    // The two links into /proc cover files that pass a check of type and size, as both are regular
    // and give their size as 0. pagemap goes on past the bound, so the bound has to hold while
    // reading, too; mem can be opened, but reading it from address 0 fails.
    const struct {
        const char *what;
        std::function<void()> make;
        std::string reason;  // empty: the file is read, or there is none
        std::string loaded;  // the result and settings of the load
    } cases[] = {
        {"no file", [] {}, "", defaults},
        {"a file at the size bound", [&] { WriteFile(path, atTheBound); }, "",
         "Load 1: 1024 600 0 1 -1 DefaultAlias"},
        {"a file no one may read",
         [&] {
             WriteFile(path, "Player Handle -> Iron Duke\nScreen Width -> 1024\n");
             fs::permissions(path, fs::perms::none);
         },
         "Permission denied", defaults},
        {"a folder no one may enter",
         [&] {
             WriteFile(path, "Player Handle -> Iron Duke\n");
             fs::permissions(folder, fs::perms::none);
         },
         "Permission denied", defaults},
        {"a file one byte above the size bound", [&] { WriteFile(path, atTheBound + "\n"); }, tooLarge,
         defaults},
        {"a link to a file that says it is empty and never ends",
         [&] { fs::create_symlink("/proc/self/pagemap", path); }, tooLarge, defaults},
        {"a link to a file whose read fails", [&] { fs::create_symlink("/proc/self/mem", path); },
         "Input/output error", defaults},
        {"a link to itself", [&] { fs::create_symlink(path, path); }, "Too many levels of symbolic links",
         defaults},
        {"a FIFO", [&] { mkfifo(path.c_str(), 0600); }, "not a regular file", defaults},
        {"a folder", [&] { fs::create_directory(path); }, "not a regular file", defaults},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Made by the same user that loads them, since ownership decides who may read or change
        // them. Empty output means that the child got through.
        ASSERT_EQ("", InAChild(ORDINARY_USER, [&] {
                      fs::create_directories(folder);
                      c.make();
                  }));
        const std::string before = FileStamp(path);
        const std::string printed = InAChild(ORDINARY_USER, [&] {
            KEPreferences loaded;
            loaded.homeDirectory = home;
            PrintLoad(loaded);
            loaded.screenWidth = 640;  // the player's choice in the launcher
            std::printf("Save %d\n", loaded.Save());
        });
        if (c.reason.empty()) {
            EXPECT_EQ(c.loaded + "\nSave 1\n", printed);
            EXPECT_NE(before, FileStamp(path));
            EXPECT_EQ("Load 1: 640 600 0 1 -1 DefaultAlias\n", LoadInAChild(home));
        } else {
            // The record remembers the failed load: Save refuses because of it and says so, even
            // though the settings in memory are valid.
            EXPECT_EQ("couldn't read prefs: " + path + ": " + c.reason + "\n" + c.loaded + "\n" +
                          "prefs not saved: " + path + " was left as it was, since it could not be read\n" +
                          "Save 0\n",
                      printed);
            EXPECT_EQ(before, FileStamp(path));
        }
        // The folder closed by one case has to be opened again before it can be emptied, and each
        // case has to start without a file from the last.
        fs::permissions(folder, fs::perms::owner_all);
        fs::remove_all(folder);
    }
}

TEST_F(Preferences, LoadingTheFileAgainWholeAllowsTheSave) {
    WriteFile(prefs.FilePath(), std::string(KEPreferences::kMaxFileSize + 1, '\n'));
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(prefs.Load());
    EXPECT_FALSE(prefs.Save());
    ::testing::internal::GetCapturedStdout();
    WriteFile(prefs.FilePath(), "Screen Width -> 1024\n");
    // A load that succeeds lifts the refusal that the failed one left in the same record.
    EXPECT_TRUE(prefs.Load());
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(1024, prefs.screenWidth);
}

TEST_F(Preferences, FolderThatCannotBeMadeFailsTheSave) {
    WriteFile(home + "/Library", "a file where the folder should be");
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ("couldn't write prefs\n", ::testing::internal::GetCapturedStdout());
    prefs.homeDirectory = "/proc/self";  // not writable, even by root
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(prefs.Save());
    ::testing::internal::GetCapturedStdout();
}

TEST_F(Preferences, PathThatIsNoRegularFileIsNeitherReadNorWrittenThrough) {
    const std::string path = prefs.FilePath();
    // The still checks use symlink_status, which looks at the link itself; status would follow it
    // and report the device.
    const struct {
        const char *what;
        void (*make)(const std::string &path);
        bool (*still)(const fs::path &path);
    } cases[] = {
        {"a FIFO", [](const std::string &p) { mkfifo(p.c_str(), 0600); },
         [](const fs::path &p) { return fs::is_fifo(fs::symlink_status(p)); }},
        {"a folder", [](const std::string &p) { fs::create_directory(p); },
         [](const fs::path &p) { return fs::is_directory(fs::symlink_status(p)); }},
        {"a link to a device", [](const std::string &p) { fs::create_symlink("/dev/zero", p); },
         [](const fs::path &p) { return fs::is_symlink(fs::symlink_status(p)); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directories(PreferencesFolder());
        c.make(path);
        ASSERT_TRUE(c.still(path));
        EXPECT_EQ("couldn't read prefs: " + path + ": not a regular file\n"
                  "Load 0: 800 600 0 1 -1 DefaultAlias\n",
                  LoadInAChild(home));
        // This record has loaded nothing, the load having run in the child, so the save is refused
        // for what stands at the path and not for a remembered failure. That is why the message
        // differs from the one about a file that could not be read.
        prefs.screenWidth = 1024;
        ::testing::internal::CaptureStdout();
        EXPECT_FALSE(prefs.Save());
        EXPECT_EQ("couldn't write prefs\n", ::testing::internal::GetCapturedStdout());
        EXPECT_TRUE(c.still(path));
        EXPECT_EQ(0, FilesInPreferencesFolder());  // no temporary file left behind
        fs::remove(path);
    }
}

TEST_F(Preferences, LinkToARegularFileIsRead) {
    WriteFile(home + "/elsewhere.ini", "Screen Width -> 1024\n");
    fs::create_directories(PreferencesFolder());
    fs::create_symlink(home + "/elsewhere.ini", prefs.FilePath());
    EXPECT_TRUE(prefs.Load());
    EXPECT_EQ(1024, prefs.screenWidth);
}

TEST(KeyBindings, BindingLineBindsItsTextToItsNumber) {
    std::string text;
    EXPECT_FALSE(ReadBindingLine("Fire -> 32\n", "Jump -> ", &text));
    ::testing::internal::CaptureStdout();
    // The text after the key, without its line end, goes to the caller and is also the name under
    // which the number is filed in keys, so 32 is stored under "32". Both are printed.
    EXPECT_TRUE(ReadBindingLine("Fire -> 32\n", "Fire -> ", &text));
    EXPECT_EQ("32 32\n", ::testing::internal::GetCapturedStdout());
    EXPECT_EQ("32", text);
    EXPECT_EQ(32, KEKeyBindings::Instance()->keys["32"]);
    EXPECT_EQ(KEKeyBindings::Instance(), KEKeyBindings::Instance());
}
