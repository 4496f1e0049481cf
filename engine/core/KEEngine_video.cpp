// Video and OpenGL set-up: the window, its context and VBL sync.
#include <GL/glew.h>
#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>

#include "engine/core/KEEngine.h"
#include "engine/core/KELog.h"
#include "engine/resources/KEPreferences.h"
#include "platform/swapcontrol/SwapControl.h"

namespace {

// Flags of the video mode from the settings and what the hardware reports.
Uint32 VideoModeFlags(const SDL_VideoInfo *info) {
    Uint32 flags = SDL_OPENGL | SDL_HWPALETTE;
    if (gPreferences.fullscreen) flags |= SDL_FULLSCREEN;
    if (info->hw_available) flags |= SDL_HWSURFACE;
    if (info->blit_hw) flags |= SDL_HWACCEL;
    return flags;
}

void SetContextAttributes() {
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_RED_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_GREEN_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_BLUE_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_ALPHA_SIZE, 0);
    if (gPreferences.fsaaSamples) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, gPreferences.fsaaSamples);
        KELog("Using FSAA with %dx sampling\n\n", gPreferences.fsaaSamples);
    }
}

[[noreturn]] void VideoFailure(const char *format) {
    std::fprintf(stderr, format, SDL_GetError());
    KEQuit(1);
}

}  // namespace

int KETryDepthSizes(const std::function<bool(int depthBits)> &trySet) {
    for (const int bits : {32, 24, 16})
        if (trySet(bits)) return bits;
    return 0;
}

void KEInitVideo() {
    // Only SDL's X11 driver gives OpenGL here; without this, a missing display
    // makes SDL fall back to a text-mode driver that scribbles on the terminal.
    setenv("SDL_VIDEODRIVER", "x11", 0);
    SDL_Init(SDL_INIT_VIDEO);
    const SDL_VideoInfo *info = SDL_GetVideoInfo();
    if (!info) VideoFailure("Video query failed: %s\n");
    const Uint32 flags = VideoModeFlags(info);
    SetContextAttributes();
    const int depth = KETryDepthSizes([flags](int bits) {
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, bits);
        return SDL_SetVideoMode(gPreferences.screenWidth, gPreferences.screenHeight, 32, flags) != nullptr;
    });
    if (!depth) VideoFailure("Video mode set failed: %s\n");
    SDL_WM_SetCaption("Brassvale", "Brassvale");
    SDL_WM_GrabInput(SDL_GRAB_ON);
    SDL_EnableUNICODE(1);
    KEInitExtensions();
}

void KEInitExtensions() {
    const GLenum glew = glewInit();
    if (glew == GLEW_OK) return;
    std::fprintf(stderr, "GLEW Error: %s\n", reinterpret_cast<const char *>(glewGetErrorString(glew)));
    KEQuit(1);  // a failed start is a failure: status 1, as for the video failures
}

void KESetVBLSync() {
    if (!gPreferences.vblSync) return;
    switch (SwapControlSetInterval(1)) {
    case SWAP_CONTROL_SET:
        break;
    case SWAP_CONTROL_NO_CONTEXT:
        KELog("the current GLX context is NULL...no VBL sync for you!\n");
        break;
    case SWAP_CONTROL_NO_EXTENSION:
        KELog("no GLX swap-control extension...no VBL sync for you!\n");
        break;
    case SWAP_CONTROL_FAILED:
        KELog("the swap interval was refused...no VBL sync for you!\n");
        break;
    }
}
