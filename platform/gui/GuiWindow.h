#ifndef PLATFORM_GUI_WINDOW_H
#define PLATFORM_GUI_WINDOW_H

// A window, as the launcher's controller sees it.
class GuiWindow {
public:
    virtual ~GuiWindow() = default;
    // Takes the window off the screen for good; when it returns the display
    // server has removed it, so another program's window can take its place.
    virtual void close() = 0;
};

#endif
