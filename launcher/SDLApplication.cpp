/*
 * Builds the launcher from its parts and runs its event loop. The arguments are kept first, then
 * the dialog and the controller are created, connected and filled before the window shows. From
 * then on button presses reach the controller through callbacks, and its way out to the system is
 * the set of services built here.
 */
#include "launcher/SDLApplication.h"

#include <cstdio>
#include <cstdlib>

#include "launcher/Controller.h"
#include "launcher/SDLMain.h"
#include "platform/bundle/Bundle.h"
#include "platform/display/DisplayModes.h"
#include "platform/gui/GuiLauncherDialog.h"

namespace {

Controller::Services SystemServices(void (*gameMain)(int, char **)) {
    Controller::Services services;
    services.queryModes = DisplayQueryModes;
    services.homeDirectory = BundleHomeDirectory();
    services.bundlePath = BundlePath();
    services.openApplication = [](const std::string &path) { BundleOpenApplication(path); };
    services.gameMain = gameMain;
    // std::exit does not unwind the stack, so the dialog and controller in Main are not destroyed
    // on this way out.
    services.exit = [](int status) { std::exit(status); };
    return services;
}

// Connects the controller's outlets and the window's buttons, as a window
// description file would.
void Connect(Controller &controller, GuiLauncherDialog &dialog) {
    // The controller gets pointers into the dialog, and the callbacks hold a reference to the
    // controller, so both must live as long as events are handled; Main keeps them as locals
    // around run.
    controller.fullscreenCheck = &dialog.fullscreenCheck();
    controller.screenPopup = &dialog.screenPopup();
    controller.window = &dialog;
    controller.vblSyncCheck = &dialog.vblSyncCheck();
    controller.trilinearFilteringCheck = &dialog.trilinearFilteringCheck();
    dialog.onPress(GuiLauncherDialog::RUN, [&controller] { controller.runPress(); });
    dialog.onPress(GuiLauncherDialog::QUIT, [&controller] { controller.quitPress(); });
    dialog.onPress(GuiLauncherDialog::SERVER_BROWSER, [&controller] { controller.serverBrowserPress(); });
    // Closing the window is quitting: nothing else could bring it back.
    dialog.onClose([&controller] { controller.quitPress(); });
}

}  // namespace

int SDLApplication::Main(int argc, char **argv, void (*gameMain)(int, char **)) {
    // Has to precede Init, which gets pointers to argc and argv and may change them; the kept
    // array is a separate copy.
    SDLMain::KeepArguments(argc, argv);
    if (!GuiLauncherDialog::Init(&argc, &argv)) {
        std::fprintf(stderr, "Brassvale: cannot open the launcher window: no X display (is DISPLAY set?)\n");
        return 1;
    }
    GuiLauncherDialog dialog("Brassvale Launcher");
    Controller controller(SystemServices(gameMain));
    Connect(controller, dialog);
    // Needs the outlets from Connect, because it uses the popup and the full-screen check box
    // without a null test.
    controller.awakeFromNib();
    SDLMain::applicationDidFinishLaunching();
    dialog.show();
    dialog.run();
    return 0;
}
