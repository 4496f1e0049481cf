// What seeded battles come to, so that two builds whose battles may differ
// bit for bit can be compared in substance: SeededBattle's battle (barriers
// and all) on seeds 1 to N at S tanks a side, each for 6000 steps of 0.01 s
// (60 s of game time), then the survivors of each army and the shells in
// flight; printed as their mean and spread (sample standard deviation) over
// the seeds. Given another build's per-seed file, each figure is printed
// beside that build's and judged: a difference of means, or of spreads, within
// three standard errors is noise.
//
//   BattleStats [--seeds OUT] [--before FILE] [SEEDSxPER_SIDE ...]
//   default: 100x10 20x100
// --seeds OUT writes one line per battle: per side, seed, player army
// survivors, enemy army survivors, shells in flight. --before FILE reads such
// a file of another build. Exits 0, or 1 when a file cannot be read or
// written, 2 on a command line it does not understand, 3 when the battles
// are not the same in substance as the file's.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchData.h"
#include "bench/SeededBattle.h"
#include "game/KEBullet.h"
#include "tests/HeadlessBattle.h"

namespace {

using ketest::HeadlessBattle;

const int kSteps = 6000;
const double kNoise = 3.0;  // standard errors a difference may reach and still be noise
const char *const kFigures[] = {"player army survivors", "enemy army survivors", "shells in flight"};
const int kFigureCount = 3;
const int kMaxSeeds = 100000, kMaxPerSide = 5000;

struct Outcome {
    double figure[kFigureCount];
};
using Outcomes = std::vector<Outcome>;
using BySize = std::map<int, Outcomes>;  // every battle's outcome by tanks a side

struct Run {
    int seeds, perSide;
};

int ShellsInFlight(const KEWorld &world) {
    int shells = 0;
    for (const KEObject *object : world.objects)
        if (object->alive && dynamic_cast<const KEBullet *>(object)) ++shells;
    return shells;
}

Outcome Play(unsigned seed, int perSide) {
    SeededBattle::Start(seed, perSide);
    for (int step = 1; step <= kSteps; ++step) SeededBattle::Step(step);
    const KEWorld &world = *HeadlessBattle::World();
    const Outcome outcome = {{double(world.playerArmy), double(world.enemyArmy), double(ShellsInFlight(world))}};
    HeadlessBattle::World()->Clear();
    return outcome;
}

// Mean and spread (sample standard deviation) of one figure over the battles.
struct Spread {
    double n, mean = 0, sd = 0;
    Spread(const Outcomes &outcomes, int figure) : n(double(outcomes.size())) {
        for (const Outcome &o : outcomes) mean += o.figure[figure] / n;
        for (const Outcome &o : outcomes) sd += (o.figure[figure] - mean) * (o.figure[figure] - mean);
        sd = n > 1 ? std::sqrt(sd / (n - 1)) : 0.0;
    }
};

// Both differences within kNoise standard errors: of the means, each sample's
// own spread (Welch); of the spreads, the two samples' pooled spread, as two
// samples of one spread would have it. Two seeds at least on each side.
bool WithinNoise(const Spread &a, const Spread &b) {
    if (a.n < 2 || b.n < 2) return false;
    const double meanError = std::sqrt(a.sd * a.sd / a.n + b.sd * b.sd / b.n);
    const double pooled = std::sqrt(((a.n - 1) * a.sd * a.sd + (b.n - 1) * b.sd * b.sd) / (a.n + b.n - 2));
    const double sdError = pooled * std::sqrt(1 / (2 * (a.n - 1)) + 1 / (2 * (b.n - 1)));
    return std::fabs(a.mean - b.mean) <= kNoise * meanError && std::fabs(a.sd - b.sd) <= kNoise * sdError;
}

// The figures of one size, beside the build before's when there are any; true
// when every difference is noise.
bool Summarise(const Run &run, const Outcomes &now, const Outcomes *before) {
    std::printf("\n%d seeds (1 to %d) at %d tanks a side, %d steps (%.0f s of game time) each:\n", run.seeds,
                run.seeds, run.perSide, kSteps, kSteps * 0.01);
    if (before) std::printf("beside the build before's %zu seeds\n", before->size());
    std::printf("%-24s %8s %8s", "at the end", "mean", "spread");
    if (before) std::printf(" %12s %12s", "before mean", "spread");
    std::printf("\n");
    bool same = true;
    for (int f = 0; f < kFigureCount; ++f) {
        const Spread a(now, f);
        std::printf("%-24s %8.2f %8.2f", kFigures[f], a.mean, a.sd);
        if (before) {
            const Spread b(*before, f);
            const bool noise = WithinNoise(a, b);
            std::printf(" %12.2f %12.2f   %s", b.mean, b.sd, noise ? "within noise" : "DIFFERS");
            same = same && noise;
        }
        std::printf("\n");
    }
    return same;
}

// Another build's per-seed file; false, with a message, when it cannot be read whole.
bool ReadSeeds(const char *path, BySize &bySize) {
    FILE *file = std::fopen(path, "r");
    if (!file) {
        std::fprintf(stderr, "BattleStats: cannot read %s\n", path);
        return false;
    }
    char line[256];
    int number = 0;
    bool ok = true;
    while (ok && std::fgets(line, sizeof line, file)) {
        ++number;
        if (line[0] == '#') continue;
        double perSide = 0, seed = 0;
        Outcome o;
        char end = 0;
        ok = std::sscanf(line, "%lf %lf %lf %lf %lf %c", &perSide, &seed, &o.figure[0], &o.figure[1], &o.figure[2],
                         &end) == 5 && perSide > 0 && perSide <= kMaxPerSide;
        if (ok) bySize[int(perSide)].push_back(o);
        else std::fprintf(stderr, "BattleStats: %s line %d is not 'per_side seed player enemy shells'\n", path, number);
    }
    std::fclose(file);
    return ok;
}

bool ParseRun(const char *text, Run &run) {
    char *x = nullptr, *end = nullptr;
    const long seeds = std::strtol(text, &x, 10);
    const long perSide = *x == 'x' ? std::strtol(x + 1, &end, 10) : 0;
    if (end && *end == '\0' && seeds > 0 && seeds <= kMaxSeeds && perSide > 0 && perSide <= kMaxPerSide) {
        run = {int(seeds), int(perSide)};
        return true;
    }
    std::fprintf(stderr, "BattleStats: '%s' is not SEEDSxPER_SIDE (e.g. 100x10, at most %dx%d)\n", text, kMaxSeeds,
                 kMaxPerSide);
    return false;
}

// The command line: false, with the usage, when it is not understood.
bool ParseArguments(int argc, char **argv, std::vector<Run> &runs, const char *&seedsOut, const char *&before) {
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (hasValue && !std::strcmp(argv[i], "--seeds")) seedsOut = argv[++i];
        else if (hasValue && !std::strcmp(argv[i], "--before")) before = argv[++i];
        else if (argv[i][0] == '-' || !ParseRun(argv[i], runs.emplace_back())) {
            std::fprintf(stderr, "usage: BattleStats [--seeds OUT] [--before FILE] [SEEDSxPER_SIDE ...]\n");
            return false;
        }
    }
    if (runs.empty()) runs = {{100, 10}, {20, 100}};
    return true;
}

