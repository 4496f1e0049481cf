// The console's key handling: closing, recall, Return and typing.
#include "engine/KEConsole.h"

#include <vector>

#include "engine/KEEngine.h"
#include "engine/KEInput.h"

namespace {

const int kKeyCount = 323;  // SDL 1.2 key codes 0 to 322
const int kBackspace = 8;
const int kReturn = 13;
const int kEscape = 27;
const int kBackquote = 96;
const int kKeyC = 99;
const int kUp = 273;
const int kDown = 274;
const int kRightShift = 303;
const int kLeftShift = 304;

bool IsCommandHeld(const KEInput &input) {
    // Cmd on this platform: Ctrl, Meta or Super, either side.
    static const int kCommandKeys[] = {305, 306, 309, 310, 311, 312};
    for (int key : kCommandKeys)
        if (input.IsKeyDown(key)) return true;
    return false;
}

// A character code that a typed key may add to the line: 1 to 127.
bool IsLineCharacter(int code) { return code >= 1 && code <= 127; }

}  // namespace

void KEConsole::HandleKeys() {
    const KEInput *input = KEEngine::Instance()->input;
    if (input) HandleKeys(*input);
}

void KEConsole::HandleKeys(const KEInput &input) {
    if (input.WasKeyPressed(kBackquote) || input.WasKeyPressed(kEscape) ||
        (IsCommandHeld(input) && input.WasKeyPressed(kKeyC))) {
        line.clear();
        isOpen = 0;
        return;
    }

    // Keys pressed in one step are handled in key-code order.
    std::vector<int> pressed;
    for (int key = 0; key < kKeyCount; ++key)
        if (input.WasKeyPressed(key)) pressed.push_back(key);

    if (input.WasKeyPressed(kUp) && !history.empty()) line = history.back();
    if (input.WasKeyPressed(kDown)) line.clear();
    if (input.WasKeyPressed(kReturn)) {
        RunLine();
        line.clear();
        return;
    }

    const bool shift = input.IsKeyDown(kRightShift) || input.IsKeyDown(kLeftShift);
    for (int key : pressed) TypeKey(key, shift, input);
}

void KEConsole::TypeKey(int key, bool shift, const KEInput &input) {
    if (key == kBackspace) {
        if (!line.empty()) line.pop_back();
        return;
    }
    // Unshifted, a printable key's code is its character; shifted, the
    // character comes from the key's last key-down event.
    const int code = shift ? input.KeyUnicode(key) : key;
    if (IsLineCharacter(code)) line.push_back(static_cast<char>(code));
}
