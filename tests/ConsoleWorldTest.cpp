// The engine's own console on a headless battle: opened by the world's input,
// typed into, and "/map" reaching the world through the game's command target.
#include <gtest/gtest.h>

#include <SDL/SDL_keysym.h>

#include <string>

#include "BattleFixture.h"
#include "engine/console/KEConsole.h"
#include "game/KEGameCommandTarget.h"
#include "game/KETank.h"

namespace {

class ConsoleWorld : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        *Console() = KEConsole(KEGameCommandTarget::Instance());  // the engine's console lasts the run: start each test afresh
    }
    KEConsole *Console() { return KEEngine::Instance()->console; }

    int TanksOfTeam(int team) {
        int count = 0;
        for (const KETank *tank : World()->tanks) count += tank->team == team;
        return count;
    }
    // Each key pressed in a step of its own, as a player types.
    void Type(const std::string &keys) {
        for (char key : keys) PressKeys({static_cast<unsigned char>(key)});
    }
};

}  // namespace

TEST_F(ConsoleWorld, TypedMapStartsABattleOfThatManyEnemiesAndCloses) {
    World()->NewGame(10, 10);
    PressKeys({SDLK_BACKQUOTE});
    ASSERT_TRUE(Console()->isOpen);
    EXPECT_EQ(Console()->line, "");  // the opening backquote is not typed
    Type("/map 3");
    EXPECT_EQ(Console()->line, "/map 3");
    EXPECT_EQ(TanksOfTeam(1), 10);  // the world's keys are dead while it is open
    PressKeys({SDLK_RETURN});
    EXPECT_FALSE(Console()->isOpen);
    EXPECT_EQ(TanksOfTeam(1), 3);
    EXPECT_EQ(TanksOfTeam(0), 10);
    EXPECT_EQ(World()->enemyArmy, 3);
    EXPECT_EQ(World()->playerArmy, 10);
}

TEST_F(ConsoleWorld, ALineTypedInTheStepThatOpensTheConsoleRuns) {
    World()->NewGame(10, 10);
    StepWith(ketest::Keystrokes("`/map 3\n"));
    EXPECT_FALSE(Console()->isOpen);  // the new battle closed it
    EXPECT_EQ(TanksOfTeam(1), 3);
    EXPECT_EQ(TanksOfTeam(0), 10);
}

TEST_F(ConsoleWorld, RefusedMapKeepsTheBattleAndTheConsoleOpen) {
    World()->NewGame(4, 10);
    const KETank *first = World()->tanks.front();
    for (const char *line : {"/map", "/map lots", "/map 401", "/map 2147483648"}) {
        SCOPED_TRACE(line);
        Console()->isOpen = 1;
        Console()->line = line;
        Console()->RunLine();
        EXPECT_TRUE(Console()->isOpen);
        EXPECT_EQ(World()->tanks.front(), first);
        EXPECT_EQ(TanksOfTeam(1), 4);
        ASSERT_FALSE(Console()->output.empty());
        EXPECT_EQ(Console()->output.back().rfind("No battle: ", 0), 0u);
    }
}

TEST_F(ConsoleWorld, EscapeClosesAndTheListsStay) {
    PressKeys({SDLK_BACKQUOTE});
    Type("/nothing");
    PressKeys({SDLK_RETURN});
    Type("abc");
    PressKeys({SDLK_ESCAPE});
    EXPECT_FALSE(Console()->isOpen);
    EXPECT_EQ(Console()->line, "");
    EXPECT_EQ(Console()->history.back(), "/nothing");
}
