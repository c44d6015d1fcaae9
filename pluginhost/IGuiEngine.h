#pragma once
// The host GUI objects a plug-in fills: its menu, its toolbar and its actions. Plain abstract
// classes with a fixed slot order and no virtual destructor; the plug-in never deletes a host
// object, and the host never deletes a delegate. Texts are UTF-8.

#include <list>

#include "sdk/PluginString.h"

namespace plugin {

// The plug-in's own callback object, called when one of its actions fires.
class IActionDelegate {
public:
    // A non-checkable action fired.
    virtual void triggered() = 0;
    // A checkable action fired; checked is the state after the toggle.
    virtual void toggled(bool checked) = 0;

protected:
    ~IActionDelegate() = default;
};

class IAction {
public:
    virtual void setCheckable(bool checkable) = 0;
    virtual void setChecked(bool checked) = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual void setToolTip(const CPluginString &text) = 0;
    virtual void setStatusTip(const CPluginString &text) = 0;
    // Replaces the delegate; null removes it.
    virtual void setDelegate(IActionDelegate *delegate) = 0;
    virtual bool isCheckable() = 0;
    virtual bool isChecked() = 0;
    virtual bool isEnabled() = 0;
    // The icon becomes a pixmap read from image lines in XPM form; the caller keeps the lines.
    virtual void setIcon(const char *const *xpm) = 0;

protected:
    ~IAction() = default;
};

class IMenu {
public:
    virtual void addAction(IAction *action) = 0;
    virtual void removeAction(IAction *action) = 0;
    virtual void addSeparator() = 0;
    // A new sub-menu appended to this menu and owned by it.
    virtual IMenu *addMenu(const CPluginString &title) = 0;

protected:
    ~IMenu() = default;
};

class IToolBar {
public:
    // Appends the action and records it under its text.
    virtual void addAction(IAction *action) = 0;
    virtual void removeAction(IAction *action) = 0;
    virtual void addSeparator() = 0;

protected:
    ~IToolBar() = default;
};

// Creates the plug-in's menu (at most one), toolbar (at most one) and actions.
class IGuiEngine {
public:
    // The texts of the menu bar's top-level entries, in order.
    virtual std::list<CPluginString> getMenuTitles() = 0;
    // The plug-in's menu, inserted inside the top-level menu menuTitle before its item itemText.
    virtual IMenu *insertMenu(const CPluginString &menuTitle, const CPluginString &itemText,
                              const CPluginString &newTitle) = 0;
    // The plug-in's menu, inserted in the menu bar before the top-level menu menuTitle.
    virtual IMenu *insertTopLevelMenu(const CPluginString &menuTitle, const CPluginString &newTitle) = 0;
    // The plug-in's menu, appended to the menu bar.
    virtual IMenu *createMenu(const CPluginString &title) = 0;
    // The plug-in's toolbar, added to the main window.
    virtual IToolBar *createToolBar(const CPluginString &title) = 0;
    // A new action owned by the engine.
    virtual IAction *createAction(const CPluginString &text) = 0;

protected:
    ~IGuiEngine() = default;
};

}  // namespace plugin
