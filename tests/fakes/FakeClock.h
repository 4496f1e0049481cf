#ifndef KE_TESTS_FAKE_CLOCK_H
#define KE_TESTS_FAKE_CLOCK_H

#include <cstdint>

#include "platform/transport/GetTime.h"

// Puts the transport's clock in a test's hands while it lives.
class FakeClock {
public:
    FakeClock() {
        Now() = 1000;
        RakNet::SetTimeSource([] { return Now(); });
    }
    ~FakeClock() { RakNet::SetTimeSource(nullptr); }
    void Advance(uint32_t ms) { Now() += ms; }

private:
    static uint32_t &Now() {
        static uint32_t now = 0;
        return now;
    }
};

#endif
