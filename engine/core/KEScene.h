#ifndef KE_SCENE_H
#define KE_SCENE_H

#include "platform/physics/Physics.h"

class KECamera;

// The battle as the engine's services see it: the camera the effects face and
// the physics world the shape cache builds for. The world (game/), which
// stands above the engine, is the scene: it sets KEEngine::scene when it is made.
class KEScene {
public:
    virtual const KECamera *SceneCamera() const = 0;           // null without a battle
    virtual PhysicsWorldHandle ScenePhysics() const = 0;       // null without a battle

protected:
    ~KEScene() = default;
};

#endif
