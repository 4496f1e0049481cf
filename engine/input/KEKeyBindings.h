#ifndef KE_KEY_BINDINGS_H
#define KE_KEY_BINDINGS_H

#include <map>
#include <string>

// Control name -> key code, written by the launcher's Run action; nothing in
// the game looks keys up in it.
class KEKeyBindings {
public:
    std::map<std::string, int> keys;

    static KEKeyBindings *Instance();  // made empty on the first call, never destroyed

private:
    KEKeyBindings() {}
};

#endif
