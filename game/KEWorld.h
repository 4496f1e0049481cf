#ifndef KE_WORLD_H
#define KE_WORLD_H

#include <vector>

#include "engine/core/KEScene.h"
#include "engine/maths/KEVector3.h"
#include "engine/rendering/KEModelBatch.h"

class KEPhysicsWorld;
class KECamera;
class KEGround;
class KETank;
class KEObject;
class KETexture;

// The game world: the current battle (physics world, camera, ground and the two
// object lists), the army counts and the display flags. A battle exists exactly
// while ground is set. One per process, made by Instance(), never destroyed;
// it is the engine's scene from then on.
class KEWorld : public KEScene {
public:
    KEPhysicsWorld *physicsWorld;   // owned; null without a battle
    KECamera *camera;               // owned; null without a battle
    KEGround *ground;               // owned; null without a battle
    std::vector<KETank *> tanks;    // owned; every bot of both teams, in spawning order
    std::vector<KEObject *> objects;// owned; shells and barriers in the order made
    int playerArmy;                 // living team-0 tanks, recounted every update
    int enemyArmy;                  // living team-1 tanks
    int showFPS;                    // the HUD's FPS line is drawn while non-zero
    int running;                    // 1 from the first NewGame on; the update simulates only then
    KETexture *cursorTexture;       // owned by the texture cache; null draws it plain
    int lastEnemyCount;             // enemies the latest battle started with (0 before any)
    KEModelBatch modelDraws;        // the objects' opaque model draws, open while a frame draws them

    static KEWorld *Instance();

    const KECamera *SceneCamera() const override { return camera; }
    PhysicsWorldHandle ScenePhysics() const override;

    void Init();                                   // one-time set-up, GL window open
    void SetupRenderer();                          // fixed GL state, rendering path
    void Clear();                                  // ends the current battle, if any
    void NewGame(int enemyCount, int playerCount); // clears and starts a battle

    void HandleInput();  // once per step, before the engine tick
    void Update();       // once per step, after the engine tick
    void Render();       // once per frame; swaps buffers
    void DrawCursor();   // the world's own mouse cursor, in window pixels

    // Window point (x, y upward, pixels) to the ground plane through the
    // camera's last view: false when the pick misses the plane.
    bool PickGround(float x, float y, KEVector3 &hit) const;
    // A barrier at the point when it lies strictly inside the middle strip;
    // the new barrier, or null when the point is off the strip.
    KEObject *DropBarrier(const KEVector3 &point);

private:
    KEWorld();
    void StartNextBattle();      // space after an army is gone
    void ZoomCamera();           // wheel, e and q
    void PanCamera();            // w, a, s and d
    void DropBarrierAtCursor();  // click or space over the strip
    void PrepareView();          // applies the camera as a frame would (GL)
    void RemoveDeadObjects();    // counts the armies and deletes the dead
    void DrawBattle();           // ground, tanks, shells, barriers and effects (GL)
    void DrawHUD();              // result lines and the FPS line (GL)
};

// Rendering path to use for a requested one (-1 automatic) and the driver's
// extensions: vertex and fragment programs and framebuffer objects.
int KEResolveRenderingPath(int requested, bool vertexProgram, bool fragmentProgram,
                           bool framebufferObject);

#endif
