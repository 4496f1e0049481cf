#include "engine/KEPreferences.h"

KEPreferences gPreferences;

KEPreferences::KEPreferences()
    : fullscreen(0), screenWidth(800), screenHeight(600), vblSync(0), trilinearFiltering(1),
      fsaaSamples(0), maxAnisotropy(0), compressTextures(0), renderingPath(KE_PATH_AUTOMATIC),
      invertYAxis(0), playerHandle("DefaultAlias"), effectsGain(1.0f), logOutput(1),
      canvasWidth(0.0f), canvasHeight(0.0f) {}

std::string KEPreferences::FilePath() const {
    return homeDirectory + "/Library/Preferences/BV preferences.ini";
}

// Stand-ins until the preferences file is built.
bool KEPreferences::Load() { return false; }
bool KEPreferences::Save() const { return false; }
