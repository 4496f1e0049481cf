/*
 * Adds up the time between frames and hands back the frame count once the sum passes one second.
 */
#include "engine/core/KEFrameCounter.h"

int KEFrameCounter::Count(double now) {
    if (!started) {
        previous = now;
        started = true;
    }
    accumulated += float(now - previous);
    int report = -1;
    if (accumulated > 1.0f) {
        report = frames;
        accumulated = 0.0f;
        frames = 0;
    }
    ++frames;
    previous = now;
    return report;
}
