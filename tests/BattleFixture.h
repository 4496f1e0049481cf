#ifndef KE_TESTS_BATTLE_FIXTURE_H
#define KE_TESTS_BATTLE_FIXTURE_H

// The battle tests' fixture: a headless battle (HeadlessBattle.h), started
// afresh with a fixed seed for every test and cleared after it.

#include <gtest/gtest.h>

#include "HeadlessBattle.h"

class BattleFixture : public ::testing::Test, public ketest::HeadlessBattle {
protected:
    void SetUp() override { Start(1234); }
    void TearDown() override { World()->Clear(); }
};

#endif
