#ifndef KE_CONSOLE_H
#define KE_CONSOLE_H

#include <cstddef>
#include <string>
#include <vector>

#include "engine/input/KEInput.h"

class KECommandTarget;

// The in-game console and chat line. While open it takes every step's keys
// (the world's input does nothing else) and is drawn over the scene. Return
// runs the line as a slash command or sends it as chat.
class KEConsole {
public:
    int isOpen;                       // non-zero while open; the world input opens it
    std::string line;                 // the line being typed
    std::vector<std::string> history; // lines Up can recall, newest last; only Echo adds
    std::vector<std::string> output;  // lines shown above the prompt, newest last

    static const int kMaxTextLength = 127;  // Echo and Print cut their text to this many bytes
    static const int kMaxMapEnemies = 400;  // most enemy tanks "/map" starts: as many as fit 15 units apart in their base
    static const int kShownLines = 25;      // output lines drawn above the prompt

    explicit KEConsole(KECommandTarget *target);  // closed and empty; commands go to target (not owned)

    void HandleKeys();                        // one step of keys from the engine's input state; called while open
    // The step's key presses of the given input state from index first on, in
    // the order they arrived, until one closes the console.
    void HandleKeys(const KEInput &input, std::size_t first = 0);
    void RunLine();                           // runs line as a command or chat (what Return does)
    void Draw();                              // draws the bar, prompt, line and output; GL, while open

    // True when line, lower-cased, begins with command, lower-cased.
    static bool MatchesCommand(const std::string &line, const std::string &command);
    std::string ArgumentText() const;         // line after its first blank; all of it when it has none
    int ArgumentInt() const;                  // integer at the start of ArgumentText; 0 when none can be read
    float ArgumentFloat() const;              // float at the start of ArgumentText; 0 when none can be read
    bool ReadArgumentInt(int *value) const;   // the same integer; false when none can be read or it overflows

    // printf-style text appended to history and output; typed text goes in as an argument.
    void Echo(const char *format, ...) __attribute__((format(printf, 2, 3)));
    // printf-style text appended to output only.
    void Print(const char *format, ...) __attribute__((format(printf, 2, 3)));

private:
    KECommandTarget *target;

    void HandlePress(const KEInput::KeyPress &press);          // one key press: close, recall, run or type
    void RunMap();                                             // "/map": checked count, then a battle
};

#endif
