#ifndef KE_FONT_MANAGER_H
#define KE_FONT_MANAGER_H

#include <cstddef>
#include <map>
#include <string>

#include "engine/maths/KEVector3.h"

class FTFont;

// Where printed text lies against its x: from x on, centred on x, or ending at x.
enum KETextAlign { KE_TEXT_LEFT = 0, KE_TEXT_CENTRED = 1, KE_TEXT_RIGHT = 2 };

// On-screen text with texture fonts on the 1024 x 768 canvas of KEBeginOverlay(1).
// Each file and size is loaded once and kept for the run; SetFont picks the
// current font, which every Print draws with. Needs a GL context to load,
// measure or draw.
class KEFontManager {
public:
    static const int kMaxTextBytes = 512;  // Print cuts its formatted text to this many bytes
    static const int kMaxWideChars = 256;  // the wide Print's bound, terminator included

    static KEFontManager *Instance();      // the one font manager, no current font at first

    // Makes the font of this TrueType file at this size (points = canvas units)
    // current, loading it on first use. A file that cannot be loaded is tried
    // once, logged, and leaves the current font as it was.
    void SetFont(const std::string &path, int size);
    // Loads the file at the size under key; false (and nothing kept) when the
    // file cannot be read or sized.
    bool LoadFont(const std::string &path, int size, const std::string &key);

    // printf-style text drawn with the current font, pen origin at canvas point
    // (x, y) moved by the alignment, scaled by scale. Nothing without a font.
    void Print(float x, float y, float scale, int alignment, const char *format, ...)
        __attribute__((format(printf, 6, 7)));
    void Print(float x, float y, float scale, int alignment, const wchar_t *format, ...);

    // Box of text in the current font's units with the pen at the origin,
    // moved left by half (centred) or all (right) of its width. Zero without a font.
    void TextBounds(const std::string &text, int alignment, KEVector3 *min, KEVector3 *max) const;
    void TextBounds(const std::wstring &text, int alignment, KEVector3 *min, KEVector3 *max) const;

    bool HasCurrentFont() const;        // a font has been set
    std::size_t LoadedFontCount() const;  // fonts loaded so far

    // Table key of a file at a size: the path followed by the size in decimal.
    static std::string FontKey(const std::string &path, int size);
    // How far the alignment moves text of this width along x: 0, -width/2 or -width.
    static float AlignShift(int alignment, float width);

private:
    std::map<std::string, FTFont *> fonts;  // key -> font, owned, never freed; null: the file failed
    FTFont *current;                        // one of fonts, or null before a font is set

    KEFontManager();
};

#endif
