// Stand-in for the shell contact callbacks until the battle is built: every
// pair counts and every point is kept; nothing is hit.

#include "game/KEShellContacts.h"

int BulletTankContactBegin(PhysicsMaterialHandle, PhysicsBodyHandle, PhysicsBodyHandle) { return 1; }
int BulletTankContactProcess(PhysicsMaterialHandle, PhysicsContactHandle) { return 1; }
void BulletTankContactEnd(PhysicsMaterialHandle) {}

int BulletBarrierContactBegin(PhysicsMaterialHandle, PhysicsBodyHandle, PhysicsBodyHandle) { return 1; }
int BulletBarrierContactProcess(PhysicsMaterialHandle, PhysicsContactHandle) { return 1; }
void BulletBarrierContactEnd(PhysicsMaterialHandle) {}
