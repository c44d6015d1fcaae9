#include "widgets/EditorTouchWatch.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QWidget>

namespace {

// Keys that leave an editor or move on from it, and modifiers alone: no value typed.
bool movesOnOnly(const QKeyEvent &key) {
    switch (key.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
        return true;
    default:
        return false;
    }
}

// The editor's value as far as a change of it can be told: a date editor's date and time, a list's
// choice and text, else its user property.
QVariant shownValue(const QWidget *editor) {
    if (const auto *dates = qobject_cast<const QDateTimeEdit *>(editor))
        return dates->dateTime();
    if (const auto *choices = qobject_cast<const QComboBox *>(editor))
        return QVariantList{choices->currentIndex(), choices->currentText()};
    const QMetaProperty value = editor->metaObject()->userProperty();
    return value.isValid() ? value.read(editor) : QVariant();
}

}  // namespace

CEditorTouchWatch::CEditorTouchWatch(QObject *parent) : QObject(parent) {}

void CEditorTouchWatch::watch(QWidget *editor, bool touched) {
    if (!editor || editor == m_editor)
        return;
    if (m_editor)
        m_editor->disconnect(this);
    m_editor = editor;
    m_touched = touched;
    m_opened = shownValue(editor);
    editor->installEventFilter(this);
    for (QWidget *part : editor->findChildren<QWidget *>())
        part->installEventFilter(this);
    // A value changed after the editor opened (a choice from its pop-up) counts as typed too.
    const QMetaProperty value = editor->metaObject()->userProperty();
    if (value.isValid() && value.hasNotifySignal())
        connect(editor, value.notifySignal(), this, metaObject()->method(metaObject()->indexOfSlot("valueChanged()")));
    if (auto *dates = qobject_cast<QDateTimeEdit *>(editor))
        connect(dates, &QDateTimeEdit::dateTimeChanged, this, &CEditorTouchWatch::valueChanged);
    if (auto *choices = qobject_cast<QComboBox *>(editor)) {
        connect(choices, &QComboBox::currentIndexChanged, this, &CEditorTouchWatch::valueChanged);
        connect(choices, &QComboBox::currentTextChanged, this, &CEditorTouchWatch::valueChanged);
    }
}

bool CEditorTouchWatch::untouched(const QWidget *editor) const {
    return editor && editor == m_editor && !m_touched;
}

void CEditorTouchWatch::valueChanged() {
    if (!m_editor || sender() != m_editor)
        return;
    // A value the program loads is the one to compare with; a signal that repeats the value (a
    // date editor says its value again on Return) changes nothing.
    const QVariant now = shownValue(m_editor);
    if (m_loading > 0)
        m_opened = now;
    else if (!(now == m_opened))
        m_touched = true;
}

bool CEditorTouchWatch::eventFilter(QObject *watched, QEvent *event) {
    if (!m_touched && m_editor && watched->isWidgetType() &&
        (watched == m_editor || m_editor->isAncestorOf(static_cast<QWidget *>(watched)))) {
        switch (event->type()) {
        case QEvent::KeyPress:
            m_touched = !movesOnOnly(*static_cast<QKeyEvent *>(event));
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::InputMethod:
        case QEvent::Drop:
            m_touched = true;
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
