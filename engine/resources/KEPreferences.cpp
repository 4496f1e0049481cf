#include "engine/resources/KEPreferences.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <unistd.h>
#include <sys/stat.h>

#include "engine/core/KELog.h"
#include "engine/input/KEKeyBindings.h"

KEPreferences gPreferences;

namespace {

// Largest window side a video mode can have (SDL refuses larger surfaces).
const long kMaxScreenSide = 16384;

// One stored integer setting: its key, its field and the values it accepts.
struct IntegerKey {
    const char *key;
    int KEPreferences::*field;
    long minimum, maximum;
};

const IntegerKey kIntegerKeys[] = {
    {"Screen Width -> ", &KEPreferences::screenWidth, 1, kMaxScreenSide},
    {"Screen Height -> ", &KEPreferences::screenHeight, 1, kMaxScreenSide},
    {"Fullscreen -> ", &KEPreferences::fullscreen, INT_MIN, INT_MAX},
    {"VBL Sync -> ", &KEPreferences::vblSync, INT_MIN, INT_MAX},
    {"Trilinear Filtering -> ", &KEPreferences::trilinearFiltering, INT_MIN, INT_MAX},
    {"Compress Textures -> ", &KEPreferences::compressTextures, INT_MIN, INT_MAX},
    {"Rendering Path -> ", &KEPreferences::renderingPath, INT_MIN, INT_MAX},
    {"Invert Y-Axis -> ", &KEPreferences::invertYAxis, INT_MIN, INT_MAX},
};

const char kHandleKey[] = "Player Handle -> ";

// The value text after key when the line starts with it.
bool ValueAfterKey(std::string_view line, std::string_view key, std::string *value) {
    if (line.substr(0, key.size()) != key) return false;
    value->assign(line.substr(key.size()));
    return true;
}

// A decimal integer at the start of text (blanks skipped, optional sign, then
// digits up to the first other character) within [minimum, maximum].
bool ParseInteger(const std::string &text, long minimum, long maximum, int *out) {
    const char *start = text.c_str();
    char *end = nullptr;
    errno = 0;
    const long value = std::strtol(start, &end, 10);
    if (end == start || errno == ERANGE || value < minimum || value > maximum) return false;
    *out = int(value);
    return true;
}

// The line without its line end: "\n", "\r\n" or nothing at the end of the file.
std::string_view WithoutLineEnd(std::string_view line) {
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

void ApplyLine(KEPreferences &prefs, std::string_view line) {
    std::string value;
    for (const IntegerKey &k : kIntegerKeys)
        if (ValueAfterKey(line, k.key, &value)) ParseInteger(value, k.minimum, k.maximum, &(prefs.*k.field));
    if (ValueAfterKey(line, kHandleKey, &value)) prefs.playerHandle = value;
}

// The handle as one line: a line break in it would end the handle's line and
// start a line of its own, read back as another setting.
std::string HandleLine(std::string handle) {
    for (char &c : handle)
        if (c == '\n' || c == '\r') c = ' ';
    return std::string(kHandleKey) + handle + "\n";
}

// The file's text, as Save writes it.
std::string FileText(const KEPreferences &p) {
    std::string text = "\n-[GRAPHICS]-\n";
    text += KEFormat("Screen Width -> %d\n", p.screenWidth);
    text += KEFormat("Screen Height -> %d\n", p.screenHeight);
    text += KEFormat("Fullscreen -> %d\n", p.fullscreen);
    text += KEFormat("VBL Sync -> %d\n", p.vblSync);
    text += KEFormat("Trilinear Filtering -> %d\n", p.trilinearFiltering);
    text += KEFormat("Compress Textures -> %d\n", p.compressTextures);
    text += KEFormat("Rendering Path -> %d\n", p.renderingPath);
    text += "\n-[INPUT]-\n";
    text += KEFormat("Invert Y-Axis -> %d\n", p.invertYAxis);
    text += "\n-[PLAYER]-\n";
    text += HandleLine(p.playerHandle);
    return text;
}

// Writes text to a new file beside path and renames it over path, so a full
// disk or a crash leaves the old file or the new one, never a part of either.
bool ReplaceFile(const std::string &path, const std::string &text) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(&temporary[0]);
    if (fd < 0) return false;
    fchmod(fd, 0644);
    FILE *file = fdopen(fd, "w");
    if (!file) {
        close(fd);
        unlink(temporary.c_str());
        return false;
    }
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    written = std::fflush(file) == 0 && written;
    written = fsync(fd) == 0 && written;
    written = std::fclose(file) == 0 && written;
    if (written && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    unlink(temporary.c_str());
    return false;
}

// Why a file above the size bound is not read.
const std::string &TooLarge() {
    static const std::string reason = "larger than " + std::to_string(KEPreferences::kMaxFileSize) + " bytes";
    return reason;
}

// Why the opened file cannot be read whole into text, or "" once it has been.
// The size is checked before and during the read: a file that says it is
// empty can still give more (a link into /proc).
std::string ReadOpenedFile(int fd, std::string *text) {
    struct stat info;
    if (fstat(fd, &info) != 0) return std::strerror(errno);
    if (!S_ISREG(info.st_mode)) return "not a regular file";
    if (info.st_size > KEPreferences::kMaxFileSize) return TooLarge();
    char chunk[4096];
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof(chunk));
        if (got == 0) return "";
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::strerror(errno);
        text->append(chunk, size_t(got));
        if (text->size() > size_t(KEPreferences::kMaxFileSize)) return TooLarge();
    }
}

