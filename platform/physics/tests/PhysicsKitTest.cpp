#include <gtest/gtest.h>
#include "Physics.h"
TEST(PhysicsKit, Builds) { PhysicsWorldHandle w = PhysicsWorldCreate(); PhysicsWorldDestroy(w); }
