/*
 * Builds the launcher window from GTK widgets and hides them behind the toolkit-free control
 * interfaces. Widgets holds the widget pointers and the actions; GTK's signal handlers get raw
 * pointers into it, so it has to stay at one address for as long as the window exists. A click
 * goes through RunAction to the stored action, and a close request goes through OnDelete to the
 * close action. However the window is destroyed, OnDestroy clears the pointers and ends a running
 * main loop, after which the controls do nothing. Init has to succeed before a dialog is
 * constructed.
 */
#include "platform/gui/GuiLauncherDialog.h"

#include <gtk/gtk.h>

namespace {

// A GTK check button; reads as unchecked once the window is gone.
class GtkCheck : public GuiCheckBox {
public:
    GtkWidget *widget = nullptr;
    bool state() const override {
        return widget && gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widget));
    }
    void setState(bool checked) override {
        if (widget) gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget), checked);
    }
};

// A GTK combo box of texts; selects nothing once the window is gone.
class GtkPopup : public GuiPopUpButton {
public:
    GtkWidget *widget = nullptr;
    void removeAllItems() override {
        if (widget) gtk_combo_box_text_remove_all(GTK_COMBO_BOX_TEXT(widget));
    }
    void addItemWithTitle(const std::string &title) override {
        if (!widget) return;
        gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(widget), title.c_str());
        // Appending to a GTK text combo box selects nothing, so item 0 is made active here
        // whenever no item is, also when a selection was cleared while items remained.
        if (indexOfSelectedItem() < 0) gtk_combo_box_set_active(GTK_COMBO_BOX(widget), 0);
    }
    void selectItemAtIndex(int index) override {
        // An index at or past the count turns into -1, GTK's value for no active item: with two
        // items, index 2 clears the selection.
        if (widget) gtk_combo_box_set_active(GTK_COMBO_BOX(widget), index < count() ? index : -1);
    }
    int indexOfSelectedItem() const override {
        return widget ? gtk_combo_box_get_active(GTK_COMBO_BOX(widget)) : -1;
    }
    void setEnabled(bool enabled) override {
        if (widget) gtk_widget_set_sensitive(widget, enabled);
    }

private:
    // Needs a live widget; the caller checks that first.
    int count() const {
        GtkTreeModel *model = gtk_combo_box_get_model(GTK_COMBO_BOX(widget));
        return gtk_tree_model_iter_n_children(model, nullptr);
    }
};

// The pointer leads to a slot of Widgets::actions, not to a copy, so an action set or replaced
// after the button was built is the one that runs. An empty slot makes the click do nothing.
void RunAction(GtkWidget *, gpointer action) {
    const auto &call = *static_cast<std::function<void()> *>(action);
    if (call) call();
}

GtkWidget *NewCheck(const char *label, GtkWidget *box, GtkCheck *control) {
    control->widget = gtk_check_button_new_with_mnemonic(label);
    gtk_box_pack_start(GTK_BOX(box), control->widget, FALSE, FALSE, 0);
    return control->widget;
}

}  // namespace

struct GuiLauncherDialog::Widgets {
    GtkWidget *window = nullptr;
    GtkWidget *buttons[3] = {nullptr, nullptr, nullptr};  // by Button
    GtkPopup popup;
    GtkCheck fullscreen, trilinear, vblSync;
    std::function<void()> actions[3];
    std::function<void()> closeAction;
    bool closed = false;

    void Build(const std::string &title);
    GtkWidget *ButtonRow();
    void Forget();
};

void GuiLauncherDialog::Widgets::Build(const std::string &title) {
    window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), title.c_str());
    gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
    gtk_container_set_border_width(GTK_CONTAINER(window), 12);

    GtkWidget *column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 8);
    gtk_container_add(GTK_CONTAINER(window), column);

    GtkWidget *modeRow = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
    GtkWidget *modeLabel = gtk_label_new_with_mnemonic("Screen _mode:");
    popup.widget = gtk_combo_box_text_new();
    // A label cannot take the focus itself, so its mnemonic, Alt+M, is passed on to the popup.
    gtk_label_set_mnemonic_widget(GTK_LABEL(modeLabel), popup.widget);
    gtk_box_pack_start(GTK_BOX(modeRow), modeLabel, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(modeRow), popup.widget, TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(column), modeRow, FALSE, FALSE, 0);

    NewCheck("_Fullscreen", column, &fullscreen);
    GtkWidget *trilinearWidget = NewCheck("_Trilinear filtering", column, &trilinear);
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(trilinearWidget), TRUE);
    NewCheck("_VBL sync", column, &vblSync);

    gtk_box_pack_end(GTK_BOX(column), ButtonRow(), FALSE, FALSE, 4);
}