enum class FileRead { WHOLE, ABSENT, FAILED };

// Reads the whole regular file at path into text. ABSENT when there is nothing
// at the path; FAILED, with the reason, when something is there that cannot be
// read whole. The file is opened without waiting (a FIFO would otherwise block
// until some writer came) and its kind is checked on what was opened, so
// nothing can be swapped in between the check and the read.
FileRead ReadWholeFile(const std::string &path, std::string *text, std::string *reason) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) return FileRead::ABSENT;
    *reason = fd < 0 ? std::strerror(errno) : ReadOpenedFile(fd, text);
    if (fd >= 0) close(fd);
    return reason->empty() ? FileRead::WHOLE : FileRead::FAILED;
}

// True when path names a regular file or nothing at all. A FIFO, a folder or
// a device there is left as it is: the new file is renamed over the path, so
// even one swapped in after this check is never written through.
bool RegularOrAbsent(const std::string &path) {
    struct stat info;
    if (stat(path.c_str(), &info) == 0) return S_ISREG(info.st_mode);
    return errno == ENOENT;
}

}  // namespace

KEPreferences::KEPreferences()
    : fullscreen(0), screenWidth(800), screenHeight(600), vblSync(0), trilinearFiltering(1),
      fsaaSamples(0), maxAnisotropy(0), compressTextures(0), renderingPath(KE_PATH_AUTOMATIC),
      invertYAxis(0), playerHandle("DefaultAlias"), effectsGain(1.0f), logOutput(1),
      canvasWidth(0.0f), canvasHeight(0.0f), fileUnread(false) {}

std::string KEPreferences::FilePath() const {
    return homeDirectory + "/Library/Preferences/BV preferences.ini";
}

bool KEPreferences::Load() {
    const std::string path = FilePath();
    std::string text, reason;
    const FileRead read = ReadWholeFile(path, &text, &reason);
    fileUnread = read == FileRead::FAILED;
    if (fileUnread) KELog("couldn't read prefs: %s: %s\n", path.c_str(), reason.c_str());
    if (read != FileRead::WHOLE) return false;
    LoadText(text);
    return true;
}

void KEPreferences::LoadText(const std::string &text) {
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        ApplyLine(*this, WithoutLineEnd(std::string_view(text).substr(start, end - start)));
        start = end + 1;
    }
}

bool KEPreferences::Save() const {
    const std::string path = FilePath();
    if (fileUnread) {
        KELog("prefs not saved: %s was left as it was, since it could not be read\n", path.c_str());
        return false;
    }
    if (RegularOrAbsent(path) && ReplaceFile(path, FileText(*this))) return true;
    KELog("couldn't write prefs\n");
    return false;
}

bool ReadBindingLine(const std::string &line, const std::string &key, std::string *text) {
    if (!ValueAfterKey(WithoutLineEnd(line), key, text)) return false;
    int code = 0;
    ParseInteger(*text, INT_MIN, INT_MAX, &code);
    std::printf("%s %d\n", text->c_str(), code);
    KEKeyBindings::Instance()->keys[*text] = code;
    return true;
}
