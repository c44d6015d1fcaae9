#include "app/plugins/ActionImpl.h"

#include <QIcon>
#include <QPixmap>

#include "pluginhost/PluginText.h"

namespace plugin {

ActionImpl::ActionImpl(const QString &text) : m_action(std::make_unique<QAction>(text)) {}

ActionImpl::~ActionImpl() = default;

void ActionImpl::setCheckable(bool checkable) { m_action->setCheckable(checkable); }
void ActionImpl::setChecked(bool checked) { m_action->setChecked(checked); }
void ActionImpl::setEnabled(bool enabled) { m_action->setEnabled(enabled); }
void ActionImpl::setToolTip(const CPluginString &text) { m_action->setToolTip(fromPluginUtf8(text)); }
void ActionImpl::setStatusTip(const CPluginString &text) { m_action->setStatusTip(fromPluginUtf8(text)); }
bool ActionImpl::isCheckable() { return m_action->isCheckable(); }
bool ActionImpl::isChecked() { return m_action->isChecked(); }
bool ActionImpl::isEnabled() { return m_action->isEnabled(); }

void ActionImpl::setIcon(const char *const *xpm) {
    if (xpm)
        m_action->setIcon(QIcon(QPixmap(xpm)));
}

void ActionImpl::trigger() {
    if (!m_delegate)
        return;
    if (m_action->isCheckable())
        m_delegate->toggled(m_action->isChecked());
    else
        m_delegate->triggered();
}

}  // namespace plugin
