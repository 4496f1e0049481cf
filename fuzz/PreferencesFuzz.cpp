// libFuzzer target of the preferences reader: any bytes load without reading
// or writing out of bounds and without a hang, every setting it loads lies in
// its range, and the settings the file does not hold keep their defaults.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/resources/KEPreferences.h"

namespace {

// A window side SDL can make.
bool ScreenSide(int side) { return side >= 1 && side <= 16384; }

// What no file may change: the fields that are not stored.
bool NotStoredAsConstructed(const KEPreferences &p) {
    const KEPreferences defaults;
    return p.fsaaSamples == defaults.fsaaSamples && p.maxAnisotropy == defaults.maxAnisotropy &&
           p.effectsGain == defaults.effectsGain && p.logOutput == defaults.logOutput &&
           p.homeDirectory.empty() && p.dataDirectory.empty() && p.canvasWidth == defaults.canvasWidth &&
           p.canvasHeight == defaults.canvasHeight && !p.fileUnread;
}

// The handle is a part of one line of the input: no line feed reaches it.
bool OneLine(const std::string &handle, size_t size) {
    return handle.size() <= size && handle.find('\n') == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    KEPreferences prefs;
    prefs.LoadText(std::string(reinterpret_cast<const char *>(data), size));
    if (!ScreenSide(prefs.screenWidth) || !ScreenSide(prefs.screenHeight)) __builtin_trap();
    if (!NotStoredAsConstructed(prefs)) __builtin_trap();
    if (prefs.playerHandle != "DefaultAlias" && !OneLine(prefs.playerHandle, size)) __builtin_trap();
    return 0;
}
