// The world's lifecycle and per-step input, with and without a battle.
#include <SDL/SDL_keysym.h>

#include <cstddef>
#include <vector>

#include "BattleFixture.h"
#include "engine/console/KEConsole.h"
#include "engine/rendering/KECamera.h"
#include "game/KEBot.h"
#include "game/KEGameCommandTarget.h"
#include "game/KEGround.h"

using ketest::ButtonDown;
using ketest::ButtonUp;
using ketest::Feed;
using ketest::KeyDown;
using ketest::KeyUp;

// Adds nothing to the fixture; the derived class only gives these tests a suite name of their own.
class WorldTest : public BattleFixture {};

TEST_F(WorldTest, WithoutABattleInputAndUpdateTouchNothing) {
    ASSERT_EQ(World()->ground, nullptr);
    ASSERT_EQ(World()->camera, nullptr);
    const double time = Now();
    World()->Update();
    World()->Clear();  // nothing to clear: not even the clock is reset
    EXPECT_EQ(Now(), time);
    Feed(Input(), {ButtonDown(SDL_BUTTON_WHEELUP), ButtonDown(SDL_BUTTON_LEFT)});  // a wheel notch, a click
    for (int key : {SDLK_w, SDLK_a, SDLK_s, SDLK_d, SDLK_e, SDLK_q}) Feed(Input(), {KeyDown(key)});
    World()->HandleInput();
    ClearInput();
    EXPECT_TRUE(World()->objects.empty());
    EXPECT_EQ(World()->ground, nullptr);
}

// NewGame takes the enemy count first, then the player's: 4 enemies against 6. Space must start
// from the counts the battle was begun with, not from what was left of it.
TEST_F(WorldTest, SpaceWithoutABattleStartsOneFromTheLastCounts) {
    // As after joining a network game that ended a battle the player had won.
    World()->NewGame(4, 6);
    for (KETank *tank : World()->tanks)
        if (tank->team == KE_TEAM_ENEMY) tank->Kill();
    // The world registers the deaths in this step, so enemyArmy is already 0 when Clear ends the
    // battle.
    Step();
    World()->Clear();
    ASSERT_EQ(World()->ground, nullptr);
    ASSERT_EQ(World()->enemyArmy, 0);
    PressKeys({SDLK_SPACE});
    ASSERT_NE(World()->ground, nullptr);
    // Ten more than the 4 enemies the last battle began with, although enemyArmy stood at 0; the
    // player's 6 are carried over unchanged.
    EXPECT_EQ(World()->ground->enemyCount, 14);
    EXPECT_EQ(World()->playerArmy, 6);
}

TEST_F(WorldTest, ClearingABattleResetsTheClockAndEmptiesTheWorld) {
    World()->NewGame(3, 2);
    ASSERT_EQ(World()->tanks.size(), 5u);
    // Enemies are spawned ahead of the player's tanks, so with 3 against 2 the indices 0 to 2 are
    // theirs.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(World()->tanks[i]->team, KE_TEAM_ENEMY);
    EXPECT_EQ(World()->ground->enemyCount, 3);
    Step(100);
    // Makes sure the clock has moved, or the zero after Clear would show nothing.
    EXPECT_GT(Now(), 0.5);
    World()->Clear();
    EXPECT_EQ(Now(), 0.0);
    EXPECT_TRUE(World()->tanks.empty());
    EXPECT_TRUE(World()->objects.empty());
    EXPECT_EQ(World()->physicsWorld, nullptr);
    EXPECT_EQ(World()->playerArmy, 2);  // the counts stand until the next battle
    EXPECT_EQ(World()->running, 1);
}

TEST_F(WorldTest, ANewBattleClosesTheConsoleAndOutlandishCountsAreBounded) {
    KEEngine::Instance()->console->isOpen = 1;
    World()->NewGame(-5, 3);
    EXPECT_EQ(KEEngine::Instance()->console->isOpen, 0);
    // The -5 is raised to 0, which leaves just the player's 3 tanks in the list.
    EXPECT_EQ(World()->enemyArmy, 0);
    EXPECT_EQ(World()->tanks.size(), 3u);
    // Turns log lines on so that the bound's message reaches the captured stdout. The comparison
    // is exact, so any other line logged by NewGame would fail it too.
    gPreferences.logOutput = 1;
    testing::internal::CaptureStdout();
    World()->NewGame(2000000000, 0);  // "/map 2000000000" would never finish spawning
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "A battle has at most 2000 tanks a side\n");
    gPreferences.logOutput = 0;
    EXPECT_EQ(World()->enemyArmy, 2000);
    // The remembered count is bounded as well, so a battle started from it later does not bring
    // the huge number back.
    EXPECT_EQ(World()->lastEnemyCount, 2000);
}

