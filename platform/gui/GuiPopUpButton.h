#ifndef PLATFORM_GUI_POP_UP_BUTTON_H
#define PLATFORM_GUI_POP_UP_BUTTON_H

#include <string>

// A popup list of titles showing one selected item, as the launcher's controller
// sees it. Items are numbered from 0 in the order they were added.
class GuiPopUpButton {
public:
    virtual ~GuiPopUpButton() = default;
    virtual void removeAllItems() = 0;
    // Appends an item; the first item added to an empty popup becomes the selected one.
    virtual void addItemWithTitle(const std::string &title) = 0;
    virtual void selectItemAtIndex(int index) = 0;  // an index out of range selects nothing
    virtual int indexOfSelectedItem() const = 0;    // -1 when no item is selected
    virtual void setEnabled(bool enabled) = 0;
};

#endif
