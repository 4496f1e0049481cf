#ifndef KE_GAME_MAIN_H
#define KE_GAME_MAIN_H

// True for exactly "-c" and a host name after the program: join that host's game.
bool KEJoinsHost(int argc, char **argv);

// The game entry, called once by the launcher's Run action: sets up the video,
// the engine with the game's network manager and commands, and the world, then
// joins a host or starts a battle and runs the main loop; never returns.
[[noreturn]] void KEGameMain(int argc, char **argv);

#endif
