#include "engine/core/KEEngine.h"

#include <GL/gl.h>
#include <SDL/SDL.h>

#include <cstdlib>
#include <ctime>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/console/KEConsole.h"
#include "engine/core/KEErrorReporter.h"
#include "engine/core/KEFrameCounter.h"
#include "engine/core/KENetworkService.h"
#include "engine/core/KETicks.h"
#include "engine/core/KETimer.h"
#include "engine/core/KETimerList.h"
#include "engine/input/KEInput.h"
#include "engine/maths/KEMath.h"
#include "engine/rendering/KEBlankScreen.h"

KEEngine::KEEngine()
    : polygonMode(0), paused(0), framesLastSecond(0), timer(nullptr), console(nullptr),
      errorReporter(nullptr), blankScreen(nullptr), input(nullptr), timerList(nullptr),
      networkManager(nullptr), scene(nullptr) {}

KEEngine *KEEngine::Instance() {
    static KEEngine *engine = new KEEngine();
    return engine;
}

void KEEngine::Init(KECommandTarget *commands, KENetworkService *network) {
    SeedRandom(unsigned(time(nullptr)));
    paused = 0;
    polygonMode = GL_FILL;
    timer = new KETimer();
    console = new KEConsole(commands);
    errorReporter = new KEErrorReporter();
    blankScreen = new KEBlankScreen();
    input = new KEInput();
    timerList = new KETimerList();
    networkManager = network;
}

void KEEngine::Tick() {
    timer->Update();
    errorReporter->Report();
    timerList->Update();
    networkManager->Update();
}

void KEEngine::CountFrame() {
    static KEFrameCounter counter;
    const int frames = counter.Count(KETicks::Seconds());
    if (frames >= 0) framesLastSecond = frames;
}

namespace {

// Sanitized builds look for leaks before SDL_Quit rather than at exit: SDL_Quit
// unloads the GL driver, whose own allocations would then show as leaks of no
// known library. What the game still holds is reachable and no leak.
void CheckForLeaks() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();
#endif
}

}  // namespace

void KEQuit(int status) {
    KENetworkService *network = KEEngine::Instance()->networkManager;
    if (network) network->Disconnect();
    CheckForLeaks();
    SDL_Quit();
    std::exit(status);
}
