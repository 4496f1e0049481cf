/*
 * Runs the launcher window: brings stored preferences and display modes into the controls, then
 * stores the player's choices and starts the game, opens the server browser or quits. The mode
 * query, application launch and exit go through services. The popup's index is looked up in a
 * freshly queried mode list, so that list must have the order the popup was filled in.
 * awakeFromNib has to run before the buttons, because it loads the preferences they save.
 */
#include "launcher/Controller.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>

#include "engine/input/KEKeyBindings.h"
#include "engine/resources/KEPreferences.h"
#include "launcher/KEDisplayMode.h"
#include "launcher/SDLMain.h"

const char *const Controller::kServerBrowserName = "Brassvale Server Browser";

Controller::Controller(Services services) : services(std::move(services)) {}

std::vector<KEDisplayMode> Controller::ListModes() const {
    std::vector<DisplayModeRecord> available;
    DisplayModeRecord current;
    if (!services.queryModes || !services.queryModes(&available, &current)) return {};
    return KEListDisplayModes(available, current);
}

void Controller::awakeFromNib() {
    const std::vector<KEDisplayMode> modes = ListModes();
    gPreferences.homeDirectory = services.homeDirectory;
    gPreferences.dataDirectory = services.bundlePath + "/data/";
    gPreferences.Load();
    // Set after Load, so the canvas is 1024 by 768 whatever the stored preferences held.
    gPreferences.canvasWidth = 1024.0f;
    gPreferences.canvasHeight = 768.0f;
    if (chdir(gPreferences.dataDirectory.c_str()) != 0) {
        // Nothing depends on it: every asset path starts with dataDirectory.
    }

    screenPopup->removeAllItems();
    for (const KEDisplayMode &mode : modes) screenPopup->addItemWithTitle(mode.modeDescription());
    if (modes.empty()) screenPopup->setEnabled(false);
    // No match leaves the popup's own selection; when two modes share the stored size, the later
    // one ends up selected.
    for (size_t i = 0; i < modes.size(); ++i) {
        if (modes[i].width() == gPreferences.screenWidth && modes[i].height() == gPreferences.screenHeight)
            screenPopup->selectItemAtIndex(int(i));
    }
    fullscreenCheck->setState(gPreferences.fullscreen != 0);
}

// The size of the popup's selected mode; the stored size stays when the list is
// empty or nothing valid is selected.
void Controller::StoreSelectedSize() {
    const std::vector<KEDisplayMode> modes = ListModes();
    const int selected = screenPopup->indexOfSelectedItem();
    if (selected < 0 || size_t(selected) >= modes.size()) return;
    gPreferences.screenWidth = int(modes[size_t(selected)].width());
    gPreferences.screenHeight = int(modes[size_t(selected)].height());
}

void Controller::FillKeyBindings() const {
    for (const ControlEntry &entry : controlEntries) {
        if (entry.value.empty()) continue;  // no key to take
        // Only the first character counts, in lower case: "W" binds 119. The unsigned cast matters
        // because tolower is undefined for negative values other than EOF.
        const unsigned char first = static_cast<unsigned char>(entry.value[0]);
        KEKeyBindings::Instance()->keys[entry.name] = std::tolower(first);
    }
}

void Controller::runPress() {
    gPreferences.fullscreen = fullscreenCheck->state() ? 1 : 0;
    StoreSelectedSize();
    gPreferences.trilinearFiltering = trilinearFilteringCheck->state() ? 1 : 0;
    gPreferences.vblSync = vblSyncCheck->state() ? 1 : 0;
    window->close();
    // Saved before gameMain, so the choices are kept however the game ends. The key bindings go to
    // KEKeyBindings, not into gPreferences.
    gPreferences.Save();
    FillKeyBindings();
    services.gameMain(gArgCount, gArgv);
}

void Controller::serverBrowserPress() {
    const std::string path = services.bundlePath + "/" + kServerBrowserName;
    std::fprintf(stderr, "open %s\n", path.c_str());
    services.openApplication(path);
    gPreferences.Save();
    services.exit(0);
}

void Controller::quitPress() { services.exit(0); }
