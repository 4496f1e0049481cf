/*
 * Checks the bundle functions against the real system: path cutting on a table of cases, the home
 * folder by changing HOME, and program starts with small shell scripts written to a temporary
 * folder. The start cases share the BundleOpen fixture, whose folder is also the working
 * directory, so a command run by mistake from a path would leave its file there.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/bundle/Bundle.h"
#include "tests/lib/TempFolder.h"

namespace {

// A missing file reads as empty text, so a script that never ran fails the comparison.
std::string ReadFile(const std::string &path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream closes at the end of its statement; Linux refuses to execute a file that is
// still open for writing.
void WriteScript(const std::string &path, const std::string &body) {
    std::ofstream(path) << "#!/bin/sh\n" << body;
    chmod(path.c_str(), 0755);
}

bool Exists(const std::string &path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// A fresh temporary folder that is also the working directory for the case.
class BundleOpen : public ::testing::Test {
protected:
    // With an empty base, the paths built from it would land in the root folder.
    void SetUp() override { ASSERT_FALSE(base.empty()); }
    TempFolder folder{TempFolder::ENTER};
    // Declared after folder because members are initialized in that order.
    const std::string base = folder.path();
};

}  // namespace

TEST(BundleFolderOf, CutsAtTheLastSlash) {
    const struct {
        const char *path, *folder;
    } cases[] = {
        {"/usr/games/brassvale", "/usr/games"},
        {"build/brassvale", "build"},
        {"./brassvale", "."},
        {"brassvale", "."},  // no folder part: the current folder
        {"/brassvale", "/"},
        {"/a b/c'd/brassvale", "/a b/c'd"},
    };
    for (const auto &c : cases) EXPECT_EQ(c.folder, BundleFolderOf(c.path)) << c.path;
}

TEST(BundlePath, IsTheFolderOfTheRunningProgram) {
    EXPECT_EQ(KE_TEST_PROGRAM_FOLDER, BundlePath());
}

TEST(BundleHomeDirectory, ComesFromHomeElseThePasswordDatabase) {
    const char *was = std::getenv("HOME");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = was ? was : "";
    setenv("HOME", "/tmp/some home", 1);
    EXPECT_EQ("/tmp/some home", BundleHomeDirectory());
    setenv("HOME", "", 1);
    EXPECT_FALSE(BundleHomeDirectory().empty());
    unsetenv("HOME");
    EXPECT_FALSE(BundleHomeDirectory().empty());
    // If HOME was not set at the start, the unsetenv above has already restored that state.
    if (was) setenv("HOME", saved.c_str(), 1);
}

TEST_F(BundleOpen, StartsAProgramWhosePathHoldsShellCharactersAsItIs) {
    // A shell would split this name at the semicolon and run both touch commands; started
    // directly, it is just a folder name.
    const std::string folder = base + "/Brass vale 'one' \"two\" $(touch pwned) `touch pwned2`; x";
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    const std::string program = folder + "/Server Browser";
    WriteScript(program, "printf '%s\\n%s\\n' \"$0\" \"$#\" > '" + base + "/ran'\n");

    const pid_t pid = BundleOpenApplication(program);
    ASSERT_GT(pid, 0);
    int status = -1;
    // The start does not wait, so the script's output can be read only after this.
    ASSERT_EQ(pid, waitpid(pid, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(program + "\n0\n", ReadFile(base + "/ran"));  // its own path, no arguments
    EXPECT_FALSE(Exists(base + "/pwned"));
    EXPECT_FALSE(Exists(base + "/pwned2"));
    EXPECT_FALSE(Exists(folder + "/pwned"));
}

TEST_F(BundleOpen, WhatCannotBeStartedGivesMinusOne) {
    std::ofstream(base + "/plain file") << "not a program\n";
    ASSERT_EQ(0, mkdir((base + "/a folder").c_str(), 0755));
    std::ofstream(base + "/no interpreter") << "#!/nonexistent/shell\n";
    chmod((base + "/no interpreter").c_str(), 0755);
    // The first two fail the access check, the second because ofstream creates files without
    // execute permission. The other two pass it and fail in posix_spawn.
    for (const char *name : {"/missing", "/plain file", "/a folder", "/no interpreter"}) {
        EXPECT_EQ(-1, BundleOpenApplication(base + name)) << name;
    }
    EXPECT_EQ(-1, BundleOpenApplication(""));
}
