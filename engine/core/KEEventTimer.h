#ifndef KE_EVENT_TIMER_H
#define KE_EVENT_TIMER_H

// A timed callback on the game clock or the real-time clock of the engine's
// timer. Once armed, each Check calls the callback when the period has passed
// (strictly) and, with repeat, at every check before that too. The owner of a
// timer keeps it; the timer list never deletes one.
class KEEventTimer {
public:
    typedef void (*Callback)(KEEventTimer *timer);

    int active;          // 1 from Start until the period has passed
    int repeat;          // 1: the callback also runs at every check before expiry
    int clock;           // non-zero game time, 0 real time
    void *userData;      // the owner's object, for the callback
    Callback callback;
    double startTime;    // seconds on the chosen clock
    double period;       // seconds

    KEEventTimer();      // inactive, no callback

    // Arms the timer; sets every field.
    void Start(double period, int clock, int repeat, Callback callback, void *userData);
    // Calls the callback as due; returns active after the check (0 once expired).
    int Check();
    // Current time on the timer's clock, seconds.
    double Now() const;
};

#endif
