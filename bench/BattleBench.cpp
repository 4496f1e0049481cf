// Speed of a battle of the game's own tanks, shells and effects: one game step
// (the bots, shells and barriers in the physics step, the effects and the
// world update, on one thread and without a window) at 10, 100, 500, 1000 and
// 2000 tanks a side; FrameBench measures the frame. Each battle is measured
// from 8 s to 12 s of its game time, its busiest stretch: every bot has fired
// once, the shells in flight are at their most (about 1100 at 500 a side) and
// few tanks have died yet. Then (or once an army is gone) a fresh battle is
// started, untimed, so every run measures the same. After the runs a summary
// prints the step at each size against the goals. Pin it to one core
// (taskset -c N) for figures that compare.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

#include "bench/BenchCollector.h"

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

// The steps of one battle's 8 s to 12 s are shared out among the repetitions
// of BM_Step, each taking the next second, so a big battle warms up once.
const int kStepRepetitions = 4;
const int kStepsPerRepetition = kMeasuredSteps / kStepRepetitions;

void BM_Step(benchmark::State &state) {
    static int battleSize = 0, measured = 0;  // the battle under way and its steps timed so far
    const int perSide = int(state.range(0));
    if (battleSize != perSide || measured + int(state.max_iterations) > kMeasuredSteps) {
        StartBattle(perSide);
        battleSize = perSide;
        measured = 0;
    }
    for (auto _ : state) {
        HeadlessBattle::Step();
        ++measured;
        if (!BattleOver()) continue;
        state.PauseTiming();
        StartBattle(perSide);
        measured = 0;
        state.ResumeTiming();
    }
    Report(state);
}

// The step at every size, then the goals: under 1 ms at 500 a side, under
// 4 ms at 1000, and growth from 100 to 1000 a side no worse than n log n.
void SummariseSteps(const std::map<long, double> &us) {
    const int cores = BenchCollector::AllowedCores();
    const char *what = "battle step (bots, physics, effects, world update) of the game's seeded battle, "
                       "8 s to 12 s of game time, one thread";
    std::printf("\n%s, on %d allowed core%s%s:\n", what, cores, cores == 1 ? "" : "s",
                cores == 1 ? "" : " (pin with taskset -c N for one)");
    std::printf("%10s %12s\n", "a side", "ms per step");
    for (const auto &entry : us) std::printf("%10ld %12.3f\n", entry.first, entry.second / 1000.0);
    const struct { long perSide; double limit; } goals[] = {{500, 1.0}, {1000, 4.0}};
    for (const auto &goal : goals) {
        if (!us.count(goal.perSide)) continue;
        const double ms = us.at(goal.perSide) / 1000.0;
        std::printf("battle step, %ld tanks a side, one thread on %d core%s: %.3f ms (goal under %.0f ms): %s\n",
                    goal.perSide, cores, cores == 1 ? "" : "s", ms, goal.limit, ms < goal.limit ? "met" : "MISSED");
    }
    if (us.count(100) && us.count(1000)) {
        const double ratio = us.at(1000) / us.at(100);
        const double bound = 1000.0 * std::log(1000.0) / (100.0 * std::log(100.0));  // 15
        std::printf("battle step growth from 100 to 1000 tanks a side: %.2f times (n log n: %.2f): %s\n", ratio,
                    bound, ratio <= bound ? "met" : "MISSED");
    }
    if (us.count(2000)) std::printf("battle step, 2000 tanks a side: %.3f ms (no goal)\n", us.at(2000) / 1000.0);
}

}  // namespace

BENCHMARK(BM_Step)->Arg(10)->Arg(100)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond)
    ->Iterations(kStepsPerRepetition)->Repetitions(kStepRepetitions);

int main(int argc, char **argv) {
    return BenchCollector::Main(argc, argv, "BattleBench", "mean", [](const auto &times) {
        if (times.count("BM_Step")) SummariseSteps(times.at("BM_Step"));
    });
}
