#include "widgets/ToolButtonEx.h"

#include <QAction>
#include <QButtonGroup>
#include <QHelpEvent>
#include <QToolBox>
#include <QToolTip>

namespace {

QButtonGroup *&sharedGroup() {
    static QButtonGroup *group = nullptr;
    return group;
}

QPointer<QToolBox> &sharedToolBox() {
    static QPointer<QToolBox> toolBox;
    return toolBox;
}

QToolButtonEx::ViewNameProvider &nameProvider() {
    static QToolButtonEx::ViewNameProvider provider;
    return provider;
}

}  // namespace

const QString &QToolButtonEx::uncheckedStyleSheet() {
    static const QString sheet = QStringLiteral(
        "QToolButton { background-color: rgba(0,0,0,0); }QToolButton::hover{ \tbackground-color: "
        "qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,\tstop: 0 rgb(255, 170, 0), stop: 1 #dadbde);"
        "border: 1px solid rgb(0, 0, 127);}");
    return sheet;
}

const QString &QToolButtonEx::checkedStyleSheet() {
    static const QString sheet = QStringLiteral(
        "QToolButton { background-color: rgba(0,0,0,0); }QToolButton:checked{ background-color: "
        "qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,\tstop: 0 rgb(206, 86, 6), stop: 1 #dadbde);"
        "border: 1px solid rgb(0, 0, 127);}QToolButton::hover{ \tbackground-color: "
        "qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,\tstop: 0 rgb(206, 86, 6), stop: 1 #dadbde);"
        "border: 1px solid rgb(0, 0, 127);}");
    return sheet;
}

QToolButtonEx::QToolButtonEx(QWidget *page) : QToolButton(page), m_page(page) {
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setCheckable(true);
    setStyleSheet(uncheckedStyleSheet());
    setMouseTracking(true);
    if (!sharedGroup()) {
        sharedGroup() = new QButtonGroup;
        sharedGroup()->setExclusive(true);
    }
    sharedGroup()->addButton(this);
    connect(this, &QToolButton::toggled, this, &QToolButtonEx::updateButtonUi);
}

QToolButtonEx::~QToolButtonEx() {
    if (QButtonGroup *group = sharedGroup()) {
        group->removeButton(this);
        if (group->buttons().isEmpty()) {
            delete group;
            sharedGroup() = nullptr;
        }
    }
}

QButtonGroup *QToolButtonEx::buttonGroup() {
    return sharedGroup();
}

void QToolButtonEx::setToolBox(QToolBox *toolBox) {
    sharedToolBox() = toolBox;
}

void QToolButtonEx::setViewNameProvider(ViewNameProvider provider) {
    nameProvider() = std::move(provider);
}

QString QToolButtonEx::captionFromName(const QString &name) {
    const QStringList words = name.split(QLatin1Char(' '));  // empty words kept
    if (words.size() < 2)
        return words.value(0);
    qsizetype longest = 0;
    for (const QString &word : words)
        longest = std::max(longest, word.size());
    if (longest == 0)
        return {};
    QString caption;
    QString line;
    for (qsizetype k = 0; k < words.size(); ++k) {
        line += words.at(k) + QLatin1Char(' ');
        const bool last = k == words.size() - 1;
        if (line.size() >= longest || last || line.size() + words.at(k + 1).size() > longest) {
            line.chop(1);
            caption += line + QLatin1Char('\n');
            line.clear();
        }
    }
    while (caption.endsWith(QLatin1Char(' ')) || caption.endsWith(QLatin1Char('\n')))
        caption.chop(1);
    return caption;
}

void QToolButtonEx::setViewId(const QUuid &viewId) {
    m_viewId = viewId;
    const QString name = nameProvider() ? nameProvider()(viewId) : QString();
    setText(captionFromName(name));
}

void QToolButtonEx::setAction(QAction *action) {
    if (!action || action == m_action)
        return;
    if (m_action) {
        disconnect(m_action, &QAction::toggled, this, &QToolButton::setChecked);
        disconnect(m_action, &QAction::toggled, this, &QToolButton::clicked);
    }
    m_action = action;
    action->setCheckable(true);
    action->setChecked(isChecked());
    connect(action, &QAction::toggled, this, &QToolButton::setChecked);
    connect(action, &QAction::toggled, this, &QToolButton::clicked);
}

void QToolButtonEx::updateButtonUi() {
    setStyleSheet(isChecked() ? checkedStyleSheet() : uncheckedStyleSheet());
    if (m_action)
        m_action->setChecked(isChecked());
    QToolBox *toolBox = sharedToolBox();
    if (toolBox && isChecked() && !isVisible()) {
        const int page = toolBox->indexOf(m_page);
        if (page >= 0)
            toolBox->setCurrentIndex(page);
        setVisible(true);
    }
}

bool QToolButtonEx::event(QEvent *event) {
    if (event->type() == QEvent::ToolTip) {
        const QString text = toolTip();
        if (text.isEmpty()) {
            event->ignore();
            return true;
        }
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), text);
        return true;
    }
    return QToolButton::event(event);
}

void QToolButtonEx::setButtonsEnabled(bool enabled) {
    QButtonGroup *group = sharedGroup();
    if (!group)
        return;
    group->setExclusive(enabled);
    if (!enabled) {
        if (QAbstractButton *checked = group->checkedButton())
            checked->toggle();
    }
    const QList<QAbstractButton *> buttons = group->buttons();
    for (QAbstractButton *button : buttons) {
        if (button->isEnabled() == enabled)
            continue;
        button->setChecked(false);
        button->setEnabled(enabled);
        if (auto *ex = qobject_cast<QToolButtonEx *>(button)) {
            if (ex->m_action && ex->m_action->isEnabled() != enabled)
                ex->m_action->setEnabled(enabled);
        }
    }
}
