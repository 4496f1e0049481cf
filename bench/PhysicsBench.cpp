// The physics step of a battle, the kit on its own: n tanks a side, each with
// one shell in flight, with the game's own tank and shell hulls (built by the
// game's collision-shape cache from its models) and the game's kind of
// callbacks (shells pushed toward 125 units per second and marked with their
// army as the tanks are, so a shell never meets its own army; contacts with an
// enemy tank refused and turned into hits; spent shells replaced between
// steps). BM_BattleStep: the tanks stand in the game's base bands of its 1000
// by 1000 arena, so the bases grow denser with n; BM_SpreadStep: the arena
// grows with n, so the density stays that of 500 a side. Each figure is the
// wall time (real time, not CPU time) of one benchmark step: one
// PhysicsWorldUpdate of 0.01 s (one sub-step, on the calling thread), then the
// spent shells destroyed and fired anew; the median of five runs. After the
// runs a summary prints, per benchmark, the figure at each size and how it
// grows over every size from 100 a side on (at least four), fitted as a power
// of n and held against n log n over the same sizes.
// Pin it to one core (taskset -c N) for figures that compare.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchCollector.h"
#include "engine/maths/KEMath.h"
#include "engine/resources/KECollisionCache.h"
#include "engine/resources/KEPreferences.h"
#include "engine/resources/KEResourceManager.h"
#include "game/KEGround.h"
#include "game/KEPhysicsWorld.h"
#include "game/KETank.h"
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
    float aimX = 0, aimZ = 0;
    float edge = 500;      // the arena's edge
    int alive = 1;
};

const float kAimRadius = 10.0f;  // a shell ends this near its aim point, as the game's do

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
    if (std::hypot(m[12] - s->aimX, m[14] - s->aimZ) < kAimRadius) s->alive = 0;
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

// The game's hull of one of its models, from its collision-shape cache (made
// between battles, so the shape belongs to no world); the caller's reference.
PhysicsCollisionHandle GameHull(const char *model) {
    const std::string name = gPreferences.dataDirectory + "models/" + model;
    KECollisionCache *cache = KEResourceManager::Instance()->collisionCache;
    PhysicsCollisionHandle shape = nullptr;
    cache->Get(&shape, name, 0, 1.0f);
    cache->Remove(name, 0, 1.0f);
    return shape;
}

// A point of the game's spawn band of team, spread by `spread` about the centre.
void SpawnPoint(int team, float spread, float &x, float &z) {
    const KEVector3 p = KEGround::RandomSpawnPoint(team);
    x = p.x * spread;
    z = p.z * spread;
}

class Battle {
public:
    // perSide tanks in each army; spread: how much wider than the game's the arena is.
    Battle(int perSide, float spread) : spread(spread) {
        SeedRandom(12345);
        world = PhysicsWorldCreate();
        PhysicsWorldSetMinimumFrameRate(world, 40.0f);
        tankGroup = PhysicsMaterialCreateGroupId(world);
        shellGroup = PhysicsMaterialCreateGroupId(world);
        PhysicsMaterialSetDefaultCollidable(world, tankGroup, tankGroup, 0);
        PhysicsMaterialSetDefaultCollidable(world, shellGroup, shellGroup, 0);
        PhysicsMaterialSetCollisionCallback(world, tankGroup, shellGroup, nullptr, Begin, Process, End);
        PhysicsCollisionHandle tankShape = GameHull("tank");
        shellShape = GameHull("bullet");
        tanks.resize(static_cast<size_t>(2 * perSide));
        for (size_t i = 0; i < tanks.size(); ++i) {
            Tank &t = tanks[i];
            t.team = i % 2 ? KE_TEAM_ENEMY : KE_TEAM_PLAYER;
            SpawnPoint(t.team, spread, t.x, t.z);
            t.body = PhysicsCreateBody(world, tankShape);
            const KEQuaternion yaw = KEQuaternion::FromAxisAngle(RandomFraction() * 3.14159265f, KEVector3(0, 1, 0));
            KEMatrix m = yaw.ToMatrix();
            m.SetTranslation(KEVector3(t.x, 0, t.z));
            PhysicsBodySetMatrix(t.body, m.m);
            PhysicsBodySetMassMatrix(t.body, 100, 100, 100, 100);
            PhysicsBodySetAutoFreeze(t.body, 0);
            PhysicsBodySetUserData(t.body, &t);
            PhysicsBodySetForceAndTorqueCallback(t.body, TankForce);
            PhysicsBodySetTransformCallback(t.body, TankTransform);
            PhysicsBodySetMaterialGroupId(t.body, tankGroup);
            KEPhysicsWorld::MarkArmy(t.body, t.team);
            Fire(t, RandomFraction());  // shells already spread along their paths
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
    float spread;

    // A shell from the tank toward a point of the enemy base, `along` of the
    // way there already.
    void Fire(Tank &t, float along) {
        Shell *s = new Shell();
        s->shooter = &t;
        s->edge = 500 * spread;
        SpawnPoint(t.team == KE_TEAM_PLAYER ? KE_TEAM_ENEMY : KE_TEAM_PLAYER, spread, s->aimX, s->aimZ);
        const float dx = s->aimX - t.x, dz = s->aimZ - t.z, d = std::sqrt(dx * dx + dz * dz);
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
        KEPhysicsWorld::MarkArmy(s->body, t.team);
        const float noDamping[3] = {0, 0, 0};
        PhysicsBodySetDampingVector(s->body, noDamping);
        const float v[3] = {s->vx, 0, s->vz};
        if (along > 0) PhysicsBodySetVelocity(s->body, v);
        t.shell = s;
    }
};

void RunSteps(benchmark::State &state, float spread) {
    gPreferences.dataDirectory = std::string(KE_BUILD_DATA) + "/";
    gPreferences.logOutput = 0;
    const int perSide = static_cast<int>(state.range(0));
    Battle battle(perSide, spread);
    for (int i = 0; i < 20; ++i) battle.Step();  // bodies joined, pairs found
    for (auto _ : state) battle.Step();
    state.SetComplexityN(perSide);
}

void BM_BattleStep(benchmark::State &state) { RunSteps(state, 1.0f); }

void BM_SpreadStep(benchmark::State &state) { RunSteps(state, std::sqrt(static_cast<float>(state.range(0)) / 500.0f)); }

// Five short runs each: the summary takes their median, which a busy machine
// disturbs far less than one long run.
BENCHMARK(BM_BattleStep)->Arg(10)->Arg(20)->Arg(100)->Arg(200)->Arg(500)->Arg(1000)->Arg(2000)
    ->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oNLogN)->MinTime(0.1)->Repetitions(5)
    ->DisplayAggregatesOnly(true);
BENCHMARK(BM_SpreadStep)->Arg(10)->Arg(20)->Arg(100)->Arg(200)->Arg(500)->Arg(1000)->Arg(2000)
    ->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oNLogN)->MinTime(0.1)->Repetitions(5)
    ->DisplayAggregatesOnly(true);

