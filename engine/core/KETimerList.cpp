/*
 * Drives event timers from a list and limits how often callers may act through throttles, kept by
 * name in a map or by handle in reusable slots. Both kinds settle their first call themselves and
 * leave later ones to Pass. A handle counts as valid while its slot is open and the generations
 * match, which is tested before a slot is used or released.
 */
#include "engine/core/KETimerList.h"

#include "engine/core/KEEventTimer.h"
#include "engine/core/KETicks.h"

namespace {

// One call of a throttle whose last pass is recorded in last: the rule shared
// by named and held throttles.
int Pass(uint32_t milliseconds, uint32_t &last) {
    // With last at 4294967290 and the count now at 10, the difference is 16 milliseconds.
    const uint32_t elapsed = KETicks::Now() - last;  // unsigned: survives the wrap
    if (elapsed <= milliseconds) return 0;
    last = KETicks::Now();
    return 1;
}

}  // namespace

void KETimerList::Add(KEEventTimer *timer) { timers.push_back(timer); }

void KETimerList::Update() {
    for (auto it = timers.begin(); it != timers.end();) {
        // A timer that expires in Check stays linked until the next Update, so its callback can
        // arm it again without another Add.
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
    return Pass(milliseconds, found->second);
}

KETimerList::ThrottleHandle KETimerList::OpenThrottle() {
    int slot;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        slot = static_cast<int>(slots.size());
        slots.emplace_back();
    }
    // Bound only after emplace_back, which may move the slots and would leave an earlier reference
    // dangling.
    ThrottleSlot &s = slots[slot];
    s.open = true;
    s.started = false;
    ++openCount;
    ThrottleHandle handle;
    handle.slot = slot;
    handle.generation = s.generation;
    return handle;
}

bool KETimerList::IsOpen(ThrottleHandle handle) const {
    if (handle.slot < 0 || handle.slot >= static_cast<int>(slots.size())) return false;
    const ThrottleSlot &s = slots[handle.slot];
    return s.open && s.generation == handle.generation;
}

int KETimerList::Throttle(uint32_t milliseconds, ThrottleHandle handle, int firstResult) {
    if (!IsOpen(handle)) return 0;
    ThrottleSlot &s = slots[handle.slot];
    if (!s.started) {
        s.started = true;
        s.last = KETicks::Now();
        return firstResult == 1 ? 1 : 0;
    }
    return Pass(milliseconds, s.last);
}

void KETimerList::CloseThrottle(ThrottleHandle handle) {
    if (!IsOpen(handle)) return;
    ThrottleSlot &s = slots[handle.slot];
    s.open = false;
    // Copies of the old handle stay invalid after the slot is opened again.
    ++s.generation;
    --openCount;
    freeSlots.push_back(handle.slot);
}

int KETimerList::OpenThrottles() const { return openCount; }
