#ifndef KE_SDL_MAIN_H
#define KE_SDL_MAIN_H

// The arguments the process entry keeps for the game, written once before
// anything else runs.
extern int gArgCount;          // number of kept arguments
extern char **gArgv;           // gArgCount pointers to the process's own strings, then a null
extern bool gFinderLaunched;   // the second argument was a "-psn..." launcher argument

// The application's delegate: the start-up work of the process entry.
class SDLMain {
public:
    // Keeps argc/argv for the game: only the program path when the second
    // argument begins with "-psn" (then sets gFinderLaunched), otherwise all.
    static void KeepArguments(int argc, char **argv);
    // On a "-psn" launch, makes the folder that holds the game's folder (the
    // folder of gArgv[0], or the current one when it has no folder part) the
    // working directory; a change that fails ends the process with a message.
    static void setupWorkingDirectory(bool finderLaunched);
    // Once the application is up: setupWorkingDirectory with gFinderLaunched.
    static void applicationDidFinishLaunching();
};

#endif