TEST_F(WorldTest, KeysPanAndZoomTheCamera) {
    World()->NewGame(0, 0);
    KECamera &camera = *World()->camera;
    // The list in keys refers to an array that lives as long as cases does; a Case copied
    // elsewhere would not keep its keys alive.
    struct Case { std::initializer_list<int> keys; float dx, dy, dz; };
    // One step pans by 8 and zooms by 20. Opposite pan keys cancel out, but with e and q together
    // e wins and the eye still goes down by 20.
    const Case cases[] = {
        {{SDLK_a}, -8.0f, 0.0f, 0.0f}, {{SDLK_d}, 8.0f, 0.0f, 0.0f},  {{SDLK_w}, 0.0f, 0.0f, -8.0f},
        {{SDLK_s}, 0.0f, 0.0f, 8.0f},  {{SDLK_a, SDLK_d}, 0, 0, 0},   {{SDLK_w, SDLK_s}, 0, 0, 0},
        {{SDLK_e}, 0.0f, -20.0f, 0.0f}, {{SDLK_q}, 0.0f, 20.0f, 0.0f}, {{SDLK_e, SDLK_q}, 0.0f, -20.0f, 0.0f},
    };
    for (const Case &c : cases) {
        // Taken afresh for each case because the camera is not put back between them; the
        // differences are whole numbers, so they can be compared exactly.
        const KEVector3 before = camera.eye;
        PressKeys(c.keys);
        EXPECT_EQ(camera.eye.x - before.x, c.dx);
        EXPECT_EQ(camera.eye.y - before.y, c.dy);
        EXPECT_EQ(camera.eye.z - before.z, c.dz);
    }
}

// Every notch zooms 20, however many one long frame brought together; a held
// e or q zooms 20 a step and stands for a notch of its direction, so it adds
// nothing to that direction's notches of the same step. In beats out.
TEST_F(WorldTest, EachWheelNotchZoomsOnceAndAHeldKeyOnceAStep) {
    const SDL_Event up = ButtonDown(SDL_BUTTON_WHEELUP), upEnd = ButtonUp(SDL_BUTTON_WHEELUP);
    const SDL_Event down = ButtonDown(SDL_BUTTON_WHEELDOWN), downEnd = ButtonUp(SDL_BUTTON_WHEELDOWN);
    struct Case {
        const char *name;
        std::vector<int> held;                      // keys held through every step
        std::vector<std::vector<SDL_Event>> steps;  // the events of each step
        std::vector<float> rise;                    // the eye's height change in each step
    };
    const Case cases[] = {
        {"one notch up", {}, {{up, upEnd}}, {-20.0f}},
        {"three notches up in one step", {}, {{up, upEnd, up, upEnd, up, upEnd}}, {-60.0f}},
        {"three notches down in one step", {}, {{down, downEnd, down, downEnd, down, downEnd}}, {60.0f}},
        {"a notch's up event alone", {}, {{downEnd}}, {20.0f}},
        {"a notch split over two steps", {}, {{up}, {upEnd}, {}}, {-20.0f, 0.0f, 0.0f}},
        {"e held", {SDLK_e}, {{}, {}, {}}, {-20.0f, -20.0f, -20.0f}},
        {"q held", {SDLK_q}, {{}, {}}, {20.0f, 20.0f}},
        {"a notch up and e", {SDLK_e}, {{up, upEnd}, {}}, {-20.0f, -20.0f}},
        {"three notches up and e", {SDLK_e}, {{up, upEnd, up, upEnd, up, upEnd}}, {-60.0f}},
        {"two notches down and q", {SDLK_q}, {{down, downEnd, down, downEnd}, {}}, {40.0f, 20.0f}},
        {"notches both ways: in beats out", {}, {{up, upEnd, down, downEnd, down, downEnd}}, {-20.0f}},
        {"notches down and e: in beats out", {SDLK_e}, {{down, downEnd, down, downEnd}}, {-20.0f}},
    };
    World()->NewGame(0, 0);
    KECamera &camera = *World()->camera;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.steps.size(), c.rise.size());
        for (int key : c.held) Feed(Input(), {KeyDown(key)});
        for (std::size_t step = 0; step < c.steps.size(); ++step) {
            const float before = camera.eye.y;
            StepWith(c.steps[step]);
            EXPECT_EQ(camera.eye.y - before, c.rise[step]) << "step " << step;
        }
        for (int key : c.held) Feed(Input(), {KeyUp(key)});
        Input().EndTick();
    }
}

