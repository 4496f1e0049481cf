// The physics step of a battle: n tank bodies with one shell each in flight,
// in the arena's two bases (BM_BattleStep: the game's 1000 by 1000 arena, so
// the bases grow denser with n; BM_SpreadStep: the arena grows with n, so the
// density stays that of 1000 tanks), with the game's kind of callbacks (shells pushed
// toward 125 units per second, tank-and-shell contacts refused and turned
// into hits, spent shells replaced between steps). Reports the time of one
// game step (one 0.01 s sub-step, on the calling thread: one core) and, after
// the runs, how the time grows when the bodies double against n log n.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/physics/Physics.h"

namespace {

struct Shell;

struct Tank {
    PhysicsBodyHandle body = nullptr;
    int team = 0;
    float x = 0, z = 0;
    Shell *shell = nullptr;
};

struct Shell {
    PhysicsBodyHandle body = nullptr;
    Tank *shooter = nullptr;
    float vx = 0, vz = 0;  // wanted velocity
    float edge = 500;      // the arena's edge
    int alive = 1;
};

// The pair in hand, as the game keeps it between begin, process and end.
struct Contact {
    Shell *shell = nullptr;
    Tank *tank = nullptr;
    float maxSpeed = 0;
} contact;

int tankGroup = 0, shellGroup = 0;

void ShellForce(PhysicsBodyHandle body) {
    Shell *s = static_cast<Shell *>(PhysicsBodyGetUserData(body));
    float v[3], m[16], lo[3], hi[3];
    PhysicsBodyGetVelocity(body, v);
    const float f[3] = {s->vx - v[0], -v[1], s->vz - v[2]};
    PhysicsBodyAddForce(body, f);
    PhysicsBodyGetMatrix(body, m);
    PhysicsBodyGetAABB(body, lo, hi);
    if (std::fabs(m[12]) > s->edge || std::fabs(m[14]) > s->edge) s->alive = 0;
}

void TankForce(PhysicsBodyHandle body) { (void)PhysicsBodyGetUserData(body); }

void TankTransform(PhysicsBodyHandle body, const float *m) {
    Tank *t = static_cast<Tank *>(PhysicsBodyGetUserData(body));
    t->x = m[12];
    t->z = m[14];
}

int Begin(PhysicsMaterialHandle, PhysicsBodyHandle b0, PhysicsBodyHandle b1) {
    contact.maxSpeed = 0;
    const bool tankFirst = PhysicsBodyGetMaterialGroupId(b0) == tankGroup;
    contact.tank = static_cast<Tank *>(PhysicsBodyGetUserData(tankFirst ? b0 : b1));
    contact.shell = static_cast<Shell *>(PhysicsBodyGetUserData(tankFirst ? b1 : b0));
    return contact.tank->team != contact.shell->shooter->team;
}

int Process(PhysicsMaterialHandle material, PhysicsContactHandle c) {
    const float s = PhysicsMaterialGetContactNormalSpeed(material, c);
    if (s > contact.maxSpeed) {
        float p[3], n[3];
        PhysicsMaterialGetContactPositionAndNormal(material, p, n);
        contact.maxSpeed = s;
    }
    return 0;
}

void End(PhysicsMaterialHandle) {
    if (contact.maxSpeed > 1e-5f) contact.shell->alive = 0;
}

// A tank-like hull (a hull and a turret on it) and a shell.
std::vector<float> Corners(float cx, float cy, float cz, float hx, float hy, float hz) {
    std::vector<float> p;
    for (int i = 0; i < 8; ++i) {
        p.push_back(cx + (i & 1 ? hx : -hx));
        p.push_back(cy + (i & 2 ? hy : -hy));
        p.push_back(cz + (i & 4 ? hz : -hz));
    }
    return p;
}

class Battle {
public:
    // half: half the arena's width; the bases lie at 0.7 to 0.9 of it.
    Battle(int n, float half) : random(12345), half(half) {
        world = PhysicsWorldCreate();
        PhysicsWorldSetMinimumFrameRate(world, 40.0f);
        tankGroup = PhysicsMaterialCreateGroupId(world);
        shellGroup = PhysicsMaterialCreateGroupId(world);
        PhysicsMaterialSetDefaultCollidable(world, tankGroup, tankGroup, 0);
        PhysicsMaterialSetDefaultCollidable(world, shellGroup, shellGroup, 0);
        PhysicsMaterialSetCollisionCallback(world, tankGroup, shellGroup, nullptr, Begin, Process, End);
        std::vector<float> hull = Corners(0, 0, 0, 4, 1.5f, 6);
        const std::vector<float> turret = Corners(0, 2, 0, 2, 1, 2);
        hull.insert(hull.end(), turret.begin(), turret.end());
        PhysicsCollisionHandle tankShape =
            PhysicsCreateConvexHull(world, static_cast<int>(hull.size() / 3), hull.data(), 12, nullptr);
        const std::vector<float> bullet = Corners(0, 0, 0, 0.25f, 0.25f, 1);
        shellShape = PhysicsCreateConvexHull(world, 8, bullet.data(), 12, nullptr);
        tanks.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            Tank &t = tanks[static_cast<size_t>(i)];
            t.team = i % 2;
            t.x = Between(-half, half);
            t.z = (t.team ? -1.0f : 1.0f) * Between(0.7f * half, 0.9f * half);
            t.body = PhysicsCreateBody(world, tankShape);
            float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, t.x, 0, t.z, 1};
            PhysicsBodySetMatrix(t.body, m);
            PhysicsBodySetMassMatrix(t.body, 100, 100, 100, 100);
            PhysicsBodySetAutoFreeze(t.body, 0);
            PhysicsBodySetUserData(t.body, &t);
            PhysicsBodySetForceAndTorqueCallback(t.body, TankForce);
            PhysicsBodySetTransformCallback(t.body, TankTransform);
            PhysicsBodySetMaterialGroupId(t.body, tankGroup);
            Fire(t, Between(0, 1));  // shells already spread along their paths
        }
        PhysicsReleaseCollision(world, tankShape);
    }

    ~Battle() {
        for (Tank &t : tanks) delete t.shell;
        PhysicsWorldDestroy(world);
        PhysicsReleaseCollision(nullptr, shellShape);
    }

    // One game step: the physics, then spent shells replaced, as the world
    // update deletes dead objects and bots fire again.
    void Step() {
        PhysicsWorldUpdate(world, 0.01f);
        for (Tank &t : tanks)
            if (!t.shell->alive) {
                PhysicsDestroyBody(world, t.shell->body);
                delete t.shell;
                Fire(t, 0);
            }
    }

