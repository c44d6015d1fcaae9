#pragma once
// plugin::ActionImpl: a host action handed to a plug-in. Not a QObject: it wraps one QAction,
// made with the action's text and no parent, and the plug-in's delegate. Deleting it deletes the
// QAction, which takes it out of every menu and toolbar it was added to.

#include <QAction>

#include <memory>

#include "pluginhost/IGuiEngine.h"

namespace plugin {

class ActionImpl : public IAction {
public:
    explicit ActionImpl(const QString &text);
    virtual ~ActionImpl();
    ActionImpl(const ActionImpl &) = delete;
    ActionImpl &operator=(const ActionImpl &) = delete;

    void setCheckable(bool checkable) override;
    void setChecked(bool checked) override;
    void setEnabled(bool enabled) override;
    void setToolTip(const CPluginString &text) override;
    void setStatusTip(const CPluginString &text) override;
    void setDelegate(IActionDelegate *delegate) override { m_delegate = delegate; }
    bool isCheckable() override;
    bool isChecked() override;
    bool isEnabled() override;
    void setIcon(const char *const *xpm) override;

    // Calls the delegate: toggled with the checked state for a checkable action, triggered
    // otherwise; nothing without a delegate.
    void trigger();

    QAction *action() const { return m_action.get(); }

    // The host action behind a plug-in's pointer; null for any other IAction.
    static ActionImpl *fromInterface(IAction *action) { return dynamic_cast<ActionImpl *>(action); }

private:
    std::unique_ptr<QAction> m_action;      // owned, no parent
    IActionDelegate *m_delegate = nullptr;  // the plug-in's, not owned; null until set
};

}  // namespace plugin
