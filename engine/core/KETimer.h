#ifndef KE_TIMER_H
#define KE_TIMER_H

// The engine clock, advanced once per fixed step by KEEngine::Tick. Game time
// advances by the mean of the last five measured intervals times the time
// scale (not while the engine is paused); real time by the same mean.
class KETimer {
public:
    static const int kIntervalCount = 5;

    double previousTime;              // frame time of the previous update, seconds
    double currentTime;               // frame time of the last update (float precision), seconds
    double timeScale;                 // 1.0; nothing changes it
    double gameTime;                  // seconds; KEWorld::Clear sets it back to 0
    double realTime;                  // seconds, never reset
    double intervals[kIntervalCount]; // ring of the last five update intervals, seconds
    double meanInterval;              // mean of the ring, set by every update
    double step;                      // fixed simulation step: 1.0 until KEWorld::Init sets 0.01

    KETimer();                        // times from the tick source; everything else as above

    void Update();                    // one tick of the clock; once per engine step
    double GetTimeScale() const { return timeScale; }
    double GetStep() const { return step; }

    static KETimer *Instance();       // the engine's timer (null before KEEngine::Init)

private:
    int ringPosition;                 // next ring entry to write, 0 to 4
};

#endif
