/*
 * Turns elapsed real time into whole fixed steps: 0.024 s due gives two steps and leaves about
 * 0.004 s owed.
 */
#include "engine/core/KEMainLoop.h"

KEMainLoop::KEMainLoop()
    : step(1.0 / kStepRate), cap(step * (kStepRate / kMinFrameRate)), owed(0.0), previous(0.0) {}

int KEMainLoop::BeginPass(double now) {
    double due = (now - previous) + owed;
    if (due > cap) due = cap;
    int steps = 0;
    while (due > step) {
        due -= step;
        ++steps;
    }
    owed = due;
    previous = now;
    return steps;
}
