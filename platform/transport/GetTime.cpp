/*
 * Takes the time from an installed function or else a steady clock, as one shared pointer decides
 * at each call.
 */
#include "platform/transport/GetTime.h"

#include <chrono>

namespace RakNet {

namespace {
uint32_t (*&TimeSource()) () {
    static uint32_t (*source)() = nullptr;
    return source;
}
}  // namespace

uint32_t GetTime() {
    if (TimeSource()) return TimeSource()();
    // Fixed by the first call that finds no source set; later calls measure from it.
    static const auto start = std::chrono::steady_clock::now();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void SetTimeSource(uint32_t (*source)()) { TimeSource() = source; }

}  // namespace RakNet
