#ifndef KE_SDL_APPLICATION_H
#define KE_SDL_APPLICATION_H

// The application: what the process entry runs. It keeps the arguments, shows
// the launcher window with its controller and handles the window's events; the
// window's Run button hands the process over to the game main.
class SDLApplication {
public:
    // Returns 1 (after a message) when there is no display to show the window
    // on, 0 if the window ever closes without ending the process.
    static int Main(int argc, char **argv, void (*gameMain)(int argc, char **argv));
};

#endif
