#ifndef KE_ENGINE_H
#define KE_ENGINE_H

#include <functional>

class KETimer;
class KEConsole;
class KEErrorReporter;
class KEBlankScreen;
class KEInput;
class KETimerList;
class KENetworkManager;

// The engine: owner of the process-wide services. One per process, made empty
// by the first Instance() call, filled by Init(), never destroyed.
class KEEngine {
public:
    int polygonMode;                  // GL_FILL or GL_LINE for front and back faces
    int paused;                       // non-zero: game time and the simulation stand still
    int framesLastSecond;             // frames counted in the last whole second
    KETimer *timer;
    KEConsole *console;
    KEErrorReporter *errorReporter;
    KEBlankScreen *blankScreen;
    KEInput *input;
    KETimerList *timerList;
    KENetworkManager *networkManager;

    static KEEngine *Instance();

    void Init();        // creates the services; once, after the video set-up
    void Tick();        // one fixed step of the services
    void CountFrame();  // once per rendered frame; sets framesLastSecond once a second

private:
    KEEngine();
};

// Orderly exit: leaves a network game, shuts SDL down, exits with status.
[[noreturn]] void KEQuit(int status);

// Opens the OpenGL window from the settings; returns only on success.
void KEInitVideo();

// Loads the OpenGL extensions of the current context; on failure "GLEW Error: %s\n"
// to standard error and KEQuit(1).
void KEInitExtensions();

// Calls trySet with each depth-buffer size in turn (32, then 24 and 16, which
// common drivers offer) until it succeeds; returns the size that worked, 0 when none did.
int KETryDepthSizes(const std::function<bool(int depthBits)> &trySet);

// When the settings ask for VBL sync: swap interval 1 on the current context, or a log line saying why not.
void KESetVBLSync();

// True for exactly "-c" and a host name after the program: join that host's game.
bool KEJoinsHost(int argc, char **argv);

// The game entry, called once by the launcher's Run action; never returns.
[[noreturn]] void KEGameMain(int argc, char **argv);

#endif
