// The console's key handling: closing, recall, Return and typing.
#include "engine/console/KEConsole.h"

#include <SDL/SDL_keysym.h>

#include "engine/core/KEEngine.h"
#include "engine/input/KEInput.h"

namespace {

// The line holds printable ASCII only, space to tilde: no control byte (Tab,
// Delete, Ctrl with a letter) ever reaches a command or a chat line.
bool IsLineCharacter(int code) { return code >= ' ' && code <= '~'; }

// The character a key press types: the one its event carries, which already
// has Shift and Caps Lock applied, or the key's code where the event carries
// none (SDL 1.2 key codes of printable keys are their unshifted characters).
int TypedCharacter(const KEInput::KeyPress &press) { return press.unicode != 0 ? press.unicode : press.key; }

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
    const int code = TypedCharacter(press);
    if (IsLineCharacter(code)) line.push_back(static_cast<char>(code));
}
