#include "widgets/EditorTouchWatch.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QWidget>

namespace {

// The dynamic property of an editor that refused the user's typing in words itself.
const char *const kTypingRefused = "kvtTypingRefused";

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

// Whether a key's text is something typed: printable characters only (no Backspace, no Tab).
bool typesText(const QString &text) {
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (!c.isPrint())
            return false;
    return true;
}

// Whether a key pressed now reaches this widget of the editor first: it has the focus, or, with
// the focus outside the editor, it is the editor.
bool arrivesFirstAt(const QWidget *watched, const QWidget *editor) {
    const QWidget *focus = QApplication::focusWidget();
    if (focus && (focus == editor || editor->isAncestorOf(focus)))
        return watched == focus;
    return watched == editor;
}

}  // namespace

CEditorTouchWatch::CEditorTouchWatch(QObject *parent) : QObject(parent) {}

void CEditorTouchWatch::watch(QWidget *editor, bool touched, const QString &openingText) {
    if (!editor || editor == m_editor)
        return;
    if (m_editor)
        m_editor->disconnect(this);
    m_editor = editor;
    m_touched = touched;
    m_typed = touched ? openingText : QString();
    m_typedAfterOpening = false;
    m_otherTouch = touched && !typesText(openingText);
    m_textChanged = false;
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
    // The line typed into: the editor itself or the one inside it (a spin box's, a date editor's).
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line)
        line = editor->findChild<QLineEdit *>();
    if (line)
        connect(line, &QLineEdit::textChanged, this, &CEditorTouchWatch::textChanged);
    if (auto *choices = qobject_cast<QComboBox *>(editor)) {
        connect(choices, &QComboBox::currentIndexChanged, this, &CEditorTouchWatch::valueChanged);
        connect(choices, &QComboBox::currentTextChanged, this, &CEditorTouchWatch::valueChanged);
    }
}

bool CEditorTouchWatch::untouched(const QWidget *editor) const {
    return editor && editor == m_editor && (!m_touched || editor->property(kTypingRefused).toBool());
}

void CEditorTouchWatch::markTypingRefused(QWidget *editor, bool refused) {
    if (editor && editor->property(kTypingRefused).toBool() != refused)
        editor->setProperty(kTypingRefused, refused);
}

void CEditorTouchWatch::textChanged() {
    // Only the line of the editor followed now: one of an editor followed before says nothing.
    auto *line = qobject_cast<QWidget *>(sender());
    if (m_loading == 0 && m_editor && line && (line == m_editor || m_editor->isAncestorOf(line)))
        m_textChanged = true;
}

QString CEditorTouchWatch::refusedTyping(const QWidget *editor) const {
    if (!editor || editor != m_editor || !m_typedAfterOpening || m_otherTouch || m_textChanged ||
        untouched(editor) || !(shownValue(m_editor) == m_opened))
        return {};
    return m_typed;
}

void CEditorTouchWatch::valueChanged() {
    if (!m_editor || sender() != m_editor)
        return;
    // A value the program loads is the one to compare with; a signal that repeats the value (a
    // date editor says its value again on Return) changes nothing.
    const QVariant now = shownValue(m_editor);
    if (m_loading > 0) {
        m_opened = now;
    } else if (!(now == m_opened)) {
        m_touched = true;
        // A value the user gave after a refusal (a date from the pop-up) is the editor's to write.
        markTypingRefused(m_editor, false);
    }
}

bool CEditorTouchWatch::eventFilter(QObject *watched, QEvent *event) {
    if (m_editor && watched->isWidgetType() &&
        (watched == m_editor || m_editor->isAncestorOf(static_cast<QWidget *>(watched)))) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto &key = *static_cast<QKeyEvent *>(event);
            if (movesOnOnly(key))
                break;
            m_touched = true;
            // A key goes to the part of the editor that has the focus and may pass on to the
            // editor itself: each press is counted where it arrived first.
            if (!arrivesFirstAt(static_cast<QWidget *>(watched), m_editor))
                break;
            if (typesText(key.text()) && !(key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
                m_typed += key.text();
                m_typedAfterOpening = true;
            } else {
                m_otherTouch = true;
            }
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::InputMethod:
        case QEvent::Drop:
            m_touched = true;
            m_otherTouch = true;
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
