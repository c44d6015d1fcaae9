#pragma once
// plugin::ToolBarImpl: a plug-in's toolbar. Its QToolBar is made without a parent (the main window
// takes it in) and deleted with this object. Actions on it are recorded by their text: a trigger
// reaches the action recorded last under the text of the QAction that fired.

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QToolBar>

#include "pluginhost/IGuiEngine.h"

Q_DECLARE_INTERFACE(plugin::IToolBar, "IToolBar")

namespace plugin {

class ActionImpl;

class ToolBarImpl : public QObject, public IToolBar {
    Q_OBJECT
    Q_INTERFACES(plugin::IToolBar)

public:
    explicit ToolBarImpl(const QString &title);
    ~ToolBarImpl() override;

    void addAction(IAction *action) override;
    // Removes the action only when it is the one recorded under its current text.
    void removeAction(IAction *action) override;
    void addSeparator() override;

    QToolBar *toolBar() const { return m_toolBar; }
    // Whether one of the recorded actions wraps the QAction.
    bool holds(const QAction *action) const;

private slots:
    void on_actionTriggered(QAction *action);

private:
    QPointer<QToolBar> m_toolBar;        // owned
    QMap<QString, ActionImpl *> m_actions;  // by action text; the actions belong to the GUI engine
};

}  // namespace plugin
