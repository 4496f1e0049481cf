/*
 * Checks how the launcher keeps its command line and then picks a working directory from it.
 * SDLMain::KeepArguments fills the globals gArgCount, gArgv and gFinderLaunched, and
 * applicationDidFinishLaunching, which takes no arguments, acts on them later, so the order of the
 * two calls matters. The first test compares the kept arguments case by case. The others run
 * inside a temporary folder, because the working directory belongs to the whole process.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "launcher/SDLMain.h"
#include "tests/lib/TempFolder.h"

namespace {

std::vector<std::string> Kept() {
    // The kept array needs one slot more than its count for the closing null, even when no
    // arguments were given.
    EXPECT_EQ(nullptr, gArgv[gArgCount]);
    return std::vector<std::string>(gArgv, gArgv + gArgCount);
}

std::string WorkingDirectory() {
    char directory[4096];
    return getcwd(directory, sizeof directory) ? directory : "";
}

}  // namespace

TEST(SDLMain, KeepsTheArgumentsForTheGameDroppingTheFindersOne) {
    const struct {
        std::vector<std::string> arguments, kept;
        bool finder;
    } cases[] = {
        {{"/games/brassvale"}, {"/games/brassvale"}, false},
        {{"/games/brassvale", "-psn_0_12345"}, {"/games/brassvale"}, true},
        {{"/games/brassvale", "-psnXYZ", "-c", "host"}, {"/games/brassvale"}, true},
        {{"/games/brassvale", "-psn"}, {"/games/brassvale"}, true},
        {{"/games/brassvale", "-ps"}, {"/games/brassvale", "-ps"}, false},
        {{"/games/brassvale", "-PSN_0_1"}, {"/games/brassvale", "-PSN_0_1"}, false},
        {{"/games/brassvale", "-c", "example.org"}, {"/games/brassvale", "-c", "example.org"}, false},
        {{"/games/brassvale", "-c", "-psn_0_1"}, {"/games/brassvale", "-c", "-psn_0_1"}, false},
        {{"/games/brassvale", ""}, {"/games/brassvale", ""}, false},
        {{}, {}, false},
    };
    // Only the argument right after the program counts, by a case-sensitive "-psn" prefix. A match
    // drops everything behind it too: "-psnXYZ", "-c", "host" leaves the program alone.
    for (const auto &c : cases) {
        std::vector<std::string> strings = c.arguments;
        std::vector<char *> argv;
        for (std::string &s : strings) argv.push_back(&s[0]);
        argv.push_back(nullptr);
        SDLMain::KeepArguments(int(strings.size()), argv.data());
        EXPECT_EQ(c.kept, Kept()) << (strings.size() > 1 ? strings[1] : "");
        // The cases share the global, so a false after a true shows that each call sets it anew.
        EXPECT_EQ(c.finder, gFinderLaunched);
        if (!strings.empty()) {
            EXPECT_EQ(argv[0], gArgv[0]);  // the process's own strings
        }
    }
}

class WorkingDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(base.empty());
        ASSERT_EQ(0, mkdir((base + "/game folder").c_str(), 0755));
        ASSERT_EQ(0, chdir((base + "/game folder").c_str()));
    }
    void Keep(const std::string &program, const char *second) {
        // gArgv goes on pointing at these characters after Keep returns, so they live in a member.
        path = program;
        std::string psn = second;
        char *argv[] = {&path[0], &psn[0], nullptr};
        SDLMain::KeepArguments(2, argv);
    }
    TempFolder folder{TempFolder::ENTER};  // gives the working directory back at the end
    // Must stay below folder, since members are initialised in order of declaration.
    const std::string base = folder.path();
    std::string path;
};

TEST_F(WorkingDirectoryTest, AFinderLaunchMovesToTheFolderThatHoldsTheGamesFolder) {
    Keep(base + "/game folder/brassvale", "-psn_0_1");
    SDLMain::applicationDidFinishLaunching();
    EXPECT_EQ(base, WorkingDirectory());
}

TEST_F(WorkingDirectoryTest, AProgramPathWithoutAFolderUsesTheCurrentFolder) {
    Keep("brassvale", "-psn_0_1");
    SDLMain::applicationDidFinishLaunching();
    EXPECT_EQ(base, WorkingDirectory());
}

TEST_F(WorkingDirectoryTest, AnOrdinaryLaunchStaysWhereItIs) {
    // This folder does not exist, so any attempt to enter it would fail.
    Keep("/nowhere/at all/brassvale", "-c");
    SDLMain::applicationDidFinishLaunching();
    EXPECT_EQ(base + "/game folder", WorkingDirectory());
}

TEST_F(WorkingDirectoryTest, AFolderThatCannotBeEnteredEndsTheProcessWithAMessage) {
    Keep("/nowhere/at all/brassvale", "-psn_0_1");
    // The call runs in a child process, so its exit does not end the test run.
    EXPECT_EXIT(SDLMain::applicationDidFinishLaunching(), ::testing::ExitedWithCode(1),
                "cannot change the working directory to /nowhere/at all");
}
