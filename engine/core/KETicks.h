#ifndef KE_TICKS_H
#define KE_TICKS_H

#include <cstdint>

// The millisecond tick source of the whole program. Everything that would read
// SDL_GetTicks (the clock, the throttles, the frame counter, the main loop)
// reads Now() instead, so tests can install a fake source and drive time.
class KETicks {
public:
    typedef uint32_t (*Source)();

    static uint32_t Now();               // milliseconds from the installed source (SDL_GetTicks by default)
    static double Seconds();             // Now() / 1000.0: "the current time" in seconds
    static void SetSource(Source source); // installs a source; nullptr restores SDL_GetTicks
};

#endif
