// Writes the state of seeded battles to standard output, so two builds of the
// game can be compared byte for byte: every 200 steps, each tank (team,
// health, pose, turret, aim and box), each shell and barrier (pose and box),
// the number of live effects, and one draw of the game's random stream that
// shows it was drawn in the same order. Floats are printed as exact hex bits.
// The battles are SeededBattle's on seed 7, barriers and all.
//
//   BattleDump [PER_SIDE ...]     default: 10 100 500, 2000 steps each

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/BenchData.h"
#include "bench/SeededBattle.h"
#include "engine/effects/KEEffectsManager.h"
#include "engine/maths/KEMath.h"
#include "engine/resources/KEResourceManager.h"
#include "game/KEBarrier.h"
#include "game/KEBullet.h"
#include "game/KETank.h"
#include "tests/HeadlessBattle.h"

namespace {

using ketest::HeadlessBattle;

const int kSteps = 2000;
const int kDumpEvery = 200;

unsigned Bits(float f) {
    unsigned u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

void PrintVector(const char *name, const KEVector3 &v) {
    std::printf(" %s %08x %08x %08x", name, Bits(v.x), Bits(v.y), Bits(v.z));
}

void PrintQuaternion(const char *name, const KEQuaternion &q) {
    std::printf(" %s %08x %08x %08x %08x", name, Bits(q.x), Bits(q.y), Bits(q.z), Bits(q.w));
}

void PrintBody(const KEObject &object) {
    PrintVector("p", object.position);
    PrintQuaternion("q", object.orientation);
    PrintVector("min", object.boundsMin);
    PrintVector("max", object.boundsMax);
}

void DumpTanks(const KEWorld &world) {
    for (const KETank *tank : world.tanks) {
        std::printf("tank %u team %d health %d alive %d", tank->networkId, tank->team, tank->health,
                    tank->alive);
        PrintBody(*tank);
        PrintQuaternion("turret", tank->turretRotation);
        PrintVector("aim", tank->aimPoint);
        std::printf("\n");
    }
}

void DumpObjects(const KEWorld &world) {
    for (const KEObject *object : world.objects) {
        const char *kind = dynamic_cast<const KEBullet *>(object)    ? "shell"
                           : dynamic_cast<const KEBarrier *>(object) ? "barrier"
                                                                     : "object";
        std::printf("%s %u alive %d", kind, object->networkId, object->alive);
        PrintBody(*object);
        if (const KEBarrier *barrier = dynamic_cast<const KEBarrier *>(object))
            std::printf(" alpha %08x", Bits(barrier->color.a));
        std::printf("\n");
    }
}

void Dump(int perSide, int step) {
    const KEWorld &world = *HeadlessBattle::World();
    const size_t effects = KEResourceManager::Instance()->effectsManager->emitters.size();
    std::printf("battle %d step %d armies %d %d tanks %zu objects %zu effects %zu\n", perSide, step,
                world.playerArmy, world.enemyArmy, world.tanks.size(), world.objects.size(), effects);
    DumpTanks(world);
    DumpObjects(world);
    std::printf("random %ld\n", RandomNumber());
}

void RunBattle(int perSide) {
    SeededBattle::Start(7, perSide);
    for (int step = 1; step <= kSteps; ++step) {
        SeededBattle::Step(step);
        if (step % kDumpEvery == 0) Dump(perSide, step);
    }
    HeadlessBattle::World()->Clear();
}

}  // namespace

int main(int argc, char **argv) {
    std::vector<int> sides;
    for (int i = 1; i < argc; ++i) sides.push_back(std::atoi(argv[i]));
    if (sides.empty()) sides = {10, 100, 500};
    if (!BenchDataPresent("BattleDump")) return 1;
    for (int perSide : sides) RunBattle(perSide);
    return 0;
}
