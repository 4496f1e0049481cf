#ifndef KE_BLANK_SCREEN_H
#define KE_BLANK_SCREEN_H

// A blank frame in place of the world while active; nothing sets it.
class KEBlankScreen {
public:
    int active;  // non-zero: the main loop draws a blank frame

    KEBlankScreen() : active(0) {}
    void Render();  // clears the colour buffer and swaps
};

#endif
