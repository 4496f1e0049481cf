#ifndef KE_PHYSICS_WORLD_H
#define KE_PHYSICS_WORLD_H

#include "platform/physics/Physics.h"

// The battle's hold on the physics kit: its world, the four material groups
// and which of them collide (tank-shell and barrier-shell, with the shell
// contact callbacks). One per battle, made by KEWorld::NewGame and deleted by
// KEWorld::Clear after every object (and so every body) is gone.
class KEPhysicsWorld {
public:
    PhysicsWorldHandle world;             // the kit's world; bodies and shapes are made in it
    PhysicsMaterialGroupId tankGroup;     // every tank body
    PhysicsMaterialGroupId shellGroup;    // every shell body
    PhysicsMaterialGroupId barrierGroup;  // every barrier body
    PhysicsMaterialGroupId isolatedGroup; // collides with nothing; no body uses it

    KEPhysicsWorld();
    ~KEPhysicsWorld();  // destroys the kit's world

    // One game step: one sub-step of 0.01 s of scaled time, with every
    // callback inside it.
    void Step();

    // Marks a tank's or a shell's body with its army (the kit's pair tag), so
    // the broadphase never pairs a shell with a tank of its own army: no box
    // test or callback, where the tank-and-shell begin would only refuse it.
    // A team that is no army leaves the body unmarked.
    static void MarkArmy(PhysicsBodyHandle body, int team);

    KEPhysicsWorld(const KEPhysicsWorld &) = delete;
    KEPhysicsWorld &operator=(const KEPhysicsWorld &) = delete;
};

#endif
