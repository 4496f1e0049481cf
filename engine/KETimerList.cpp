/*
 * Checks active timers in the order they were added, unlinks inactive ones, and separately
 * rate-limits callers by name against the tick count.
 */
#include "engine/KETimerList.h"

#include "engine/KEEventTimer.h"
#include "engine/KETicks.h"

void KETimerList::Add(KEEventTimer *timer) { timers.push_back(timer); }

void KETimerList::Update() {
    for (auto it = timers.begin(); it != timers.end();) {
        if ((*it)->active) {
            (*it)->Check();
            ++it;
        } else {
            it = timers.erase(it);
        }
    }
}

int KETimerList::Throttle(uint32_t milliseconds, const std::string &name, int firstResult) {
    const auto found = throttles.find(name);
    if (found == throttles.end()) {
        throttles[name] = KETicks::Now();
        return firstResult == 1 ? 1 : 0;
    }
    const uint32_t elapsed = KETicks::Now() - found->second;  // unsigned: survives the wrap
    // With 500 milliseconds, an elapsed 500 is still refused and 501 goes through; a refusal
    // leaves the stored tick, so repeated calls don't prolong the wait.
    if (elapsed <= milliseconds) return 0;
    found->second = KETicks::Now();
    return 1;
}
