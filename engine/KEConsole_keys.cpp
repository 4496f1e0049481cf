// The console's key handling: closing, recall, Return and typing.
#include "engine/KEConsole.h"

#include <SDL/SDL_keysym.h>

#include <vector>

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

void KEConsole::HandleKeys(const KEInput &input) {
    if (input.WasKeyPressed(SDLK_BACKQUOTE) || input.WasKeyPressed(SDLK_ESCAPE) ||
        (input.IsCmdHeld() && input.WasKeyPressed(SDLK_c))) {
        line.clear();
        isOpen = 0;
        return;
    }

    // Keys pressed in one step are handled in key-code order.
    std::vector<int> pressed;
    for (int key = 0; key < KEInput::kKeyCount; ++key)
        if (input.WasKeyPressed(key)) pressed.push_back(key);

    if (input.WasKeyPressed(SDLK_UP) && !history.empty()) line = history.back();
    if (input.WasKeyPressed(SDLK_DOWN)) line.clear();
    if (input.WasKeyPressed(SDLK_RETURN)) {
        RunLine();
        line.clear();
        return;
    }

    const bool shift = input.IsKeyDown(SDLK_RSHIFT) || input.IsKeyDown(SDLK_LSHIFT);
    for (int key : pressed) TypeKey(key, shift, input);
}

void KEConsole::TypeKey(int key, bool shift, const KEInput &input) {
    if (key == SDLK_BACKSPACE) {
        if (!line.empty()) line.pop_back();
        return;
    }
    // Unshifted, a printable key's code is its character; shifted, the
    // character comes from the key's last key-down event.
    const int code = shift ? input.KeyUnicode(key) : key;
    if (IsLineCharacter(code)) line.push_back(static_cast<char>(code));
}