private:
    PhysicsWorldHandle world = nullptr;
    PhysicsCollisionHandle shellShape = nullptr;
    std::vector<Tank> tanks;
    std::mt19937 random;
    float half;

    float Between(float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); }

    // A shell from the tank toward a point of the enemy base, `along` of the
    // way there already.
    void Fire(Tank &t, float along) {
        Shell *s = new Shell();
        s->shooter = &t;
        s->edge = half;
        const float tx = Between(-half, half), tz = (t.team ? 1.0f : -1.0f) * Between(0.7f * half, 0.9f * half);
        const float dx = tx - t.x, dz = tz - t.z, d = std::sqrt(dx * dx + dz * dz);
        s->vx = 125 * dx / d;
        s->vz = 125 * dz / d;
        s->body = PhysicsCreateBody(world, shellShape);
        const float c = s->vz / -125.0f, sn = -s->vx / 125.0f;  // heading -z turned toward the target
        float m[16] = {c, 0, -sn, 0, 0, 1, 0, 0, sn, 0, c, 0, t.x + along * dx, 0, t.z + along * dz, 1};
        PhysicsBodySetMatrix(s->body, m);
        PhysicsBodySetMassMatrix(s->body, 1, 1, 1, 1);
        PhysicsBodySetUserData(s->body, s);
        PhysicsBodySetForceAndTorqueCallback(s->body, ShellForce);
        PhysicsBodySetMaterialGroupId(s->body, shellGroup);
        const float v[3] = {s->vx, 0, s->vz};
        if (along > 0) PhysicsBodySetVelocity(s->body, v);
        t.shell = s;
    }
};

void RunSteps(benchmark::State &state, float half) {
    const int n = static_cast<int>(state.range(0));
    Battle battle(n, half);
    for (int i = 0; i < 20; ++i) battle.Step();  // bodies joined, pairs found
    for (auto _ : state) battle.Step();
    state.SetComplexityN(n);
}

void BM_BattleStep(benchmark::State &state) { RunSteps(state, 500); }

void BM_SpreadStep(benchmark::State &state) {
    RunSteps(state, 500 * std::sqrt(static_cast<float>(state.range(0)) / 1000.0f));
}

// Five short runs each: the summary takes their median, which a busy machine
// disturbs far less than one long run.
BENCHMARK(BM_BattleStep)->Arg(10)->Arg(20)->Arg(100)->Arg(200)->Arg(1000)->Arg(2000)
    ->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oNLogN)->MinTime(0.1)->Repetitions(5)
    ->DisplayAggregatesOnly(true);
BENCHMARK(BM_SpreadStep)->Arg(10)->Arg(20)->Arg(100)->Arg(200)->Arg(1000)->Arg(2000)
    ->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oNLogN)->MinTime(0.1)->Repetitions(5)
    ->DisplayAggregatesOnly(true);

// Keeps the median time per step, by benchmark and tank count, for the summary.
class Collector : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::map<long, double>> microseconds;
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &r : runs) {
            if (r.run_type != Run::RT_Aggregate || r.aggregate_name != "median" || r.error_occurred) continue;
            const std::string name = r.benchmark_name();
            const size_t slash = name.find('/');
            if (slash == std::string::npos) continue;
            microseconds[name.substr(0, slash)][std::stol(name.substr(slash + 1))] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

void Summarise(const std::string &what, const std::map<long, double> &us) {
    std::printf("\n%s: step time as the bodies double (n tanks + n shells)\n", what.c_str());
    std::printf("%8s %12s %12s %8s %16s\n", "n", "t(n) us", "t(2n) us", "ratio", "n log n ratio");
    // The verdict compares the figures as printed.
    for (long n : {10L, 100L, 1000L}) {
        if (!us.count(n) || !us.count(2 * n)) continue;
        const double ratio = std::round(100 * us.at(2 * n) / us.at(n)) / 100;
        const double bound = std::round(200 * std::log(2.0 * n) / std::log(double(n))) / 100;
        std::printf("%8ld %12.1f %12.1f %8.2f %16.2f  %s\n", n, us.at(n), us.at(2 * n), ratio, bound,
                    ratio <= bound ? "within n log n" : "above n log n");
    }
    if (us.count(1000)) {
        const double ms = us.at(1000) / 1000.0;
        std::printf("1000 tanks + 1000 shells: %.3f ms per step on one core (limit 2 ms): %s\n", ms,
                    ms < 2.0 ? "met" : "MISSED");
    }
}

}  // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    for (const auto &entry : collector.microseconds) Summarise(entry.first, entry.second);
    benchmark::Shutdown();
    return 0;
}
