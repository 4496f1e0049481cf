#include "engine/KEPreferences.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <unistd.h>
#include <sys/stat.h>

#include "engine/KEKeyBindings.h"
#include "engine/KELog.h"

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
bool ValueAfterKey(const std::string &line, const std::string &key, std::string *value) {
    if (line.compare(0, key.size(), key) != 0) return false;
    *value = line.substr(key.size());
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
std::string WithoutLineEnd(std::string line) {
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

void ApplyLine(KEPreferences &prefs, const std::string &line) {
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

// The whole text of the regular file at path, or false when there is none
// to read. The file is opened without waiting (a FIFO would otherwise block
// until some writer came) and its kind is checked on what was opened, so
// nothing can be swapped in between the check and the read.
bool ReadRegularFile(const std::string &path, std::string *text) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        KELog("couldn't read prefs: %s is not a regular file\n", path.c_str());
        return false;
    }
    char chunk[4096];
    ssize_t got;
    while ((got = read(fd, chunk, sizeof(chunk))) > 0) text->append(chunk, size_t(got));
    close(fd);
    return true;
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
      canvasWidth(0.0f), canvasHeight(0.0f) {}

std::string KEPreferences::FilePath() const {
    return homeDirectory + "/Library/Preferences/BV preferences.ini";
}

bool KEPreferences::Load() {
    std::string text;
    if (!ReadRegularFile(FilePath(), &text)) return false;
    std::istringstream file(text);
    std::string line;
    while (std::getline(file, line)) ApplyLine(*this, WithoutLineEnd(line));
    return true;
}

bool KEPreferences::Save() const {
    const std::string path = FilePath();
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