// The growth verdict takes every size from here on: below it the step's fixed
// costs hide how it grows.
const long kGrowthFrom = 100;
const size_t kGrowthSizes = 4;  // the fewest sizes a verdict is drawn from

// The least-squares slope of log y against log x: the power of x that y grows as.
double LogLogSlope(const std::vector<double> &x, const std::vector<double> &y) {
    double mx = 0, my = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        mx += std::log(x[i]) / double(x.size());
        my += std::log(y[i]) / double(y.size());
    }
    double sxy = 0, sxx = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        sxy += (std::log(x[i]) - mx) * (std::log(y[i]) - my);
        sxx += (std::log(x[i]) - mx) * (std::log(x[i]) - mx);
    }
    return sxy / sxx;
}

double NLogN(double n) { return n * std::log(n); }

void Summarise(const std::string &what, const std::map<long, double> &us) {
    std::printf("\n%s: wall time of one step (one 0.01 s physics sub-step, then spent shells replaced), "
                "n tanks and n shells a side, median of 5 runs\n", what.c_str());
    const std::string against = "t(n)/t(" + std::to_string(kGrowthFrom) + ")";
    std::printf("%8s %12s %14s %14s\n", "n", "wall us", against.c_str(), "n log n ratio");
    std::vector<double> sizes, times, bounds;
    for (const auto &[n, t] : us) {
        if (n < kGrowthFrom) {
            std::printf("%8ld %12.1f\n", n, t);
            continue;
        }
        sizes.push_back(double(n));
        times.push_back(t);
        std::printf("%8ld %12.1f %14.2f %14.2f\n", n, t, t / times.front(), NLogN(double(n)) / NLogN(sizes.front()));
    }
    if (sizes.size() >= kGrowthSizes) {
        for (double n : sizes) bounds.push_back(NLogN(n));
        // The verdict compares the powers as printed.
        const double power = std::round(100 * LogLogSlope(sizes, times)) / 100;
        const double bound = std::round(100 * LogLogSlope(sizes, bounds)) / 100;
        std::printf("%s growth over the %zu sizes from %.0f to %.0f a side: wall time as n^%.2f, "
                    "n log n as n^%.2f: %s\n", what.c_str(), sizes.size(), sizes.front(), sizes.back(), power, bound,
                    power <= bound ? "within n log n" : "above n log n");
    } else {
        std::printf("%s growth: %zu sizes from %ld a side measured, a verdict needs %zu: none\n", what.c_str(),
                    sizes.size(), kGrowthFrom, kGrowthSizes);
    }
    if (us.count(500)) {
        const double ms = us.at(500) / 1000.0;
        const int cores = BenchCollector::AllowedCores();
        std::printf("%s, 500 tanks a side + 500 shells a side (the game's tank and shell hulls): "
                    "%.3f ms wall per step, one thread on %d core%s (limit 2 ms): %s\n",
                    what.c_str(), ms, cores, cores == 1 ? "" : "s", ms < 2.0 ? "met" : "MISSED");
    }
}

}  // namespace

int main(int argc, char **argv) {
    return BenchCollector::Main(argc, argv, "PhysicsBench", "median", [](const auto &times) {
        for (const auto &entry : times) Summarise(entry.first, entry.second);
    });
}
