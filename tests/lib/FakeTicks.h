#ifndef KE_TESTS_FAKE_TICKS_H
#define KE_TESTS_FAKE_TICKS_H

#include <cstdint>

#include "engine/core/KETicks.h"

// A settable millisecond tick source: installed for the object's lifetime, so a
// test drives the clock, timers, throttles and the loop without sleeping.
class FakeTicks {
public:
    explicit FakeTicks(uint32_t start = 0) {
        Value() = start;
        KETicks::SetSource(&Read);
    }
    ~FakeTicks() { KETicks::SetSource(nullptr); }
    FakeTicks(const FakeTicks &) = delete;
    FakeTicks &operator=(const FakeTicks &) = delete;

    void Set(uint32_t ms) { Value() = ms; }
    void Advance(uint32_t ms) { Value() += ms; }
    uint32_t Now() const { return Value(); }

private:
    static uint32_t &Value() {
        static uint32_t ticks = 0;
        return ticks;
    }
    static uint32_t Read() { return Value(); }
};

#endif
