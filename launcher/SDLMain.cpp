/*
 * Keeps a copy of the process arguments for the game and sets the working directory for a "-psn"
 * launch. KeepArguments must run first, since the directory step reads the flag and the program
 * path it stores in the globals.
 */
#include "launcher/SDLMain.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/bundle/Bundle.h"

int gArgCount = 0;
char **gArgv = nullptr;
bool gFinderLaunched = false;

namespace {

[[noreturn]] void CannotChangeTo(const std::string &folder) {
    std::fprintf(stderr, "Brassvale: cannot change the working directory to %s: %s\n", folder.c_str(),
                 std::strerror(errno));
    std::exit(1);
}

}  // namespace

void SDLMain::KeepArguments(int argc, char **argv) {
    gFinderLaunched = argc >= 2 && std::strncmp(argv[1], "-psn", 4) == 0;
    const int kept = gFinderLaunched ? 1 : (argc > 0 ? argc : 0);
    // Frees the array of an earlier call, or null on the first; the strings belong to the process
    // and are left alone.
    std::free(gArgv);
    // One slot more than the count holds the closing null, so even an argc of 0 gives a valid,
    // empty list.
    gArgv = static_cast<char **>(std::malloc(sizeof(char *) * size_t(kept + 1)));
    if (!gArgv) {
        std::fprintf(stderr, "Brassvale: out of memory for the arguments\n");
        std::abort();
    }
    for (int i = 0; i < kept; ++i) gArgv[i] = argv[i];
    gArgv[kept] = nullptr;
    gArgCount = kept;
}

void SDLMain::setupWorkingDirectory(bool finderLaunched) {
    if (!finderLaunched) return;
    const std::string parentdir = BundleFolderOf(gArgCount > 0 ? gArgv[0] : "");
    if (chdir(parentdir.c_str()) != 0) CannotChangeTo(parentdir);
    // Two steps up from the program: "/games/tank/run" leads to "/games/tank" and then to
    // "/games".
    if (chdir("..") != 0) CannotChangeTo(parentdir + "/..");
}

void SDLMain::applicationDidFinishLaunching() { setupWorkingDirectory(gFinderLaunched); }
