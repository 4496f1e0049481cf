#ifndef PLATFORM_BUNDLE_H
#define PLATFORM_BUNDLE_H

#include <sys/types.h>

#include <string>

// The game's folder: the one that holds the running program. "." when the
// system cannot tell.
std::string BundlePath();

// The folder part of a program path: everything before its last slash, "/" for
// a program in the root folder, "." when the path has no folder part.
std::string BundleFolderOf(const std::string &path);

// The user's home folder: $HOME, else the password database's entry; empty
// when neither is known.
std::string BundleHomeDirectory();

// Starts the application (a program file) at path in a process of its own, with
// no arguments and no shell, so no character of the path is interpreted. Does
// not wait. Returns the new process's id, or -1, with nothing printed, when the
// program is missing or cannot be started.
pid_t BundleOpenApplication(const std::string &path);

#endif
