#ifndef KE_CONTROLLER_H
#define KE_CONTROLLER_H

#include <functional>
#include <string>
#include <vector>

#include "platform/display/DisplayModes.h"
#include "platform/gui/GuiCheckBox.h"
#include "platform/gui/GuiPopUpButton.h"
#include "platform/gui/GuiWindow.h"

class KEDisplayMode;

// The launcher window's controller: fills the settings record and the window
// at start, then starts the game (Run), the server browser, or quits. It keeps
// no state between actions; what it learns goes into gPreferences.
class Controller {
public:
    // What the controller needs of the system: the real services in the game,
    // fakes in tests.
    struct Services {
        // The main display's available modes and its current one; false when there is no display.
        std::function<bool(std::vector<DisplayModeRecord> *, DisplayModeRecord *)> queryModes;
        std::string homeDirectory;  // the user's home folder
        std::string bundlePath;     // the game's folder; its data lie in bundlePath + "/data/"
        // Starts the application at a path, without a shell; the result is ignored.
        std::function<void(const std::string &path)> openApplication;
        std::function<void(int argc, char **argv)> gameMain;  // the game; in the game it never returns
        std::function<void(int status)> exit;                 // ends the process
    };

    // A row of the controls table: a control's name and the key it is bound to.
    struct ControlEntry {
        std::string name;   // "Name"
        std::string value;  // "Value": its first character, lower-cased, is the key code
    };

    // The server browser application, a program in the game's folder.
    static const char *const kServerBrowserName;

    // Outlets, connected by the shell before awakeFromNib; not owned.
    GuiCheckBox *fullscreenCheck = nullptr;          // set from fullscreen at start, read by Run
    GuiPopUpButton *screenPopup = nullptr;           // the mode list's titles; picks the size on Run
    GuiWindow *window = nullptr;                     // closed by Run
    GuiCheckBox *vblSyncCheck = nullptr;             // read by Run into vblSync
    GuiCheckBox *trilinearFilteringCheck = nullptr;  // read by Run into trilinearFiltering
    std::vector<ControlEntry> controlEntries;        // read by Run into KEKeyBindings; empty here

    explicit Controller(Services services);

    // Set-up: home and data folders, the preferences file, the 1024 x 768
    // canvas, the data folder as working directory, the popup and the check box.
    void awakeFromNib();
    // Stores the choices, closes the window, saves the preferences, fills the
    // key bindings and hands over to the game main with gArgCount and gArgv.
    // A preferences file that set-up could not read is left as it was (the
    // save logs that); the game still starts with what the window shows.
    void runPress();
    // Starts the server browser, saves the preferences and ends the process (status 0).
    void serverBrowserPress();
    // Ends the process (status 0); the preferences file is left as it is.
    void quitPress();
    void defaultsPress() {}  // does nothing
    void muteMusic() {}      // does nothing
    void muteEffects() {}    // does nothing

private:
    Services services;

    std::vector<KEDisplayMode> ListModes() const;  // the listed modes of the main display
    void StoreSelectedSize();                      // the popup's mode into the settings
    void FillKeyBindings() const;                  // controlEntries into KEKeyBindings
};

#endif
