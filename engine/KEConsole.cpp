/*
 * The console starts closed; key handling and drawing do nothing here.
 */
#include "engine/KEConsole.h"

KEConsole::KEConsole() : isOpen(0) {}
void KEConsole::HandleKeys() {}
void KEConsole::Draw() {}
