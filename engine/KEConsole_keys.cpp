// The console's key handling: closing, recall, Return and typing.
#include "engine/KEConsole.h"

#include <SDL/SDL_keysym.h>

#include "engine/KEEngine.h"
#include "engine/KEInput.h"

namespace {

// A character code that a typed key may add to the line: 1 to 127.
bool IsLineCharacter(int code) { return code >= 1 && code <= 127; }

}  // namespace

void KEConsole::HandleKeys() {
    const KEInput *input = KEEngine::Instance()->input;
    if (input) HandleKeys(*input);
}

void KEConsole::HandleKeys(const KEInput &input, std::size_t first) {
    for (std::size_t i = first; isOpen && i < input.keyPresses.size(); ++i) HandlePress(input.keyPresses[i]);
}

// Keys after a Return type the next line; keys after a closing key, or after a
// line that closed the console (a new battle), are dropped.
void KEConsole::HandlePress(const KEInput::KeyPress &press) {
    if (press.key == SDLK_BACKQUOTE || press.key == SDLK_ESCAPE || (press.cmd && press.key == SDLK_c)) {
        line.clear();
        isOpen = 0;
        return;
    }
    switch (press.key) {
    case SDLK_UP:
        if (!history.empty()) line = history.back();
        return;
    case SDLK_DOWN:
        line.clear();
        return;
    case SDLK_RETURN:
        RunLine();
        line.clear();
        return;
    case SDLK_BACKSPACE:
        if (!line.empty()) line.pop_back();
        return;
    default:
        break;
    }
    // Unshifted, a printable key's code is its character; shifted, the
    // character is the one its event carried.
    const int code = press.shift ? press.unicode : press.key;
    if (IsLineCharacter(code)) line.push_back(static_cast<char>(code));
}
