/*
 * Prints the battle's outcome and the frame rate over the scene. Draw asks ResultLines whether
 * there is an outcome and which text to show, then prints through the shared font manager.
 */
#include "engine/rendering/KEHud.h"

#include <GL/gl.h>

#include "engine/console/KEFontManager.h"
#include "engine/resources/KEPreferences.h"

bool KEHud::ResultLines(int playerArmy, int enemyArmy, const char **title, const char **prompt) {
    if (playerArmy == 0) {
        *title = "your army is depleted";
        *prompt = "press space to start again";
        return true;
    }
    if (enemyArmy == 0) {
        *title = "your army has won!";
        *prompt = "press space to move on";
        return true;
    }
    return false;
}

void KEHud::Draw(int playerArmy, int enemyArmy, int showFPS, int framesLastSecond) {
    KEFontManager *fonts = KEFontManager::Instance();
    const std::string font = gPreferences.dataDirectory + "fonts/Anklepants.ttf";
    // Set before the test so that the frame counter has its font even when there is no result.
    fonts->SetFont(font, 18);

    const char *title = nullptr;
    const char *prompt = nullptr;
    if (ResultLines(playerArmy, enemyArmy, &title, &prompt)) {
        // This colour stays in force after Draw returns, so later drawing must set its own.
        glColor4f(1.0f, 1.0f, 1.0f, 0.8f);
        fonts->SetFont(font, 24);
        fonts->Print(512.0f, 420.0f, 1.0f, KE_TEXT_CENTRED, "%s", title);
        fonts->Print(512.0f, 384.0f, 1.0f, KE_TEXT_CENTRED, "%s", prompt);
    }
    if (showFPS) fonts->Print(850.0f, 50.0f, 1.0f, KE_TEXT_LEFT, "FPS %d", framesLastSecond);
}
