#ifndef KE_FRAME_COUNTER_H
#define KE_FRAME_COUNTER_H

// Counts rendered frames and reports the count once a second.
class KEFrameCounter {
public:
    KEFrameCounter() : started(false), previous(0.0), accumulated(0.0f), frames(0) {}

    // One frame at time now (seconds). Returns the frames of the second that
    // just closed, or -1 while the second is still running. The frame that
    // closes a second counts toward the next one.
    int Count(double now);

private:
    bool started;       // set by the first frame
    double previous;    // time of the previous frame, seconds
    float accumulated;  // seconds since the last report
    int frames;         // frames since the last report
};

#endif
