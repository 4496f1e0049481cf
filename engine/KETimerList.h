#ifndef KE_TIMER_LIST_H
#define KE_TIMER_LIST_H

#include <cstdint>
#include <list>
#include <unordered_map>
#include <string>

class KEEventTimer;

// The engine's timer list: event timers checked once per step, and named
// throttles (rate limiters keyed by name) on the millisecond tick source.
class KETimerList {
public:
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
};

#endif
