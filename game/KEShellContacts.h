#ifndef KE_SHELL_CONTACTS_H
#define KE_SHELL_CONTACTS_H

#include "platform/physics/Physics.h"

// The contact callbacks of the two pairs that report to the game: tank and
// shell, barrier and shell. For each pair of overlapping bodies the kit calls
// begin, then process once per contact point, then end; begin decides whether
// the pair counts, process keeps the strongest point, end tells the shell.

int BulletTankContactBegin(PhysicsMaterialHandle material, PhysicsBodyHandle body0, PhysicsBodyHandle body1);
int BulletTankContactProcess(PhysicsMaterialHandle material, PhysicsContactHandle contact);  // 0: never solved
void BulletTankContactEnd(PhysicsMaterialHandle material);

int BulletBarrierContactBegin(PhysicsMaterialHandle material, PhysicsBodyHandle body0, PhysicsBodyHandle body1);
int BulletBarrierContactProcess(PhysicsMaterialHandle material, PhysicsContactHandle contact);  // 1: solved
void BulletBarrierContactEnd(PhysicsMaterialHandle material);

#endif
