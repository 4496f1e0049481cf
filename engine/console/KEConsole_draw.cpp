// The console drawn over the scene: a translucent bar, the prompt and line,
// and the newest output lines above them, on the 1024 x 768 canvas.
#include "engine/console/KEConsole.h"

#include <GL/gl.h>

#include <algorithm>

#include "engine/console/KEFontManager.h"
#include "engine/rendering/KEOverlay.h"
#include "engine/resources/KEPreferences.h"

void KEConsole::Draw() {
    glColor4f(0.1f, 0.1f, 0.1f, 0.8f);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    KEBeginOverlay(KE_OVERLAY_CANVAS);
    glBegin(GL_QUADS);
    glVertex2f(1024.0f, 70.0f);
    glVertex2f(1024.0f, 40.0f);
    glVertex2f(0.0f, 40.0f);
    glVertex2f(0.0f, 70.0f);
    glEnd();
    KEEndOverlay();

    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    KEFontManager *fonts = KEFontManager::Instance();
    fonts->SetFont(gPreferences.dataDirectory + "fonts/Univers.ttf", 22);
    fonts->Print(50.0f, 50.0f, 1.0f, KE_TEXT_LEFT, ">");
    fonts->Print(75.0f, 50.0f, 1.0f, KE_TEXT_LEFT, "%s", line.c_str());

    // Newest at y 75, each older one 25 units higher.
    const std::size_t shown = std::min<std::size_t>(output.size(), kShownLines);
    for (std::size_t i = 0; i < shown; ++i) {
        const std::string &text = output[output.size() - 1 - i];
        fonts->Print(100.0f, 75.0f + 25.0f * static_cast<float>(i), 1.0f, KE_TEXT_LEFT, "%s", text.c_str());
    }
}
