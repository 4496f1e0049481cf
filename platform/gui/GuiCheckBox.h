#ifndef PLATFORM_GUI_CHECK_BOX_H
#define PLATFORM_GUI_CHECK_BOX_H

// A check box of a window, as the launcher's controller sees it.
class GuiCheckBox {
public:
    virtual ~GuiCheckBox() = default;
    virtual bool state() const = 0;        // true while checked
    virtual void setState(bool checked) = 0;
};

#endif
