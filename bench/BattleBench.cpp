// Speed of a battle of the game's own tanks, shells and effects: one game step
// (the bots and shells in the physics step, the effects and the world update,
// on one thread and without a window) at 10, 100, 200, 500, 1000 and 2000
// tanks a side; FrameBench measures the frame. The battle is the seeded one
// that NewGame starts: bots and their shells only (no barriers, which only a
// player drops). Each battle is measured from 8 s to 12 s of its game time,
// its busiest stretch: every bot has fired once, the shells in flight are at
// their most (about 1100 at 500 a side) and few tanks have died yet. Then (or
// once an army is gone) a fresh battle is started, untimed, so every run
// measures the same. Every figure is wall-clock time of the calling thread's
// steps (Google Benchmark's Time column; its CPU column is the thread's CPU
// time); after the runs a summary prints the median step at each size, its
// growth from size to size and from 100 to 1000 a side, against the goals.
// Pin it to one core (taskset -c N) for figures that compare.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>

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

// The sizes a growth verdict is drawn from: 100 to 1000 a side, four of them.
const long kGrowthSizes[] = {100, 200, 500, 1000};
const double kGrowthGoal = 15.0;  // times, 100 to 1000 a side: n log n's 1000 ln 1000 / (100 ln 100)

// The growth of the step over the four sizes: from each to the next, each
// against 100 a side beside n log n's, then the verdict on 100 to 1000.
void SummariseGrowth(const std::map<long, double> &us) {
    for (long perSide : kGrowthSizes) {
        if (us.count(perSide)) continue;
        std::printf("battle step growth: no verdict, %ld tanks a side was not run (needs 100, 200, 500 and 1000)\n",
                    perSide);
        return;
    }
    std::printf("%10s %12s %18s %14s\n", "a side", "ms per step", "x the size before", "x 100 a side");
    long before = 0;
    for (long perSide : kGrowthSizes) {
        const double nLogN = perSide * std::log(double(perSide)) / (100.0 * std::log(100.0));
        char step[32] = "";
        if (before) std::snprintf(step, sizeof step, "%.2f", us.at(perSide) / us.at(before));
        std::printf("%10ld %12.3f %18s %14.2f (n log n %.2f)\n", perSide, us.at(perSide) / 1000.0, step,
                    us.at(perSide) / us.at(100), nLogN);
        before = perSide;
    }
    const double ratio = us.at(1000) / us.at(100);
    std::printf("battle step growth from 100 to 1000 tanks a side, median wall time over 100, 200, 500 and 1000: "
                "%.2f times (goal %.0f or less): %s\n", ratio, kGrowthGoal, ratio <= kGrowthGoal ? "met" : "MISSED");
}

// The median step at every size, then the goals: under 1 ms at 500 a side,
// under 4 ms at 1000, and the growth over four sizes.
void SummariseSteps(const std::map<long, double> &us) {
    const int cores = BenchCollector::AllowedCores();
    const char *what = "battle step (bots and shells in the physics step, effects, world update) of the game's "
                       "seeded battle, 8 s to 12 s of game time, one thread; median of the 4 one-second stretches, "
                       "wall time";
    std::printf("\n%s, on %d allowed core%s%s:\n", what, cores, cores == 1 ? "" : "s",
                cores == 1 ? "" : " (pin with taskset -c N for one)");
    std::printf("%10s %12s\n", "a side", "ms per step");
    for (const auto &entry : us) std::printf("%10ld %12.3f\n", entry.first, entry.second / 1000.0);
    const struct { long perSide; double limit; } goals[] = {{500, 1.0}, {1000, 4.0}};
    for (const auto &goal : goals) {
        if (!us.count(goal.perSide)) continue;
        const double ms = us.at(goal.perSide) / 1000.0;
        std::printf("battle step, %ld tanks a side, one thread on %d core%s: %.3f ms wall (goal under %.0f ms): %s\n",
                    goal.perSide, cores, cores == 1 ? "" : "s", ms, goal.limit, ms < goal.limit ? "met" : "MISSED");
    }
    SummariseGrowth(us);
    if (us.count(2000)) std::printf("battle step, 2000 tanks a side: %.3f ms wall (no goal)\n", us.at(2000) / 1000.0);
}

}  // namespace

BENCHMARK(BM_Step)->Arg(10)->Arg(100)->Arg(200)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond)
    ->Iterations(kStepsPerRepetition)->Repetitions(kStepRepetitions);

int main(int argc, char **argv) {
    return BenchCollector::Main(argc, argv, "BattleBench", "median", [](const auto &times) {
        if (times.count("BM_Step")) SummariseSteps(times.at("BM_Step"));
    });
}
