/*
 * Sets up a battle's ground and its two armies, draws the floor and the middle strip, and tells
 * where bots may appear. The constructor runs SpawnArmy for each side, which builds a bot at a
 * random point, lets KeepApart move it and then lists it. Bots also take their aim points from
 * RandomSpawnPoint.
 */
#include "game/KEGround.h"

#include <GL/gl.h>

#include "engine/maths/KEMath.h"
#include "engine/rendering/KEModel.h"
#include "engine/rendering/KETexture.h"
#include "engine/resources/KEModelCache.h"
#include "engine/resources/KEPreferences.h"
#include "game/KEBot.h"
#include "game/KEWorld.h"

namespace {

const float kPi = 3.14159265f;
const float kSpawnSpacing = 15.0f;  // a new bot nearer than this to another is moved
const int kSpawnAttempts = 20;      // fresh points tried before a crowded band is accepted
const float kStripHalfX = 450.0f;
const float kStripHalfZ = 100.0f;

}  // namespace

KEGround::KEGround(int enemies, int players)
    : enemyCount(enemies), model(nullptr), stripTexture(nullptr) {
    LoadModel(&model, gPreferences.dataDirectory + "models/ground", 1.0f);
    LoadTexture(&stripTexture, gPreferences.dataDirectory + "textures/strip.png", 0);
    SpawnArmy(KE_TEAM_ENEMY, enemies);
    SpawnArmy(KE_TEAM_PLAYER, players);
}

void KEGround::SpawnArmy(int team, int count) {
    std::vector<KETank *> &tanks = KEWorld::Instance()->tanks;
    for (int i = 0; i < count; ++i) {
        const KEVector3 where = RandomSpawnPoint(team);
        const float r = RandomFraction();
        const KEQuaternion yaw = KEQuaternion::FromAxisAngle(r * kPi, KEVector3(0.0f, 1.0f, 0.0f));
        KEBot *bot = new KEBot(team, where, yaw);
        // Must come before push_back: once listed, the bot would find itself at distance 0 and
        // always count as crowded.
        KeepApart(*bot);
        tanks.push_back(bot);
    }
}

// Tanks of both teams count as neighbours. The point from the last attempt is kept without another
// check, and the rotation never changes.
void KEGround::KeepApart(KETank &bot) {
    const std::vector<KETank *> &tanks = KEWorld::Instance()->tanks;
    auto crowded = [&]() {
        for (const KETank *other : tanks)
            if (KEVector3::Distance(bot.position, other->position) < kSpawnSpacing) return true;
        return false;
    };
    // The bot's fields already hold its body's pose; a fresh point moves both.
    for (int attempt = 0; attempt < kSpawnAttempts && crowded(); ++attempt)
        bot.SetTransform(RandomSpawnPoint(bot.team), bot.orientation);
}

void KEGround::Update() {}

void KEGround::Render() {
    model->Draw();
    // The strip is translucent, so it must not hide things drawn after it through the depth
    // buffer.
    glDepthMask(GL_FALSE);
    BindTexture(stripTexture, 0);
    glColor4f(1.0f, 1.0f, 1.0f, 0.6f);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f); glVertex3f(-kStripHalfX, 0.0f, -kStripHalfZ);
    glTexCoord2f(1.0f, 0.0f); glVertex3f(kStripHalfX, 0.0f, -kStripHalfZ);
    glTexCoord2f(1.0f, 1.0f); glVertex3f(kStripHalfX, 0.0f, kStripHalfZ);
    glTexCoord2f(0.0f, 1.0f); glVertex3f(-kStripHalfX, 0.0f, kStripHalfZ);
    glEnd();
    // Both settings persist in OpenGL; a mask left at GL_FALSE would also keep glClear from
    // clearing the depth buffer.
    glDepthMask(GL_TRUE);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

KEVector3 KEGround::RandomSpawnPoint(int team) {
    if (team != KE_TEAM_PLAYER && team != KE_TEAM_ENEMY) return KEVector3();
    // Separate statements fix the order of the two draws; as arguments of one call their order
    // would be unspecified.
    const float r1 = RandomFraction();
    const float r2 = RandomFraction();
    // Fractions 0.25 and 0.5 give x = -250, with z = 400 for the player's team and -400 for the
    // enemy.
    const float x = 1000.0f * r1 - 500.0f;
    return team == KE_TEAM_PLAYER ? KEVector3(x, 0.0f, 350.0f + 100.0f * r2)
                                  : KEVector3(x, 0.0f, 100.0f * r2 - 450.0f);
}

// The edges are outside and height is ignored: x = 449, z = 99 is on the strip, x = 450 is not.
bool KEGround::OnStrip(const KEVector3 &p) {
    return p.x > -kStripHalfX && p.x < kStripHalfX && p.z > -kStripHalfZ && p.z < kStripHalfZ;
}
