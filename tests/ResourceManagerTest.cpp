// The resource manager: one instance whose members all exist from the first
// call, and a Reset that gives six fresh, empty members.
#include <gtest/gtest.h>

#include "engine/effects/KEEffectsManager.h"
#include "engine/resources/KECollisionCache.h"
#include "engine/resources/KEModelCache.h"
#include "engine/resources/KEResourceManager.h"
#include "engine/resources/KETextureCache.h"
#include "engine/sound/KESoundManager.h"

TEST(ResourceManager, OneInstanceWithEveryMemberFromTheFirstCall) {
    KEResourceManager *manager = KEResourceManager::Instance();
    EXPECT_EQ(KEResourceManager::Instance(), manager);
    EXPECT_NE(manager->modelCache, nullptr);
    EXPECT_NE(manager->soundManager, nullptr);
    EXPECT_NE(manager->textureCache, nullptr);
    EXPECT_NE(manager->stringMap, nullptr);
    EXPECT_NE(manager->effectsManager, nullptr);
    EXPECT_NE(manager->collisionCache, nullptr);
    // Kept to compare after another Instance call, which must hand back the same cache rather than
    // a new one.
    KETextureCache *textures = manager->textureCache;
    EXPECT_EQ(KEResourceManager::Instance()->textureCache, textures);
}

TEST(ResourceManager, ResetGivesFreshEmptyMembers) {
    KEResourceManager *manager = KEResourceManager::Instance();
    // Leaves a trace in four of the six members, so that the checks below can fail; a null texture
    // will do, as only the number of entries counts.
    manager->textureCache->textures["x"] = nullptr;
    manager->textureCache->lookups = 3;
    manager->modelCache->loads = 2;
    manager->stringMap->entries["k"] = "v";
    manager->soundManager->buffers.push_back({"a.wav", 1});
    // The manager itself stays the same object while its members are replaced. The checks
    // therefore go through manager again for each one, and a member pointer taken before the Reset
    // should not be used after it.
    manager->Reset();
    EXPECT_EQ(KEResourceManager::Instance(), manager);
    EXPECT_TRUE(manager->textureCache->textures.empty());
    EXPECT_EQ(manager->textureCache->lookups, 0);
    EXPECT_EQ(manager->textureCache->loads, 0);
    EXPECT_TRUE(manager->modelCache->models.empty());
    EXPECT_EQ(manager->modelCache->loads, 0);
    EXPECT_EQ(manager->modelCache->lookups, 0);
    EXPECT_TRUE(manager->stringMap->entries.empty());
    EXPECT_EQ(manager->stringMap->loads + manager->stringMap->lookups, 0);
    EXPECT_TRUE(manager->soundManager->buffers.empty());
    // Nothing above filled the sources, emitters or shapes, so these checks only show that they
    // are empty after a Reset.
    EXPECT_TRUE(manager->soundManager->sources.empty());
    EXPECT_TRUE(manager->effectsManager->emitters.empty());
    EXPECT_TRUE(manager->collisionCache->shapes.empty());
    EXPECT_EQ(manager->collisionCache->builds, 0);
}
