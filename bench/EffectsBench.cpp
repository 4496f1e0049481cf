// Speed and memory of the particle effects: particles updated per second and
// quads built and drawn per second (Mesa's software renderer under the
// display, small and large sprites apart) for 10, 100, 300 and 1000 emitters
// of a battle's mix (explosions, smoke clouds, ring blasts and shell trails),
// the fit of the cost to the emitter count over those four sizes (Google
// Benchmark's BigO and RMS lines), and the C++ heap allocations per frame once
// the effects run steadily (counted by replacing operator new). Time is wall,
// CPU the benchmark thread's CPU time. The update and the build run on the
// calling thread alone: their rates (particles/s, quads/s) are per second of
// its CPU time. The draws are timed and rated in wall time, up to glFinish,
// since llvmpipe rasterises on threads of its own.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include <GL/glu.h>

#include "bench/BenchCollector.h"
#include "engine/resources/KEPreferences.h"
#include "game/KEExplosion.h"
#include "game/KEObject.h"
#include "game/KERingBlast.h"
#include "game/KESmokeCloud.h"
#include "game/KETrail.h"
#include "tests/EffectsFixture.h"
#include "tests/GLTestWindow.h"

namespace {

std::atomic<long> gAllocations{0};

}  // namespace

// Out of line, so the compiler never pairs an inlined free with operator new.
__attribute__((noinline)) void *operator new(std::size_t size) {
    ++gAllocations;
    if (void *p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void *p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void *p, std::size_t) noexcept { std::free(p); }

namespace {

const int kWindowWidth = 512;
const int kWindowHeight = 384;

// A followed object with the link a shell keeps.
struct Shell {
    KEObject object;
    KELink<KEObject> link{&object};
    ~Shell() { link.Clear(); }
};

// count emitters spread over the view, one kind after another, with shells
// for the trails; sprites of half-size spriteSize when it is above 0.
class Battle {
public:
    EffectsFixture fixture;
    std::vector<std::unique_ptr<Shell>> shells;
    long particles = 0;

    Battle(int count, float spriteSize) {
        gPreferences.logOutput = 0;   // no texture lines for every set of emitters
#ifdef KE_BUILD_DATA
        gPreferences.dataDirectory = KE_BUILD_DATA "/";
#endif
        for (int i = 0; i < count; ++i) {
            const KEVector3 at(float(i % 40) * 20.0f - 400.0f, 0.0f, float(i / 40) * 20.0f - 250.0f);
            KEEmitter *e = Make(i % 4, at);
            if (spriteSize > 0.0f)
                for (KEParticle &p : e->particles) p.size = spriteSize;
            particles += e->Count();
        }
    }

    // Keeps the set steady: ended effects start again instead of being deleted.
    void Revive() {
        for (KEEmitter *e : fixture.Effects()->emitters) {
            if (e->alive) continue;
            e->alive = 1;
            for (int i = 0; i < e->Count(); ++i) e->ResetParticle(i);
        }
    }

    // One step of a battle: the shells fly on and every effect updates.
    void Step() {
        for (auto &shell : shells) shell->object.position.z -= 1.25f;
        fixture.Effects()->Update();
        Revive();
    }

private:
    KEEmitter *Make(int kind, const KEVector3 &at) {
        switch (kind) {
        case 0: return new KEExplosion(at, 4.0f);
        case 1: return new KESmokeCloud(at, 5.0f);
        case 2: return new KERingBlast(at, 5.0f, KEColor(0.4f, 0.3f, 0.2f, 1.0f));
        default: {
            shells.emplace_back(new Shell);
            shells.back()->object.position = at;
            KETrail *trail = new KETrail(shells.back()->link, KEVector3(0, 0, 1),
                                         KEColor(0.2f, 0.7f, 1.0f, 1.0f), KEColor(0, 0, 0, 0),
                                         18.0f, 6.0f);
            // Points as a shell a few seconds into its flight has them.
            for (int p = 0; p < 6; ++p) {
                trail->points.push_back(at + KEVector3(0, 0, 100.0f * p));
                trail->pointTimes.push_back(0.0f);
            }
            return trail;
        }
        }
    }
};

// The allocations made by the frames of a benchmark loop, per frame.
void ReportAllocations(benchmark::State &state, long before) {
    const double frames = double(state.iterations());
    state.counters["allocs/frame"] = frames > 0 ? double(gAllocations - before) / frames : 0.0;
}

void BM_Update(benchmark::State &state) {
    Battle battle(int(state.range(0)), 0.0f);
    battle.Step();   // warm-up: the first update only starts the trails' throttles
    const long before = gAllocations;
    for (auto _ : state) battle.Step();
    ReportAllocations(state, before);
    state.counters["particles/s"] = benchmark::Counter(double(battle.particles) * double(state.iterations()),
                                                       benchmark::Counter::kIsRate);
    state.SetComplexityN(state.range(0));
}

void BM_BuildBatches(benchmark::State &state) {
    Battle battle(int(state.range(0)), 0.0f);
    battle.Step();
    battle.fixture.Effects()->BuildBatches();
    const long before = gAllocations;
    for (auto _ : state) battle.fixture.Effects()->BuildBatches();
    ReportAllocations(state, before);
    state.counters["quads/s"] = benchmark::Counter(double(battle.particles) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
    state.SetComplexityN(state.range(0));
}

// A whole frame under Mesa: build, draw and wait for the drawing to finish.
void Draw(benchmark::State &state, float spriteSize) {
    if (!ketest::OpenGLWindow(kWindowWidth, kWindowHeight)) {
        state.SkipWithError("no display");
        return;
    }
    Battle battle(int(state.range(0)), spriteSize);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, double(kWindowWidth) / kWindowHeight, 1.0, 2000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    battle.fixture.camera.Apply();
    glEnable(GL_DEPTH_TEST);
    battle.Step();
    battle.fixture.Effects()->Render();
    glFinish();
    const long before = gAllocations;
    long quads = 0;
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        KEEffectsManager *effects = battle.fixture.Effects();
        effects->Render();
        glFinish();
        for (int b = 0; b < effects->batchCount; ++b) quads += effects->batches[b].quadCount;
    }
    ReportAllocations(state, before);
    state.counters["quads/s"] = benchmark::Counter(double(quads), benchmark::Counter::kIsRate);
    state.SetComplexityN(state.range(0));
}

// Small sprites cover about a pixel; large ones about a fifth of the window.
void BM_DrawSmallSprites(benchmark::State &state) { Draw(state, 0.5f); }
void BM_DrawLargeSprites(benchmark::State &state) { Draw(state, 40.0f); }

}  // namespace

// Four emitter counts: a fit to fewer says nothing about the shape of the cost.
void EmitterCounts(benchmark::internal::Benchmark *b) {
    for (int count : {10, 100, 300, 1000}) b->Arg(count);
    b->Complexity(benchmark::oN);
}

BENCHMARK(BM_Update)->Apply(EmitterCounts);
BENCHMARK(BM_BuildBatches)->Apply(EmitterCounts);
BENCHMARK(BM_DrawSmallSprites)->Apply(EmitterCounts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawLargeSprites)->Apply(EmitterCounts)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv) {
    return BenchCollector::Main(argc, argv, "EffectsBench", "mean", [](const auto &) {});
}
