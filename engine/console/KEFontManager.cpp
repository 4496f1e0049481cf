#include "engine/console/KEFontManager.h"

#include <FTGL/ftgl.h>
#include <GL/gl.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "engine/core/KELog.h"
#include "engine/rendering/KEOverlay.h"

namespace {

// Bytes of the character that FTGL's UTF-8 decoder reads for this lead byte:
// it takes them all, whatever they are.
std::size_t DecodedLength(unsigned char lead) {
    if (lead < 0xC0 || lead >= 0xFE) return 1;
    return lead >= 0xFC ? 6 : lead >= 0xF8 ? 5 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
}

// Length of text without the character, if any, whose bytes would run into
// the terminator: the decoder would read on past the text.
std::size_t WholeUtf8Length(const char *text, std::size_t length) {
    for (std::size_t at = 0; at < length;) {
        const std::size_t bytes = DecodedLength(static_cast<unsigned char>(text[at]));
        if (bytes > length - at || std::memchr(text + at, '\0', bytes)) return at;
        at += bytes;
    }
    return length;
}

template <typename Text>
void MeasureText(FTFont *font, const Text *text, int alignment, KEVector3 *min, KEVector3 *max) {
    *min = KEVector3();
    *max = KEVector3();
    if (!font) return;
    FTBBox box = font->BBox(text);
    *min = KEVector3(box.Lower().Xf(), box.Lower().Yf(), box.Lower().Zf());
    *max = KEVector3(box.Upper().Xf(), box.Upper().Yf(), box.Upper().Zf());
    const float shift = KEFontManager::AlignShift(alignment, max->x - min->x);
    min->x += shift;
    max->x += shift;
}

// Draws text with its pen origin at canvas point (x, y) moved by the
// alignment (measured unscaled), scaled; leaves texturing on and culling and
// lighting off.
template <typename Char>
void RenderAligned(FTFont *font, float x, float y, float scale, int alignment, const Char *text) {
    KEVector3 min, max;
    MeasureText(font, text, KE_TEXT_LEFT, &min, &max);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    KEBeginOverlay(KE_OVERLAY_CANVAS);
    glTranslatef(x + KEFontManager::AlignShift(alignment, max.x - min.x), y, 0.0f);
    glScalef(scale, scale, 1.0f);
    font->Render(text);
    KEEndOverlay();
}

}  // namespace

KEFontManager::KEFontManager() : current(nullptr) {}

KEFontManager *KEFontManager::Instance() {
    static KEFontManager *manager = new KEFontManager();
    return manager;
}

std::string KEFontManager::FontKey(const std::string &path, int size) {
    return path + std::to_string(size);
}

float KEFontManager::AlignShift(int alignment, float width) {
    switch (alignment) {
    case KE_TEXT_CENTRED: return -width * 0.5f;
    case KE_TEXT_RIGHT: return -width;
    default: return 0.0f;
    }
}

void KEFontManager::SetFont(const std::string &path, int size) {
    const std::string key = FontKey(path, size);
    auto entry = fonts.find(key);
    if (entry == fonts.end()) {
        LoadFont(path, size, key);
        entry = fonts.find(key);
    }
    if (!entry->second) return;  // failed before: logged then, current font kept
    current = entry->second;
}

bool KEFontManager::LoadFont(const std::string &path, int size, const std::string &key) {
    const auto known = fonts.find(key);
    if (known != fonts.end()) return known->second != nullptr;  // each key is loaded once
    // FTGL crashes when a font whose file failed is sized or measured, so a
    // failed font is dropped at once; its key stays so the file is tried once.
    FTFont *font = new FTGLTextureFont(path.c_str());
    if (font->Error() != 0 || size <= 0 || !font->FaceSize(static_cast<unsigned>(size), 72)) {
        delete font;
        fonts[key] = nullptr;
        KELog("Couldn't set font %s\n", path.c_str());
        return false;
    }
    fonts[key] = font;
    return true;
}

bool KEFontManager::HasCurrentFont() const { return current != nullptr; }

std::size_t KEFontManager::LoadedFontCount() const {
    std::size_t count = 0;
    for (const auto &entry : fonts) count += entry.second != nullptr;
    return count;
}

void KEFontManager::TextBounds(const std::string &text, int alignment, KEVector3 *min, KEVector3 *max) const {
    const std::string whole = text.substr(0, WholeUtf8Length(text.data(), text.size()));
    MeasureText(current, whole.c_str(), alignment, min, max);
}

void KEFontManager::TextBounds(const std::wstring &text, int alignment, KEVector3 *min, KEVector3 *max) const {
    MeasureText(current, text.c_str(), alignment, min, max);
}

void KEFontManager::Print(float x, float y, float scale, int alignment, const char *format, ...) {
    if (!current) return;
    char buffer[kMaxTextBytes + 1];
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    if (written < 0) return;
    const std::size_t kept = std::min(static_cast<std::size_t>(written), static_cast<std::size_t>(kMaxTextBytes));
    buffer[WholeUtf8Length(buffer, kept)] = '\0';
    RenderAligned(current, x, y, scale, alignment, buffer);
}

void KEFontManager::Print(float x, float y, float scale, int alignment, const wchar_t *format, ...) {
    if (!current) return;
    wchar_t buffer[kMaxWideChars] = {};
    va_list args;
    va_start(args, format);
    const int written = std::vswprintf(buffer, kMaxWideChars, format, args);
    va_end(args);
    // vswprintf fails on text longer than the buffer; what fitted is kept.
    if (written < 0) buffer[kMaxWideChars - 1] = L'\0';
    RenderAligned(current, x, y, scale, alignment, buffer);
}