std::string Measured(const std::vector<Run> &runs) {
    std::string what;
    for (const Run &run : runs)
        what += (what.empty() ? "" : " and ") + std::to_string(run.seeds) + " seeds at " +
                std::to_string(run.perSide) + " tanks a side";
    return what + ", " + std::to_string(kSteps / 100) + " s of game time each, a barrier every " +
           std::to_string(SeededBattle::kBarrierEvery) + " steps: the survivors of each army and the shells in " +
           "flight at the end, mean and spread (standard deviation) over the seeds";
}

// The battles of one run, each written to seeds (when open) as it ends.
Outcomes PlayRun(const Run &run, FILE *seeds) {
    Outcomes outcomes;
    for (int seed = 1; seed <= run.seeds; ++seed) {
        const Outcome o = Play(unsigned(seed), run.perSide);
        if (seeds)
            std::fprintf(seeds, "%d %d %.0f %.0f %.0f\n", run.perSide, seed, o.figure[0], o.figure[1], o.figure[2]);
        outcomes.push_back(o);
    }
    return outcomes;
}

}  // namespace

int main(int argc, char **argv) {
    std::vector<Run> runs;
    const char *seedsOut = nullptr, *beforePath = nullptr;
    BySize before;
    if (!ParseArguments(argc, argv, runs, seedsOut, beforePath)) return 2;
    if (beforePath && !ReadSeeds(beforePath, before)) return 1;
    if (!BenchDataPresent("BattleStats")) return 1;
    FILE *seeds = seedsOut ? std::fopen(seedsOut, "w") : nullptr;
    if (seedsOut && !seeds) {
        std::fprintf(stderr, "BattleStats: cannot write %s\n", seedsOut);
        return 1;
    }
    if (seeds) std::fprintf(seeds, "# per_side seed player_survivors enemy_survivors shells_in_flight\n");
    bool same = true;
    for (const Run &run : runs) {
        const Outcomes now = PlayRun(run, seeds);
        const auto found = before.find(run.perSide);
        same = Summarise(run, now, found == before.end() ? nullptr : &found->second) && same;
        if (beforePath && found == before.end()) {
            std::printf("(no battles at %d tanks a side in %s)\n", run.perSide, beforePath);
            same = false;
        }
    }
    const bool written = !seeds || std::fclose(seeds) == 0;
    if (!written) std::fprintf(stderr, "BattleStats: cannot write %s\n", seedsOut);
    std::printf("\nBattleStats: %s", Measured(runs).c_str());
    if (beforePath)
        std::printf("; against %s: %s (a difference of means or of spreads within %.0f standard errors is noise)",
                    beforePath, same ? "the same in substance" : "NOT the same", kNoise);
    std::printf("\n");
    return !written ? 1 : beforePath && !same ? 3 : 0;
}
