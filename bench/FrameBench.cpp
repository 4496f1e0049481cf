// Speed of one rendered frame of a seeded battle at 10, 100 and 500 tanks a
// side, drawn by the world's own Render with the game's own models (tank hull,
// turret, shell, ground; the battle NewGame starts holds no barrier, which
// only a player drops) and effects into an 800 x 600 window on the display:
// the main thread's CPU time per frame (what the frame takes from the thread
// that also runs the game's steps; Mesa's llvmpipe rasterises on threads of
// its own, LP_NUM_THREADS of them) and the wall time per frame up to
// glFinish. Google Benchmark's Time column is that wall time (set by hand),
// its CPU column the main thread's CPU time over the timed frames. Each
// battle is drawn from 8 s to 12 s of its game time, two untimed steps
// between frames, then (or once an army is gone) started afresh.

#include <benchmark/benchmark.h>

#include <GL/glew.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "bench/BenchCollector.h"
#include "tests/GLTestWindow.h"
#include "tests/HeadlessBattle.h"

namespace {

using ketest::HeadlessBattle;

const int kWidth = 800, kHeight = 600;
const int kWarmUpSteps = 800;     // 8 s: every bot has fired once
const int kStepsPerBattle = 400;  // then 4 s of frames
const int kStepsPerFrame = 2;

double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return 1e3 * double(now.tv_sec) + 1e-6 * double(now.tv_nsec);
}

void StartFrames(int perSide) {
    HeadlessBattle::Start(7);
    HeadlessBattle::World()->NewGame(perSide, perSide);
    HeadlessBattle::Step(kWarmUpSteps);
}

bool OpenRenderer() {
    static int ready = -1;
    if (ready < 0) {
        ready = ketest::OpenGLWindow(kWidth, kHeight) && glewInit() == GLEW_OK;
        if (ready) {
            HeadlessBattle::Start(7);
            HeadlessBattle::World()->Init();
            StartFrames(10);  // the first frame loads the models and textures: not measured
            HeadlessBattle::World()->Render();
            glFinish();
        }
    }
    return ready == 1;
}

// Main-thread and wall milliseconds per frame, by tanks a side.
struct FrameFigures {
    double mainThread, wall;
};
std::map<int, FrameFigures> &Figures() {
    static std::map<int, FrameFigures> figures;
    return figures;
}

void BM_Frame(benchmark::State &state) {
    if (!OpenRenderer()) {
        state.SkipWithError("no display for the 800x600 window");
        return;
    }
    const int perSide = int(state.range(0));
    StartFrames(perSide);
    int steps = 0;
    double mainThread = 0.0, wall = 0.0;
    for (auto _ : state) {
        const double cpuStart = ThreadMilliseconds();
        const auto wallStart = std::chrono::steady_clock::now();
        HeadlessBattle::World()->Render();
        glFinish();
        const double frameWall =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
        mainThread += ThreadMilliseconds() - cpuStart;
        wall += frameWall;
        state.SetIterationTime(frameWall / 1e3);
        state.PauseTiming();  // the battle moves on between frames, untimed
        HeadlessBattle::Step(kStepsPerFrame);
        steps += kStepsPerFrame;
        const KEWorld *world = HeadlessBattle::World();
        if (steps >= kStepsPerBattle || world->playerArmy == 0 || world->enemyArmy == 0) {
            StartFrames(perSide);
            steps = 0;
        }
        state.ResumeTiming();
    }
    const double frames = double(state.iterations());
    state.counters["main_cpu_ms"] = mainThread / frames;
    state.counters["tanks"] = double(HeadlessBattle::World()->tanks.size());
    Figures()[perSide] = FrameFigures{mainThread / frames, wall / frames};
    HeadlessBattle::World()->Clear();
}

// Four seconds of frames each: a dozen frames at 500 a side, far more below.
BENCHMARK(BM_Frame)->Arg(10)->Arg(100)->Arg(500)->UseManualTime()->MinTime(4.0)
    ->Unit(benchmark::kMillisecond);

void Summarise() {
    if (Figures().empty()) return;
    const char *threads = std::getenv("LP_NUM_THREADS");
    const char *renderer = reinterpret_cast<const char *>(glGetString(GL_RENDERER));
    std::printf("\nframe of a seeded battle, %dx%d, %s, LP_NUM_THREADS=%s\n", kWidth, kHeight,
                renderer ? renderer : "?", threads ? threads : "(unset)");
    std::printf("each frame: KEWorld::Render (clear, ground, models, effects, cursor, HUD, swap) and glFinish;\n"
                "main-thread CPU: CLOCK_THREAD_CPUTIME_ID of the drawing thread (not llvmpipe's own threads);\n"
                "wall: steady_clock from the Render call to glFinish's return\n");
    std::printf("%12s %26s %18s\n", "tanks a side", "main-thread CPU ms/frame", "wall ms/frame");
    std::string verdict;
    for (const auto &entry : Figures()) {
        std::printf("%12d %26.2f %18.2f\n", entry.first, entry.second.mainThread, entry.second.wall);
        char part[96];
        std::snprintf(part, sizeof(part), "%s%d a side %.2f ms main-thread CPU, %.2f ms wall",
                      verdict.empty() ? "" : "; ", entry.first, entry.second.mainThread,
                      entry.second.wall);
        verdict += part;
    }
    std::printf("measured: one frame drawn by the world's Render up to glFinish (the game's own tank,"
                " turret, shell and ground models, its effects, cursor and HUD) at %dx%d under %s"
                " with LP_NUM_THREADS=%s: %s\n",
                kWidth, kHeight, renderer ? renderer : "?", threads ? threads : "(unset)",
                verdict.c_str());
}

}  // namespace

int main(int argc, char **argv) {
    return BenchCollector::Main(argc, argv, "FrameBench", "mean", [](const auto &) { Summarise(); });
}
