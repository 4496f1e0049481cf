// Loading speed of the game's models and textures, cold (read, decode and
// upload every time) and cached (a lookup of something already loaded).
// Needs a display for OpenGL. Time is wall, CPU the benchmark thread's CPU
// time; the models or textures per second (items_per_second) are per second
// of that CPU time, so a cold load's waits on the disk and the driver's own
// threads show in Time only.
#include <GL/glew.h>
#include <SDL/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/BenchCollector.h"
#include "engine/rendering/KEModel.h"
#include "engine/rendering/KETexture.h"
#include "engine/resources/KEModelCache.h"
#include "engine/resources/KEPreferences.h"
#include "engine/resources/KETextureCache.h"

namespace {

const std::string kData = std::string(KE_BUILD_DATA) + "/";
// The benchmarks pick entries by index through state.range(0), so the order here decides which
// argument stands for which file: argument 2 of ModelsCold is models/bullet.
const char *const kModels[] = {"models/tank", "models/turret", "models/bullet", "models/barrier", "models/ground"};
const char *const kTextures[] = {"textures/strip.png", "textures/explosion.png", "models/ground.jpg",
                                 "models/tank.jpg"};

// The order matters: glewInit needs a current OpenGL context, which SDL_SetVideoMode creates. An
// unset DISPLAY returns false before SDL is touched.
bool OpenWindow() {
    if (!std::getenv("DISPLAY") || SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    if (!SDL_SetVideoMode(64, 64, 0, SDL_OPENGL)) return false;
    return glewInit() == GLEW_OK;
}

// Calls LoadObj on a new KEModel in each pass rather than going through LoadModel as ModelsCached
// does. The model's construction and destruction fall inside the timed loop too.
void ModelsCold(benchmark::State &state) {
    const std::string name = kData + kModels[state.range(0)];
    for (auto _ : state) {
        KEModel model;
        model.LoadObj(name, 1.0f);
        model.Draw();  // builds the display list when a context is current
        benchmark::DoNotOptimize(model.faces.data());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(kModels[state.range(0)]);
}

void ModelsCached(benchmark::State &state) {
    KEModel *model = nullptr;
    const std::string name = kData + "models/tank";
    // This untimed first call takes the cost of the initial load, so the loop times only repeat
    // requests for the same name and scale.
    LoadModel(&model, name, 1.0f);
    for (auto _ : state) {
        LoadModel(&model, name, 1.0f);
        benchmark::DoNotOptimize(model);
    }
    state.SetItemsProcessed(state.iterations());
}

void TexturesCold(benchmark::State &state) {
    const std::string name = kData + kTextures[state.range(0)];
    for (auto _ : state) {
        KETexture texture;
        texture.Load(name, 0);
        // Deletes the texture within the pass, so textures don't pile up over the iterations; the
        // deletion is part of the measured time.
        GLuint glName = texture.textureName;
        glDeleteTextures(1, &glName);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(kTextures[state.range(0)]);
}

void TexturesCached(benchmark::State &state) {
    KETexture *texture = nullptr;
    const std::string name = kData + "textures/explosion.png";
    LoadTexture(&texture, name, 1);
    for (auto _ : state) {
        LoadTexture(&texture, name, 1);
        benchmark::DoNotOptimize(texture);
    }
    state.SetItemsProcessed(state.iterations());
}

// DenseRange includes both ends, so 0 to 4 covers the five entries of kModels. A model added there
// is measured only once the upper bound is raised, and a bound past the last entry would read
// outside the array.
BENCHMARK(ModelsCold)->DenseRange(0, 4);
BENCHMARK(ModelsCached);
BENCHMARK(TexturesCold)->DenseRange(0, 3);
BENCHMARK(TexturesCached);

}  // namespace

int main(int argc, char **argv) {
    gPreferences.logOutput = 0;  // one line per load would drown the figures
    // The window is opened before the benchmarks run, so its context is there for their uploads;
    // failure only prints a warning and the run goes on.
    if (!OpenWindow()) std::fprintf(stderr, "LoadBench: no OpenGL window; textures will not upload\n");
    return BenchCollector::Main(argc, argv, "LoadBench", "mean", [](const auto &) {});
}
