#include "widgets/EditingTableView.h"

#include <QDate>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMetaProperty>
#include <QTime>
#include <QTimerEvent>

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

// A cell that shows nothing: no value, an empty text or a null date or time.
bool emptyCell(const QModelIndex &index) {
    const QVariant shown = index.data(Qt::DisplayRole);
    switch (shown.metaType().id()) {
    case QMetaType::UnknownType:
        return true;
    case QMetaType::QString:
        return shown.toString().isEmpty();
    case QMetaType::QDate:
        return !shown.toDate().isValid();
    case QMetaType::QDateTime:
        return !shown.toDateTime().isValid();
    case QMetaType::QTime:
        return !shown.toTime().isValid();
    default:
        return false;
    }
}

}  // namespace

CEditingTableView::CEditingTableView(QWidget *parent) : QTableView(parent) {
    setEditTriggers(SelectedClicked | AnyKeyPressed);
}

bool CEditingTableView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) {
    if (!m_secondClick.isClick(trigger)) {
        if (!QTableView::edit(index, trigger, event))
            return false;
        watchEditor(index, trigger == AnyKeyPressed && event && event->type() == QEvent::KeyPress);
        return true;
    }
    // An open editor takes the focus, the delegate takes its mouse event.
    if (QTableView::edit(index, NoEditTriggers, event))
        return true;
    return m_secondClick.start(*this, index);
}

void CEditingTableView::timerEvent(QTimerEvent *event) {
    if (!m_secondClick.owns(event)) {
        QTableView::timerEvent(event);
        return;
    }
    const QModelIndex clicked = m_secondClick.take();
    if (clicked.isValid() && clicked == currentIndex() && state() != EditingState)
        edit(clicked);
}

void CEditingTableView::focusOutEvent(QFocusEvent *event) {
    // Once the focus has gone (to another window, or to a dialog a shortcut opened) the click's
    // editor is no longer wanted: it would take keys meant for elsewhere.
    m_secondClick.stop();
    QTableView::focusOutEvent(event);
}

void CEditingTableView::keyPressEvent(QKeyEvent *event) {
    // Return in an open editor ends the edit (the delegate commits it) and stops here, short of
    // the dialog's default button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() == EditingState) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void CEditingTableView::watchEditor(const QModelIndex &index, bool touched) {
    QWidget *editor = indexWidget(index);
    if (!editor || editor == m_editor)
        return;
    m_editor = editor;
    m_editorCell = index;
    m_editorTouched = touched;
    editor->installEventFilter(this);
    for (QWidget *part : editor->findChildren<QWidget *>())
        part->installEventFilter(this);
    // A value changed after the editor opened (a choice from its pop-up) counts as typed too.
    const QMetaProperty value = editor->metaObject()->userProperty();
    const int touch = metaObject()->indexOfSlot("markEditorTouched()");
    if (value.isValid() && value.hasNotifySignal())
        connect(editor, value.notifySignal(), this, metaObject()->method(touch));
    if (auto *dates = qobject_cast<QDateTimeEdit *>(editor))
        connect(dates, &QDateTimeEdit::dateTimeChanged, this, &CEditingTableView::markEditorTouched);
}

void CEditingTableView::markEditorTouched() {
    if (sender() && sender() == m_editor)
        m_editorTouched = true;
}

bool CEditingTableView::eventFilter(QObject *watched, QEvent *event) {
    if (!m_editorTouched && m_editor && watched->isWidgetType() &&
        (watched == m_editor || m_editor->isAncestorOf(static_cast<QWidget *>(watched)))) {
        switch (event->type()) {
        case QEvent::KeyPress:
            m_editorTouched = !movesOnOnly(*static_cast<QKeyEvent *>(event));
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            m_editorTouched = true;
            break;
        default:
            break;
        }
    }
    return QTableView::eventFilter(watched, event);
}

void CEditingTableView::commitData(QWidget *editor) {
    // An editor opens on a value of its own in an empty cell (a date editor on today): left
    // untouched, it has nothing to write there.
    if (editor && editor == m_editor && !m_editorTouched) {
        if (m_editorCell.isValid() && emptyCell(m_editorCell))
            return;
    }
    QTableView::commitData(editor);
}

void CEditingTableView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) {
    if (editor == m_editor)
        m_editor = nullptr;
    QTableView::closeEditor(editor, hint);
}
