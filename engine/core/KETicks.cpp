#include "engine/core/KETicks.h"

#include <SDL/SDL.h>

namespace {

// SDL counts from its own start; starting the tick counter (no subsystem, no
// thread) makes the count meaningful even before the video is set up.
uint32_t SDLTicks() {
    static const bool started = (SDL_InitSubSystem(0), true);
    (void)started;
    return SDL_GetTicks();
}

KETicks::Source source = SDLTicks;

}  // namespace

uint32_t KETicks::Now() { return source(); }

double KETicks::Seconds() { return Now() / 1000.0; }

void KETicks::SetSource(Source s) { source = s ? s : SDLTicks; }
