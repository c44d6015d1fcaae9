#pragma once
// Enabled states of the main window's actions. Commands whose handlers are not part of the
// program yet are marked once and stay disabled whatever the active document asks; every state
// is set only when it differs.

#include <QAction>
#include <QVariant>

inline void markUnbuilt(QAction *action) {
    action->setProperty("kvtUnbuilt", true);
    action->setEnabled(false);
}

// The command's handler exists after all (its dialog was installed).
inline void markBuilt(QAction *action) {
    action->setProperty("kvtUnbuilt", false);
}

inline bool isUnbuilt(const QAction *action) {
    return action && action->property("kvtUnbuilt").toBool();
}

inline void enable(QAction *action, bool enabled) {
    if (!action)
        return;
    enabled = enabled && !isUnbuilt(action);
    if (action->isEnabled() != enabled)
        action->setEnabled(enabled);
}
