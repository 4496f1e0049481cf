/*
 * Finds the running program's folder and the user's home folder and starts other programs, using
 * Linux and POSIX calls whose failures become fallback return values.
 */
#include "platform/bundle/Bundle.h"

#include <pwd.h>
#include <spawn.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

extern char **environ;

std::string BundleFolderOf(const std::string &path) {
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string BundlePath() {
    std::vector<char> buffer(4096);
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink cuts a long path without an error, so a completely filled buffer counts as failure.
    if (length <= 0 || size_t(length) >= buffer.size()) return ".";
    return BundleFolderOf(std::string(buffer.data(), size_t(length)));
}

std::string BundleHomeDirectory() {
    const char *home = std::getenv("HOME");
    if (home && *home) return home;
    const passwd *entry = getpwuid(getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

pid_t BundleOpenApplication(const std::string &path) {
    // A folder can pass this check too; posix_spawn then refuses it.
    if (path.empty() || access(path.c_str(), X_OK) != 0) return -1;
    std::string program = path;
    char *argv[] = {&program[0], nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
    // The caller should wait for this id, or the ended process stays as a zombie.
    return pid;
}
