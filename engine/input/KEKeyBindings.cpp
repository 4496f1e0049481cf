/*
 * Hands out one shared map from control name to key code.
 */
#include "engine/input/KEKeyBindings.h"

KEKeyBindings *KEKeyBindings::Instance() {
    static KEKeyBindings *bindings = new KEKeyBindings();
    return bindings;
}
