#ifndef KE_CONSOLE_H
#define KE_CONSOLE_H

// Stand-in for the console until it is built.
class KEConsole {
public:
    int isOpen;  // the console takes the keys and is drawn while non-zero

    KEConsole();
    void HandleKeys();  // one step of key handling while open
    void Draw();        // drawn by the world render while open
};

#endif
