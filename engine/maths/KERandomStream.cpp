#include "engine/maths/KERandomStream.h"

// The game's one stream, made at compile time.
KERandomStream KERandomStream::game;
