#ifndef KE_BENCH_SEEDED_BATTLE_H
#define KE_BENCH_SEEDED_BATTLE_H

// The seeded battle that BattleDump writes out and BattleStats counts: the
// same number of tanks a side, headless, with a barrier dropped on the middle
// strip every 150 steps so that shells meet barriers too.

#include "engine/maths/KEVector3.h"
#include "game/KEWorld.h"
#include "tests/HeadlessBattle.h"

class SeededBattle {
public:
    static const int kBarrierEvery = 150;  // steps between barriers

    // A fresh battle of perSide tanks a side on the random stream seeded.
    static void Start(unsigned seed, int perSide) {
        ketest::HeadlessBattle::Start(seed);
        ketest::HeadlessBattle::World()->NewGame(perSide, perSide);
    }

    // Game step number step (counted from 1): its barrier when one is due, then the step.
    static void Step(int step) {
        if (step % kBarrierEvery == 0) DropBarrier(step / kBarrierEvery);
        ketest::HeadlessBattle::Step();
    }

private:
    // The index-th barrier: spread along the strip, alternately either side of its middle.
    static void DropBarrier(int index) {
        const float x = -400.0f + float((index * 37) % 800);
        const float z = (index % 2 ? 1.0f : -1.0f) * float((index * 13) % 90);
        ketest::HeadlessBattle::World()->DropBarrier(KEVector3(x, 0.0f, z));
    }
};

#endif
