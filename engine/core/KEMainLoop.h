#ifndef KE_MAIN_LOOP_H
#define KE_MAIN_LOOP_H

// The arithmetic of the fixed-step main loop: each pass adds the real time
// since the previous pass to the time owed, caps it, and runs whole steps
// while more than one step is owed; the rest carries over.
class KEMainLoop {
public:
    static constexpr double kStepRate = 100.0;     // steps per second
    static constexpr double kMinFrameRate = 40.0;  // below it the game slows instead of piling up steps

    double step;      // 0.01 s
    double cap;       // most time owed after one pass's addition: step x 100 / 40 = 0.025 s
    double owed;      // seconds owed and not yet simulated
    double previous;  // time of the previous pass, seconds (0 before the first)

    KEMainLoop();

    // One pass at time now (seconds): returns the number of whole steps to run
    // (0, 1 or 2) and keeps what is left owed.
    int BeginPass(double now);
};

#endif
