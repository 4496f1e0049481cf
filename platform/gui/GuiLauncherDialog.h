#ifndef PLATFORM_GUI_LAUNCHER_DIALOG_H
#define PLATFORM_GUI_LAUNCHER_DIALOG_H

#include <functional>
#include <memory>
#include <string>

#include "platform/gui/GuiCheckBox.h"
#include "platform/gui/GuiPopUpButton.h"
#include "platform/gui/GuiWindow.h"

// The launcher window on GTK 3: a popup of screen modes, the fullscreen,
// trilinear filtering and VBL sync check boxes, and the Server Browser, Quit and
// Run buttons (Alt and the underlined letter press each one; Enter presses Run).
// Trilinear filtering starts checked, the other two unchecked.
class GuiLauncherDialog : public GuiWindow {
public:
    enum Button { RUN, QUIT, SERVER_BROWSER };

    // Connects to the display named by $DISPLAY or a --display argument (which it
    // takes out of argv). False when there is none; nothing is shown then. Keeps
    // the C library's locale, so numbers are read and written with a point.
    static bool Init(int *argc, char ***argv);

    explicit GuiLauncherDialog(const std::string &title);  // after Init; not yet shown
    ~GuiLauncherDialog() override;

    GuiPopUpButton &screenPopup();
    GuiCheckBox &fullscreenCheck();
    GuiCheckBox &trilinearFilteringCheck();
    GuiCheckBox &vblSyncCheck();

    void onPress(Button button, std::function<void()> action);  // what a button does
    void onClose(std::function<void()> action);  // what the window manager's close does

    void show();         // puts the window on the screen, Run focused
    void run();          // handles events until the window is closed
    void press(Button button);  // presses a button as a click on it would
    void close() override;
    bool isOpen() const;  // shown or not yet shown, and not closed

    struct Widgets;  // the GTK side, known only to the dialog's source

private:
    std::unique_ptr<Widgets> widgets;
};

#endif