TEST_F(WorldTest, CmdTogglesTheFrameCounterAndWireframeAndOpensTheConsole) {
    World()->NewGame(0, 0);
    KEEngine *engine = KEEngine::Instance();
    const int fps = World()->showFPS;
    PressKeys({SDLK_LCTRL, SDLK_f});
    // The flag is flipped from whatever an earlier test left, so the checks are relative to fps
    // rather than to a fixed value.
    EXPECT_EQ(World()->showFPS, fps ^ 1);
    PressKeys({SDLK_f});  // f alone is no command
    EXPECT_EQ(World()->showFPS, fps ^ 1);
    PressKeys({SDLK_RMETA, SDLK_f});
    EXPECT_EQ(World()->showFPS, fps);

    // 0x1B02 is OpenGL's GL_FILL and 0x1B01 its GL_LINE; each press with a modifier held swaps one
    // for the other.
    engine->polygonMode = 0x1B02;
    PressKeys({SDLK_LSUPER, SDLK_i});
    EXPECT_EQ(engine->polygonMode, 0x1B01);
    PressKeys({SDLK_LMETA, SDLK_i});
    EXPECT_EQ(engine->polygonMode, 0x1B02);

    PressKeys({SDLK_BACKQUOTE});
    EXPECT_EQ(engine->console->isOpen, 1);
    const KEVector3 eye = World()->camera->eye;
    PressKeys({SDLK_a});  // dead while the console is open
    EXPECT_EQ(World()->camera->eye.x, eye.x);
    // Closed directly, since an open console takes the keys and Ctrl+C could not then be seen to
    // open it.
    engine->console->isOpen = 0;
    PressKeys({SDLK_LCTRL, SDLK_c});
    EXPECT_EQ(engine->console->isOpen, 1);
    engine->console->isOpen = 0;
}

TEST_F(WorldTest, EveryPressOfAStepActsOnceEvenWhenReleasedWithinIt) {
    using ketest::Keystrokes;
    struct Case {
        const char *name;
        std::vector<SDL_Event> events;  // all within one step
        int fpsToggles, wireframeToggles;
        std::size_t barriers;
        int consoleOpen;
        const char *line;  // on the console afterwards
    };
    const Case cases[] = {
        {"quick ctrl+f", {KeyDown(SDLK_LCTRL), KeyDown(SDLK_f), KeyUp(SDLK_f), KeyUp(SDLK_LCTRL)}, 1, 0, 0, 0, ""},
        {"f, then ctrl", {KeyDown(SDLK_f), KeyUp(SDLK_f), KeyDown(SDLK_LCTRL), KeyUp(SDLK_LCTRL)}, 0, 0, 0, 0, ""},
        {"quick super+i", {KeyDown(SDLK_LSUPER), KeyDown(SDLK_i), KeyUp(SDLK_i), KeyUp(SDLK_LSUPER)}, 0, 1, 0, 0, ""},
        {"click", {ButtonDown(SDL_BUTTON_LEFT), ButtonUp(SDL_BUTTON_LEFT)}, 0, 0, 1, 0, ""},
        {"space", Keystrokes(" "), 0, 0, 1, 0, ""},
        {"space twice", Keystrokes("  "), 0, 0, 1, 0, ""},
        // What follows the key that opens the console is typed into it, and
        // its space drops no barrier; what comes before acts on the world.
        {"backquote and a line", Keystrokes("`/say hi there"), 0, 0, 0, 1, "/say hi there"},
        {"space, then backquote", Keystrokes(" `ab"), 0, 0, 1, 1, "ab"},
        {"quick ctrl+c and a letter",
         {KeyDown(SDLK_LCTRL), KeyDown(SDLK_c), KeyUp(SDLK_c), KeyUp(SDLK_LCTRL), KeyDown(SDLK_a, 'a'), KeyUp(SDLK_a)},
         0, 0, 0, 1, "a"},
    };
    KEEngine *engine = KEEngine::Instance();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        World()->NewGame(1, 1);  // both armies stand: space only drops a barrier
        SetTopDownView(*World()->camera);
        Input().cursorX = 400.0f;  // over the arena's centre
        Input().cursorY = 300.0f;
        *engine->console = KEConsole(KEGameCommandTarget::Instance());  // the engine's console lasts the run
        const int fps = World()->showFPS;
        engine->polygonMode = 0x1B02;
        StepWith(c.events);
        EXPECT_EQ(World()->showFPS, fps ^ (c.fpsToggles & 1));
        EXPECT_EQ(engine->polygonMode, c.wireframeToggles ? 0x1B01 : 0x1B02);
        EXPECT_EQ(World()->objects.size(), c.barriers);
        EXPECT_EQ(engine->console->isOpen, c.consoleOpen);
        EXPECT_EQ(engine->console->line, c.line);
    }
    *engine->console = KEConsole(KEGameCommandTarget::Instance());
    engine->polygonMode = 0x1B02;
}

