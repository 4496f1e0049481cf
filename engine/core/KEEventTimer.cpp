/*
 * Runs a callback timer by comparing the time elapsed on the chosen engine clock with the period
 * at each Check.
 */
#include "engine/core/KEEventTimer.h"

#include "engine/core/KETimer.h"

KEEventTimer::KEEventTimer()
    : active(0), repeat(0), clock(0), userData(nullptr), callback(nullptr), startTime(0.0), period(0.0) {}

double KEEventTimer::Now() const {
    const KETimer *timer = KETimer::Instance();
    if (!timer) return 0.0;
    return clock ? timer->gameTime : timer->realTime;
}

void KEEventTimer::Start(double period_, int clock_, int repeat_, Callback callback_, void *userData_) {
    active = 1;
    repeat = repeat_;
    clock = clock_;
    userData = userData_;
    callback = callback_;
    period = period_;
    startTime = Now();
}

int KEEventTimer::Check() {
    if (Now() - startTime > period) {
        // Cleared before the callback runs, so a callback that calls Start again leaves the timer
        // armed and Check returns 1.
        active = 0;
        if (callback) callback(this);
    } else if (repeat == 1 && callback) {
        callback(this);
    }
    return active;
}
