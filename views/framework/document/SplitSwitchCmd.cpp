/*
 * Switches a document window's split as one undo step; the text is chosen from the state at
 * construction, before the first redo, so it names what that redo does.
 */
#include "views/framework/document/SplitSwitchCmd.h"

#include "views/framework/document/MdiChild.h"

#include <QAction>
#include <QCoreApplication>

CSplitSwitchCmd::CSplitSwitchCmd(CMdiChild *window, QAction *action) : m_window(window), m_action(action) {
    const bool split = window && window->isSplit();
    setText(split ? QCoreApplication::translate("", "Remove Split Window")
                  : QCoreApplication::translate("", "Split Window"));
}

void CSplitSwitchCmd::switchSplit() {
    if (!m_window)
        return;
    m_window->toggleSplit();
    if (m_action)
        m_action->setChecked(m_window->isSplit());
}
