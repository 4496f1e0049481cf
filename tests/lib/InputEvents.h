#ifndef KE_TESTS_INPUT_EVENTS_H
#define KE_TESTS_INPUT_EVENTS_H

// SDL events built by hand, fed to an input state as the main loop's event
// drain would feed them.
#include <SDL/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/KEInput.h"

namespace ketest {

inline SDL_Event KeyEvent(Uint8 type, int key, uint16_t unicode = 0) {
    SDL_Event e = {};
    e.type = type;
    e.key.keysym.sym = SDLKey(key);
    e.key.keysym.unicode = unicode;
    return e;
}
inline SDL_Event KeyDown(int key, uint16_t unicode = 0) { return KeyEvent(SDL_KEYDOWN, key, unicode); }
inline SDL_Event KeyUp(int key) { return KeyEvent(SDL_KEYUP, key); }

inline SDL_Event ButtonEvent(Uint8 type, int button) {
    SDL_Event e = {};
    e.type = type;
    e.button.button = Uint8(button);
    return e;
}
inline SDL_Event ButtonDown(int button) { return ButtonEvent(SDL_MOUSEBUTTONDOWN, button); }
inline SDL_Event ButtonUp(int button) { return ButtonEvent(SDL_MOUSEBUTTONUP, button); }

// SDL's motion event: the mouse now at (x, y), moved by (dx, dy).
inline SDL_Event Motion(int x, int y, int dx, int dy) {
    SDL_Event e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = Uint16(x);
    e.motion.y = Uint16(y);
    e.motion.xrel = Sint16(dx);
    e.motion.yrel = Sint16(dy);
    return e;
}

inline void Feed(KEInput &input, const std::vector<SDL_Event> &events) {
    for (const SDL_Event &e : events) input.ApplyEvent(&e);
}

// The events of text typed faster than a step: each character's key goes down
// and up, a capital with Shift down around it. Control characters stand for
// keys: \b Backspace, \n Return, \x1b Escape, \x11 Up, \x12 Down.
inline std::vector<SDL_Event> Keystrokes(const std::string &text) {
    std::vector<SDL_Event> events;
    for (const char c : text) {
        const bool capital = c >= 'A' && c <= 'Z';
        int key = capital ? c - 'A' + 'a' : static_cast<unsigned char>(c);
        uint16_t unicode = static_cast<unsigned char>(c);
        if (c == '\n') key = unicode = SDLK_RETURN;
        if (c == '\x11' || c == '\x12') {
            key = c == '\x11' ? SDLK_UP : SDLK_DOWN;
            unicode = 0;
        }
        if (capital) events.push_back(KeyDown(SDLK_LSHIFT));
        events.push_back(KeyDown(key, unicode));
        events.push_back(KeyUp(key));
        if (capital) events.push_back(KeyUp(SDLK_LSHIFT));
    }
    return events;
}

}  // namespace ketest

#endif
