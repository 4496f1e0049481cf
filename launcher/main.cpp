// Process entry. Until the launcher window exists, this sets what the launcher
// would (home and data folders, the 2D canvas), reads the preferences and hands
// over to the game main.
#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "engine/KEEngine.h"
#include "engine/KEPreferences.h"

namespace {

// The user's home folder: $HOME, else the password database's entry.
std::string HomeDirectory() {
    const char *home = std::getenv("HOME");
    if (home && *home) return home;
    const passwd *entry = getpwuid(getuid());
    return entry && entry->pw_dir ? entry->pw_dir : ".";
}

// The folder that holds the running executable, without a trailing slash.
std::string ExecutableFolder() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0) return ".";
    const std::string executable(path, size_t(length));
    const size_t slash = executable.rfind('/');
    return slash == std::string::npos ? "." : executable.substr(0, slash);
}

}  // namespace

int main(int argc, char **argv) {
    gPreferences.homeDirectory = HomeDirectory();
    gPreferences.dataDirectory = ExecutableFolder() + "/data/";
    gPreferences.Load();
    gPreferences.canvasWidth = 1024.0f;
    gPreferences.canvasHeight = 768.0f;
    KEGameMain(argc, argv);
}
