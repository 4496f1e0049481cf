#ifndef KE_ENGINE_H
#define KE_ENGINE_H

#include <functional>

class KETimer;
class KEConsole;
class KEErrorReporter;
class KEBlankScreen;
class KEInput;
class KETimerList;
class KENetworkService;
class KECommandTarget;
class KEScene;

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
    KENetworkService *networkManager; // the network manager (net/), made by the level above
    KEScene *scene;                   // the world (game/) once it is made; null before

    static KEEngine *Instance();

    // Creates the services; once, after the video set-up. The console's commands
    // go to commands and network is the network manager, both from the game above.
    void Init(KECommandTarget *commands, KENetworkService *network);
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

#endif
