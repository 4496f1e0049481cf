/*
 * Routes tank and barrier contacts alike into the virtual OnHit, so one override changes both; the
 * base version merely clears alive and leaves deletion to others.
 */
#include "game/KEWeapon.h"

KEWeapon::KEWeapon() : shooterBody(nullptr) { model = nullptr; }

KEWeapon::~KEWeapon() = default;

void KEWeapon::Render() {
    if (model) KEObject::Render();
}

void KEWeapon::OnHit(PhysicsBodyHandle, KEVector3, KEVector3) { alive = 0; }

void KEWeapon::HitTank(PhysicsBodyHandle other, const KEVector3 &point, const KEVector3 &normal) {
    OnHit(other, point, normal);
}

void KEWeapon::HitBarrier(PhysicsBodyHandle other, const KEVector3 &point, const KEVector3 &normal) {
    OnHit(other, point, normal);
}
