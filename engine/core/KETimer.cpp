/*
 * Advances the game and real clocks by a smoothed interval: each Update measures the time since
 * the last one, stores it in a small ring and adds the ring's mean.
 */
#include "engine/core/KETimer.h"

#include "engine/core/KEEngine.h"
#include "engine/core/KETicks.h"

namespace {

// The current frame time: the tick count in seconds, in single precision.
double FrameTime() { return float(float(KETicks::Now()) * 0.001); }

}  // namespace

KETimer::KETimer()
    : previousTime(float(KETicks::Now()) / 1000.0), currentTime(previousTime), timeScale(1.0),
      gameTime(0.0), realTime(0.0), intervals(), meanInterval(0.0), step(1.0), ringPosition(0) {}

void KETimer::Update() {
    previousTime = currentTime;
    currentTime = FrameTime();
    intervals[ringPosition++] = currentTime - previousTime;
    double sum = 0.0;
    for (double interval : intervals) sum += interval;
    // The ring starts zeroed and the divisor is fixed, so a first interval of 0.010 s gives a mean
    // of only 0.002 s.
    meanInterval = sum / kIntervalCount;
    if (!KEEngine::Instance()->paused) gameTime += meanInterval * timeScale;
    realTime += meanInterval;
    if (ringPosition >= kIntervalCount) ringPosition = 0;
}

KETimer *KETimer::Instance() { return KEEngine::Instance()->timer; }