// A press counts whenever the button was not down, so the game's very first
// click drops its barrier; a press held over several steps drops one.
TEST_F(WorldTest, EveryClickDropsABarrierTheFirstOfTheGameIncluded) {
    const SDL_Event press = ButtonDown(SDL_BUTTON_LEFT), release = ButtonUp(SDL_BUTTON_LEFT);
    struct Case {
        const char *name;
        std::vector<std::vector<SDL_Event>> steps;  // the events of each step
        std::size_t barriers;                       // on the strip afterwards
    };
    const Case cases[] = {
        {"the first click of the game", {{press, release}}, 1},
        {"the first press, held over three steps", {{press}, {}, {}, {release}}, 1},
        {"two clicks in one step", {{press, release, press, release}}, 1},
        {"clicks in two steps", {{press, release}, {press}, {release}}, 2},
    };
    KEEngine *engine = KEEngine::Instance();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        World()->NewGame(1, 1);
        SetTopDownView(*World()->camera);
        *engine->input = KEInput();  // as the game starts: no button has had an event
        Input().cursorX = 400.0f;    // over the arena's centre
        Input().cursorY = 300.0f;
        for (const std::vector<SDL_Event> &events : c.steps) StepWith(events);
        EXPECT_EQ(World()->objects.size(), c.barriers);
    }
}

TEST_F(WorldTest, AQuickCtrlQEndsTheProgramWithStatusZero) {
    World()->NewGame(1, 1);
    // The statement runs in a child process, so the exit ends only the child and this world has
    // not taken the step. The burst below runs in the test program itself, where a wrong quit
    // would end the whole run.
    EXPECT_EXIT(StepWith({KeyDown(SDLK_LCTRL), KeyDown(SDLK_q), KeyUp(SDLK_q), KeyUp(SDLK_LCTRL)}),
                ::testing::ExitedWithCode(0), "");
    StepWith({KeyDown(SDLK_q), KeyUp(SDLK_q), KeyDown(SDLK_LCTRL), KeyUp(SDLK_LCTRL)});  // q before Ctrl: no quit
}

// Guards the removal loop: one that moves on after erasing an element would skip the next, and the
// second of two dead neighbours would stay.
TEST_F(WorldTest, DeadNeighboursAreAllRemovedAndTheLivingKeepTheirOrder) {
    World()->NewGame(0, 0);
    std::vector<KEObject *> barriers;
    for (int i = 0; i < 6; ++i) barriers.push_back(World()->DropBarrier(KEVector3(60.0f * i - 150.0f, 0.0f, 0.0f)));
    std::vector<KETank *> tanks;
    for (int i = 0; i < 6; ++i) {
        KEBot *bot = SpawnBot(KE_TEAM_ENEMY, KEVector3(60.0f * i - 150.0f, 0.0f, -400.0f), KEQuaternion());
        // Keeps the bots from firing during the step, as a shell would join objects and upset the
        // exact comparison.
        bot->nextFireTime = 1e9;
        tanks.push_back(bot);
    }
    for (int i : {0, 1, 2, 4}) barriers[i]->Kill();  // a dead run at the front, one in the middle
    for (int i : {1, 2, 4, 5}) tanks[i]->Kill();     // a dead run in the middle and one at the end
    Step();
    // The local vectors still hold all six pointers, but those of the dead may no longer be
    // followed after the step; only survivors are named here.
    EXPECT_EQ(World()->objects, (std::vector<KEObject *>{barriers[3], barriers[5]}));
    EXPECT_EQ(World()->tanks, (std::vector<KETank *>{tanks[0], tanks[3]}));
    EXPECT_EQ(World()->enemyArmy, 2);
}

TEST_F(WorldTest, TheRenderingPathFollowsTheDriversPrograms) {
    struct Case { int requested; bool vp, fp, fbo; int path; };
    // A request of -1 yields path 1 only with all three flags set. An explicit 1 stands without
    // fbo but falls to 0 without fp, 0 stays 0, and 7 is passed through unless vp is missing.
    const Case cases[] = {
        {-1, true, true, true, 1}, {-1, true, true, false, 0}, {-1, false, true, true, 0},
        {1, true, true, false, 1}, {1, true, false, true, 0},  {0, true, true, true, 0},
        {7, true, true, true, 7},  {7, false, true, true, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KEResolveRenderingPath(c.requested, c.vp, c.fp, c.fbo), c.path) << c.requested;
}
