#ifndef KE_TIMER_LIST_H
#define KE_TIMER_LIST_H

#include <cstdint>
#include <list>
#include <unordered_map>
#include <string>
#include <vector>

class KEEventTimer;

// The engine's timer list: event timers checked once per step, and throttles
// (rate limiters) on the millisecond tick source, either named or held by a
// handle. A handle costs no look-up per call, for callers that ask every step.
class KETimerList {
public:
    // A throttle held by its owner. The generation tells a released slot
    // taken again by someone else from the one the handle was given for.
    struct ThrottleHandle {
        int slot = -1;                        // -1: none
        uint32_t generation = 0;
    };

    std::list<KEEventTimer *> timers;         // not owned
    std::unordered_map<std::string, uint32_t> throttles;  // name -> tick count of the last call let through

    KETimerList() {}

    void Add(KEEventTimer *timer);           // checked from the next Update on
    // Checks every active timer and unlinks (does not delete) inactive ones; once per step.
    void Update();
    // 1 when more than milliseconds have passed since the name last let a call
    // through (and restarts its interval), else 0. A name's first call returns
    // firstResult and starts the interval. Wraps of the tick count are handled.
    int Throttle(uint32_t milliseconds, const std::string &name, int firstResult);

    // A throttle of its own for the caller, not yet asked: its first call
    // answers like a new name's. Released slots are given out again.
    ThrottleHandle OpenThrottle();
    // The same rule as the named throttle; 0 for a handle not open here.
    int Throttle(uint32_t milliseconds, ThrottleHandle handle, int firstResult);
    // Gives the slot back; a handle not open here is ignored.
    void CloseThrottle(ThrottleHandle handle);
    bool IsOpen(ThrottleHandle handle) const;
    int OpenThrottles() const;               // handles open now

private:
    struct ThrottleSlot {
        uint32_t last = 0;                   // tick count of the last call let through
        uint32_t generation = 0;             // goes up at each release
        bool open = false;
        bool started = false;                // asked at least once since opened
    };
    std::vector<ThrottleSlot> slots;
    std::vector<int> freeSlots;
    int openCount = 0;
};

#endif
