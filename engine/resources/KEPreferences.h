#ifndef KE_PREFERENCES_H
#define KE_PREFERENCES_H

#include <string>

// How the renderer draws: -1 choose automatically, 0 fixed function, 1 shaders.
enum KERenderingPath { KE_PATH_AUTOMATIC = -1, KE_PATH_FIXED = 0, KE_PATH_SHADER = 1 };

// The process's one settings record. The launcher fills it and loads/saves the
// preferences file; the engine and the game read it from then on.
class KEPreferences {
public:
    int fullscreen;            // full-screen video mode
    int screenWidth;           // window size in pixels
    int screenHeight;
    int vblSync;               // non-zero: swap interval 1
    int trilinearFiltering;    // mipmaps sampled linearly between levels
    int fsaaSamples;           // multisample count, 0 off (not stored)
    int maxAnisotropy;         // anisotropic filtering level, 0 off (not stored)
    int compressTextures;      // 1: upload textures DXT5-compressed
    int renderingPath;         // a KERenderingPath
    int invertYAxis;           // stored, unused
    std::string playerHandle;  // the player's name as other players see it
    float effectsGain;         // gain of every sound source (not stored)
    int logOutput;             // KELog prints only while this is 1 (not stored)
    std::string homeDirectory; // base of the preferences file's path
    std::string dataDirectory; // ends in "/data/"; every asset path starts with it
    float canvasWidth;         // virtual 2D canvas, 1024 x 768 once the launcher sets it
    float canvasHeight;
    // Set by Load when a file stands at the path that it could not read whole
    // (unreadable, too large, no regular file): Save then leaves that file as
    // it is, so settings the player cannot see are never replaced unseen.
    bool fileUnread;

    KEPreferences();

    // Path of the preferences file: homeDirectory + "/Library/Preferences/BV preferences.ini".
    std::string FilePath() const;
    // A preferences file holds a few hundred bytes; a larger one than this is
    // not read (loading it would hold the start back).
    static constexpr long kMaxFileSize = 1 << 20;

    // Reads the stored fields from the file; false when there is none (no
    // message), or when one is there but cannot be read whole: it cannot be
    // opened or read, it is larger than kMaxFileSize, or it is no regular file
    // (a FIFO, a folder or a device is never waited on or read). Then a log
    // line "couldn't read prefs: PATH: REASON" says so, the record is
    // unchanged and fileUnread is set.
    bool Load();
    // Takes the stored fields from the text of a preferences file. A key
    // counts only at the start of a line; values that are not numbers or are
    // out of range (a screen side outside 1 to 16384) leave their field as it was.
    void LoadText(const std::string &text);
    // Writes the whole file anew through a temporary file renamed over the old
    // one, making missing folders; false (and a log line) when it cannot be
    // written, when the path holds something other than a regular file, or
    // when Load could not read the file there: that file is left as it is.
    bool Save() const;
};

// A key-binding line "<key><text>": binds text to the integer at its start (0
// when there is none) in KEKeyBindings, prints both and gives the text; false
// when the line does not start with key.
bool ReadBindingLine(const std::string &line, const std::string &key, std::string *text);

// The one settings record, constructed before main.
extern KEPreferences gPreferences;

#endif
