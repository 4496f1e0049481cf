#ifndef KE_GROUND_H
#define KE_GROUND_H

#include "engine/maths/KEVector3.h"

class KEModel;
class KETank;
class KETexture;

// The arena of one battle: the square from -500 to 500 in x and z at y = 0,
// the translucent middle strip (|x| < 450, |z| < 100) where barriers may stand,
// and the two base bands (team 0: z 350..450, team 1: z -450..-350).
class KEGround {
public:
    int enemyCount;           // enemy bots the battle started with
    KEModel *model;           // owned by the model cache
    KETexture *stripTexture;  // owned by the texture cache; null draws it plain

    // Loads model and strip, then spawns the enemy bots and then the player's
    // into the world's tank list.
    KEGround(int enemies, int players);

    void Update();  // nothing; called every simulated step
    void Render();  // the ground, then the strip with depth writes off

    // A random point of the team's base band (two draws: x, then z); the
    // origin, with no draw, for any other team.
    static KEVector3 RandomSpawnPoint(int team);
    // True when (x, z) lies strictly inside the middle strip.
    static bool OnStrip(const KEVector3 &point);

private:
    void SpawnArmy(int team, int count);
    // Moves a new bot to fresh points of its band while a listed tank stands
    // within 15 units of it (a bounded number of times: a full band stays full).
    void KeepApart(KETank &bot);
};

#endif
