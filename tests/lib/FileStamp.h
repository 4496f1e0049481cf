#ifndef KE_TESTS_FILE_STAMP_H
#define KE_TESTS_FILE_STAMP_H

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

// What stands at path, as the file system describes it without following a
// link: kind and mode, size, inode and change time, and a link's target. Two
// equal stamps mean the entry was neither written nor replaced in between (a
// file renamed over it has a new inode). "absent: ..." when it cannot be seen.
inline std::string FileStamp(const std::string &path) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) return "absent: " + path;
    char text[160];
    std::snprintf(text, sizeof(text), "mode %o size %lld inode %llu changed %lld.%09ld",
                  unsigned(info.st_mode), static_cast<long long>(info.st_size),
                  static_cast<unsigned long long>(info.st_ino),
                  static_cast<long long>(info.st_ctim.tv_sec), info.st_ctim.tv_nsec);
    std::string stamp = text;
    if (S_ISLNK(info.st_mode)) {
        char target[4096];
        const ssize_t length = readlink(path.c_str(), target, sizeof(target));
        if (length > 0) stamp += " -> " + std::string(target, size_t(length));
    }
    return stamp;
}

#endif
