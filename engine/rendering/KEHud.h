#ifndef KE_HUD_H
#define KE_HUD_H

// The battle's text over the scene, in the HUD font "fonts/Anklepants.ttf" of
// the data directory: the result lines once an army is gone, and the frame
// counter. The world render calls Draw after the cursor, before the console.
class KEHud {
public:
    // The result's two lines for these army counts; false (lines untouched)
    // while both armies stand. A lost army counts first, also when both are gone.
    static bool ResultLines(int playerArmy, int enemyArmy, const char **title, const char **prompt);

    // Draws the result lines centred at (512, 420) and (512, 384), size 24 in
    // translucent white, and with showFPS "FPS n" from (850, 50): size 18 in
    // the current colour, or as the result lines when they are shown. GL.
    static void Draw(int playerArmy, int enemyArmy, int showFPS, int framesLastSecond);
};

#endif