GtkWidget *GuiLauncherDialog::Widgets::ButtonRow() {
    GtkWidget *row = gtk_button_box_new(GTK_ORIENTATION_HORIZONTAL);
    gtk_button_box_set_layout(GTK_BUTTON_BOX(row), GTK_BUTTONBOX_END);
    gtk_box_set_spacing(GTK_BOX(row), 8);
    // Indexed by Button, so the order must match the enum: RUN is 0, QUIT 1 and SERVER_BROWSER 2.
    const char *labels[3] = {"_Run", "_Quit", "_Server Browser"};
    // The packing order sets the order on screen, from left to right: Server Browser, Quit, Run.
    for (int which : {SERVER_BROWSER, QUIT, RUN}) {
        buttons[which] = gtk_button_new_with_mnemonic(labels[which]);
        g_signal_connect(buttons[which], "clicked", G_CALLBACK(RunAction), &actions[which]);
        gtk_box_pack_start(GTK_BOX(row), buttons[which], FALSE, FALSE, 0);
    }
    // GTK accepts a widget as the window's default only with this flag set; show() relies on it
    // when it grabs the default for Run.
    gtk_widget_set_can_default(buttons[RUN], TRUE);
    return row;
}

// Runs while GTK destroys the window, when the widget pointers are about to dangle. Null pointers
// turn later calls on the controls, press(), show(), run() and close() into no-ops. The actions
// are left in place, since one of them may have closed the window and still be running.
void GuiLauncherDialog::Widgets::Forget() {
    window = nullptr;
    for (GtkWidget *&button : buttons) button = nullptr;
    popup.widget = fullscreen.widget = trilinear.widget = vblSync.widget = nullptr;
    closed = true;
}

namespace {

// The window manager's close: the dialog's close action decides; without one
// the window goes.
gboolean OnDelete(GtkWidget *, GdkEvent *, gpointer data) {
    auto *widgets = static_cast<GuiLauncherDialog::Widgets *>(data);
    // FALSE lets GTK go on to destroy the window; TRUE below stops that, so the window stays
    // unless the action closes it.
    if (!widgets->closeAction) return FALSE;
    widgets->closeAction();
    return TRUE;
}

void OnDestroy(GtkWidget *, gpointer data) {
    static_cast<GuiLauncherDialog::Widgets *>(data)->Forget();
    // The window can also be destroyed with no main loop running, for instance by the destructor,
    // and gtk_main_quit() is only valid inside one.
    if (gtk_main_level() > 0) gtk_main_quit();
}

}  // namespace

bool GuiLauncherDialog::Init(int *argc, char ***argv) {
    // Has to come before GTK is initialised, as that is when it would adopt the environment's
    // locale.
    gtk_disable_setlocale();
    return gtk_init_check(argc, argv);
}

GuiLauncherDialog::GuiLauncherDialog(const std::string &title) : widgets(new Widgets) {
    widgets->Build(title);
    g_signal_connect(widgets->window, "delete-event", G_CALLBACK(OnDelete), widgets.get());
    g_signal_connect(widgets->window, "destroy", G_CALLBACK(OnDestroy), widgets.get());
}

// The body runs before the widgets member is freed, so the destroy handler still finds a valid
// Widgets.
GuiLauncherDialog::~GuiLauncherDialog() { close(); }

GuiPopUpButton &GuiLauncherDialog::screenPopup() { return widgets->popup; }
GuiCheckBox &GuiLauncherDialog::fullscreenCheck() { return widgets->fullscreen; }
GuiCheckBox &GuiLauncherDialog::trilinearFilteringCheck() { return widgets->trilinear; }
GuiCheckBox &GuiLauncherDialog::vblSyncCheck() { return widgets->vblSync; }

void GuiLauncherDialog::onPress(Button button, std::function<void()> action) {
    widgets->actions[button] = std::move(action);
}

void GuiLauncherDialog::onClose(std::function<void()> action) {
    widgets->closeAction = std::move(action);
}

void GuiLauncherDialog::show() {
    if (!widgets->window) return;
    gtk_widget_show_all(widgets->window);
    gtk_widget_grab_default(widgets->buttons[RUN]);
    gtk_widget_grab_focus(widgets->buttons[RUN]);
}

void GuiLauncherDialog::run() {
    // Without a window no destroy signal would come to end the loop, so it is not entered.
    if (widgets->window) gtk_main();
}

void GuiLauncherDialog::press(Button button) {
    // Emits the same "clicked" signal as the mouse does, so the action is run by RunAction before
    // this returns.
    if (widgets->buttons[button]) gtk_button_clicked(GTK_BUTTON(widgets->buttons[button]));
}

void GuiLauncherDialog::close() {
    if (!widgets->window) return;
    // The destroy signal is handled inside this call, so the window pointer is already null when
    // the events below are processed, and a close() made from one of them returns at once.
    gtk_widget_destroy(widgets->window);
    // Let GTK finish with the window, then wait until the X server has it gone.
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    gdk_display_sync(gdk_display_get_default());
}

bool GuiLauncherDialog::isOpen() const { return widgets->window != nullptr; }
