#include "app/plugins/ToolBarImpl.h"

#include "app/plugins/ActionImpl.h"
#include "ui/ExceptionReport.h"

namespace plugin {

ToolBarImpl::ToolBarImpl(const QString &title) : m_toolBar(new QToolBar(title)) {
    connect(m_toolBar, &QToolBar::actionTriggered, this, &ToolBarImpl::on_actionTriggered);
}

ToolBarImpl::~ToolBarImpl() { delete m_toolBar.data(); }

void ToolBarImpl::addAction(IAction *action) {
    ActionImpl *host = ActionImpl::fromInterface(action);
    if (!host || !m_toolBar)
        return;
    m_toolBar->addAction(host->action());
    m_actions.insert(host->action()->text(), host);
}

void ToolBarImpl::removeAction(IAction *action) {
    ActionImpl *host = ActionImpl::fromInterface(action);
    if (!host)
        return;
    const auto it = m_actions.constFind(host->action()->text());
    if (it == m_actions.constEnd() || it.value() != host)
        return;
    m_actions.erase(it);
    if (m_toolBar)
        m_toolBar->removeAction(host->action());
}

void ToolBarImpl::addSeparator() {
    if (m_toolBar)
        m_toolBar->addSeparator();
}

bool ToolBarImpl::holds(const QAction *action) const {
    for (const ActionImpl *host : m_actions) {
        if (host->action() == action)
            return true;
    }
    return false;
}

void ToolBarImpl::on_actionTriggered(QAction *action) {
    ActionImpl *host = m_actions.value(action->text());
    if (host)
        runReportingExceptions([host] { host->trigger(); });
}

}  // namespace plugin
