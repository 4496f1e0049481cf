// The very first effects of a run, made before anything else has asked the
// resource manager for its members, must still get ids 1 and 2: the manager
// (whose construction restarts the numbering) exists before an id is taken.
// Its own program, so nothing has made the resource manager beforehand.

#include <gtest/gtest.h>

#include "engine/effects/KEEffectsManager.h"
#include "engine/effects/KEEmitter.h"
#include "engine/resources/KEResourceManager.h"

TEST(EmitterIds, TheFirstEffectsOfARunTakeOneAndTwo) {
    KEEmitter *first = new KEEmitter(1, kEmitterExplosion);
    KEEmitter *second = new KEEmitter(1, kEmitterSmokeCloud);
    EXPECT_EQ(1, first->id);
    EXPECT_EQ(2, second->id);
    KEEffectsManager *manager = KEResourceManager::Instance()->effectsManager;
    ASSERT_EQ(2u, manager->emitters.size());
    EXPECT_EQ(first, manager->emitters.front());
    manager->Clear();
}
