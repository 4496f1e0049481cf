// Speed of a battle of 10, 100 and 500 tanks a side: one game step (the bots,
// shells and barriers in the physics step, the effects and the world update,
// on one thread and without a window). The frame is measured by FrameBench.
// Each battle is measured from 8 s to 12 s of its game time, its busiest
// stretch: every bot has fired once, the shells in flight are at their most
// (about 1100 at 500 a side) and few tanks have died yet. Then (or once an army
// is gone) a fresh battle is started, untimed, so every run measures the same.

#include <benchmark/benchmark.h>

#include "tests/HeadlessBattle.h"

namespace {

using ketest::HeadlessBattle;

const int kWarmUpSteps = 800;
const int kMeasuredSteps = 400;

void StartBattle(int perSide) {
    HeadlessBattle::Start(7);
    HeadlessBattle::World()->NewGame(perSide, perSide);
    HeadlessBattle::Step(kWarmUpSteps);
}

bool BattleOver() {
    const KEWorld *world = HeadlessBattle::World();
    return world->playerArmy == 0 || world->enemyArmy == 0;
}

void Report(benchmark::State &state) {
    const KEWorld *world = HeadlessBattle::World();
    state.counters["tanks"] = double(world->tanks.size());
    state.counters["objects"] = double(world->objects.size());
}

void BM_Step(benchmark::State &state) {
    const int perSide = int(state.range(0));
    StartBattle(perSide);
    int steps = 0;
    for (auto _ : state) {
        HeadlessBattle::Step();
        if (++steps < kMeasuredSteps && !BattleOver()) continue;
        state.PauseTiming();
        StartBattle(perSide);
        steps = 0;
        state.ResumeTiming();
    }
    Report(state);
    HeadlessBattle::World()->Clear();
}

}  // namespace

BENCHMARK(BM_Step)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);
