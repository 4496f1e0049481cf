#ifndef KE_OBJECT_H
#define KE_OBJECT_H

#include <string>

#include "engine/maths/KEQuaternion.h"
#include "engine/maths/KEVector3.h"
#include "game/KENetworkObject.h"
#include "platform/physics/Physics.h"

class KEModel;

// Base of every game object with a body: the pose the game reads, the model it
// is drawn with, the alive flag through which it ends, and its rigid body. The
// world's lists own objects and delete them through the virtual destructor.
class KEObject : public KENetworkObject {
public:
    int alive;                   // 1 from construction; Kill sets 0, the world then deletes it
    KEVector3 position;          // world units
    KEQuaternion orientation;    // local to world
    KEModel *model;              // owned by the model cache; set by the subclass
    KEVector3 boundsMin;         // world bounding box of the body, as last read
    KEVector3 boundsMax;
    KEVector3 pendingForce;      // handed to the body by ApplyForceAndTorque, then cleared
    KEVector3 pendingTorque;
    PhysicsBodyHandle body;      // owned; destroyed with the object; user data is this

    KEObject();
    // A box-bodied object of model modelName (scale 1), mass 50, default group.
    explicit KEObject(const std::string &modelName);
    // A box-bodied object of dataDirectory + "objects/" + name at the pose, mass 0.25.
    KEObject(const std::string &name, const KEVector3 &position, const KEQuaternion &rotation);
    ~KEObject() override;  // destroys the body in the world's physics world

    virtual void Render();  // the model at the pose
    virtual void Kill();    // alive = 0; the world update deletes it after the step

    // Places object and body; bounds follow the body. Needs the body.
    void SetTransform(const KEVector3 &position, const KEQuaternion &rotation);
    // position, orientation and bounds from the body's matrix and box.
    void ReadPoseFromBody();
    // Makes this object the body's user data.
    void ClaimBody();
    // The object whose body it is (the body's user data), or null.
    static KEObject *FromBody(PhysicsBodyHandle body);

    // Force-and-torque callback of the box-bodied objects: hands over the
    // pending force and torque, then reads the pose back.
    static void ApplyForceAndTorque(PhysicsBodyHandle body);

    // Draws model translated to where and turned by rotation (GL): held in the
    // world's model draws while a frame has them open, else drawn at once.
    static void DrawModel(KEModel *model, const KEVector3 &where, const KEQuaternion &rotation);

protected:
    // body = a new body in the world's physics world with a box of the
    // model's size centred on its origin; the body holds the box's only reference.
    void CreateModelBoxBody();

private:
    void MakeBoxBody(float mass);  // the box body, mass, owner and ApplyForceAndTorque

    // The rotation (matrix elements 0 to 10) that gave `orientation` at the
    // last read, and that orientation: a body that has not turned since (a
    // shell in flight) is not made into a quaternion again. Making it again at
    // every read makes the battle step 6 per cent longer at 500 tanks a side
    // and 3 at 1000 (interleaved, one core).
    static const int kRotationFloats = 11;
    float rotationRead[kRotationFloats] = {};
    KEQuaternion orientationRead;
    bool rotationTaken = false;
};

#endif
