#ifndef KE_WORLD_H
#define KE_WORLD_H

// Stand-in for the game world until the battle is built: the calls the game
// main and the main loop make, with no battle behind them.
class KECamera;
class KEPhysicsWorld;

class KEWorld {
public:
    KEPhysicsWorld *physicsWorld;  // the battle's physics; null without a battle
    KECamera *camera;  // the battle's camera; null without a battle
    int showFPS;   // the HUD's FPS line is drawn while non-zero
    int running;   // 1 from the first NewGame on

    static KEWorld *Instance();

    void Init();                                  // one-time set-up, GL window open
    void Clear();                                 // ends the current battle, if any
    void NewGame(int enemyCount, int playerCount);
    void HandleInput();                           // once per step
    void Update();                                // once per step
    void Render();                                // once per frame; swaps buffers

private:
    KEWorld();
};

#endif
