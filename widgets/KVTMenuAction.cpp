#include "widgets/KVTMenuAction.h"

#include <QAbstractButton>
#include <QAction>
#include <QIcon>

namespace {
QPixmap tilePicture(const QIcon &icon) {
    const QPixmap picture = icon.pixmap(QSize(64, 64), QIcon::Normal, QIcon::Off);
    if (picture.isNull())
        return picture;
    return picture.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}
}  // namespace

CKVTPushButton::CKVTPushButton(QAbstractButton *button, int column, int row)
    : CKVTMenuAction(column, row), m_button(button) {}

QPixmap CKVTPushButton::pixmap() const {
    return m_button ? tilePicture(m_button->icon()) : QPixmap();
}

QString CKVTPushButton::text() const {
    return m_button ? m_button->text() : QString();
}

void CKVTPushButton::activate() {
    if (m_button)
        m_button->click();
    CKVTMenuAction::activate();
}

CKVTAction::CKVTAction(QAction *action, int column, int row)
    : CKVTMenuAction(column, row), m_action(action) {}

QPixmap CKVTAction::pixmap() const {
    return m_action ? tilePicture(m_action->icon()) : QPixmap();
}

QString CKVTAction::text() const {
    return m_action ? m_action->text() : QString();
}

void CKVTAction::activate() {
    if (m_action)
        m_action->trigger();
    CKVTMenuAction::activate();
}
