#include "views/sheet/editing/BaseDelegate.h"

#include "ui/MainFrame.h"
#include "ui/MessageBox.h"
#include "views/sheet/editing/HyperLinkEditor.h"
#include "views/sheet/editing/ItemEditorFactory.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QCoreApplication>
#include <QItemEditorFactory>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include <exception>
#include <utility>

void reopenAfterWriteError(const CBaseDelegate *delegate, const QModelIndex &index, const QString &message);

namespace {
// Undo and Redo keys belong to a cell editor only while it has typing of its own to take back or
// bring back; otherwise they reach the window's Undo and Redo, which end the edit and take back
// (or bring back) the plan's last step.
bool leavesUndoKeyToWindow(QObject *editor, QEvent *event) {
    auto *key = static_cast<QKeyEvent *>(event);
    const bool undo = key->matches(QKeySequence::Undo);
    if (!undo && !key->matches(QKeySequence::Redo))
        return false;
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line)
        if (auto *widget = qobject_cast<QWidget *>(editor))
            line = widget->findChild<QLineEdit *>();
    if (line && (undo ? line->isUndoAvailable() : line->isRedoAvailable()))
        return false;
    event->ignore();
    return true;
}

// Every live delegate, for the write-error route.
QList<const CBaseDelegate *> &liveDelegates() {
    static QList<const CBaseDelegate *> delegates;
    return delegates;
}

// The index mapped down through the proxies to the model that holds the data.
QModelIndex sourceIndexOf(QModelIndex index) {
    while (const auto *proxy = qobject_cast<const QAbstractProxyModel *>(index.model()))
        index = proxy->mapToSource(index);
    return index;
}
}  // namespace

CBaseDelegate::CBaseDelegate(QObject *parent) : QItemDelegate(parent), m_factory(std::make_unique<CItemEditorFactory>()) {
    setItemEditorFactory(m_factory.get());
    connect(this, &QAbstractItemDelegate::closeEditor, this, &CBaseDelegate::onEditorClosed);
    liveDelegates().append(this);
}

CBaseDelegate::~CBaseDelegate() {
    liveDelegates().removeAll(this);
}

QWidget *CBaseDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const {
    Q_UNUSED(option);
    if (m_editor || !index.isValid())
        return nullptr;
    // The editor is chosen by the type of the cell's value, and the view loads it at once: the
    // value read here serves both, so a list of every task is built once per opening.
    QVariant value = index.data(Qt::EditRole);
    const QItemEditorFactory *factory = itemEditorFactory() ? itemEditorFactory() : QItemEditorFactory::defaultFactory();
    QWidget *editor = factory->createEditor(value.userType(), parent);
    if (editor) {
        editor->setFocusPolicy(Qt::WheelFocus);
        m_editor = editor;
        m_editedIndex = index;
        m_openingEditor = editor;
        m_openingValue = std::move(value);
        emit const_cast<CBaseDelegate *>(this)->beginInplaceEdit(index);
    }
    return editor;
}

namespace {
// The line edit a user types into in an editor: the editor itself or the one inside it.
QLineEdit *typingFieldOf(QWidget *editor) {
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        return line;
    QWidget *proxy = editor;
    while (proxy->focusProxy())
        proxy = proxy->focusProxy();
    if (auto *line = qobject_cast<QLineEdit *>(proxy))
        return line;
    return editor->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
}
}  // namespace

void CBaseDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const {
    QVariant value;
    const bool opening = editor && editor == m_openingEditor && editor == m_editor && QModelIndex(m_editedIndex) == index;
    if (opening)
        value = std::move(m_openingValue);
    else
        value = index.data(Qt::EditRole);
    m_openingEditor = nullptr;
    m_openingValue = QVariant();
    if (!editor)
        return;
    const QByteArray name = editor->metaObject()->userProperty().name();
    if (name.isEmpty())
        return;
    // The cell changed under an open editor (its task was just created by the write of the cell
    // before, say): what the user typed stays, and an editor not typed into yet shows the new
    // value wholly selected, so that the first key replaces it as in a cell not being edited.
    QLineEdit *typing = opening ? nullptr : typingFieldOf(editor);
    if (typing && typing->isModified())
        return;
    const bool replaceable = typing && (typing->text().isEmpty() || typing->selectedText() == typing->text());
    if (!value.isValid())
        value = QVariant(editor->property(name.constData()).metaType());
    editor->setProperty(name.constData(), value);
    if (replaceable)
        typing->selectAll();
}

void CBaseDelegate::onEditorClosed(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) {
    if (!editor || editor != m_editor)
        return;
    m_editedIndex = QPersistentModelIndex();
    m_editor = nullptr;
    emit editorClosed(hint == QAbstractItemDelegate::SubmitModelCache);
}

void CBaseDelegate::forgetEditor(const QWidget *editor) {
    if (!editor || editor != m_editor)
        return;
    m_editedIndex = QPersistentModelIndex();
    m_editor = nullptr;
}

void CBaseDelegate::writeTextInstead(QWidget *editor, const QString &text) {
    m_textEditor = editor;
    m_text = text;
}

void CBaseDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const {
    static quint64 writes = 0;
    m_lastWritten = index;
    m_lastWriteSerial = ++writes;
    const auto write = [&] {
        if (editor && editor == m_textEditor) {
            m_textEditor = nullptr;
            model->setData(index, std::exchange(m_text, QString()), Qt::EditRole);
        } else {
            QItemDelegate::setModelData(editor, model, index);
        }
    };
    const bool current = editor && editor == m_editor && QModelIndex(m_editedIndex) == index;
    if (!current) {
        write();
        return;
    }
    auto *self = const_cast<CBaseDelegate *>(this);
    try {
        write();
    } catch (...) {
        self->onEditorClosed(editor, QAbstractItemDelegate::SubmitModelCache);
        throw;
    }
    self->onEditorClosed(editor, QAbstractItemDelegate::SubmitModelCache);
}

void CBaseDelegate::setModelDataReportingErrors(QWidget *editor, QAbstractItemModel *model,
                                                const QModelIndex &index) const {
    try {
        CBaseDelegate::setModelData(editor, model, index);
    } catch (const std::exception &error) {
        reopenAfterWriteError(this, index, QString::fromUtf8(error.what()));
    }
}

void reopenAfterWriteError(const CBaseDelegate *delegate, const QModelIndex &index, const QString &message) {
    showWarningMessage(QCoreApplication::translate("", "Message: %1").arg(message));
    if (auto *view = qobject_cast<QAbstractItemView *>(delegate->parent()))
        QMetaObject::invokeMethod(view, "edit", Qt::QueuedConnection, Q_ARG(QModelIndex, QModelIndex(index)));
}

void reportCellWriteError(const QModelIndex &index, const QString &message) {
    const QModelIndex source = sourceIndexOf(index);
    const CBaseDelegate *writer = nullptr;  // the latest one that wrote the cell
    for (const CBaseDelegate *delegate : liveDelegates()) {
        const QModelIndex written = delegate->m_lastWritten;
        if (written.isValid() && sourceIndexOf(written) == source &&
            (!writer || delegate->m_lastWriteSerial > writer->m_lastWriteSerial))
            writer = delegate;
    }
    if (writer)
        reopenAfterWriteError(writer, writer->m_lastWritten, message);
    else
        showWarningMessage(QCoreApplication::translate("", "Message: %1").arg(message));
}

void CBaseDelegate::commitByEnterKey(bool enter) {
    if (!m_editor)
        return;
    QKeyEvent press(QEvent::KeyPress, enter ? Qt::Key_Enter : Qt::Key_Return, QApplication::keyboardModifiers());
    QCoreApplication::sendEvent(m_editor, &press);
}

bool CBaseDelegate::eventFilter(QObject *object, QEvent *event) {
    if (event->type() == QEvent::ShortcutOverride && leavesUndoKeyToWindow(object, event))
        return true;
    if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            event->accept();
            // Qt keeps an editor open on Return while its text does not match the editor's
            // pattern, and keys the pattern refused would vanish without a word: the edit ends
            // and the model reads the text, refusing in words what is no value of the cell.
            if (auto *line = qobject_cast<QLineEdit *>(object); line && line == m_editor && !line->hasAcceptableInput()) {
                emit commitData(line);
                emit closeEditor(line, QAbstractItemDelegate::SubmitModelCache);
                return true;
            }
            break;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            event->accept();
            break;
        default:
            break;
        }
    } else if (event->type() == QEvent::FocusOut) {
        if (auto *hyperLink = qobject_cast<CHyperLinkEditor *>(object);
            hyperLink && hyperLink->keepsFocusWithin(QApplication::focusWidget())) {
            event->ignore();
            return true;
        }
    }
    return QItemDelegate::eventFilter(object, event);
}

void CBaseDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const {
    if (index.row() < 0 || index.column() < 0 || !index.model())
        return;
    if ((m_options & MarkReadOnly) && !(index.flags() & Qt::ItemIsEditable)) {
        const QVariant background = index.data(Qt::BackgroundRole);
        if (!background.canConvert<QColor>() || !background.value<QColor>().isValid()) {
            QStyleOptionViewItem readOnly(option);
            readOnly.state |= QStyle::State_ReadOnly;
            QItemDelegate::paint(painter, readOnly, index);
            return;
        }
    }
    QItemDelegate::paint(painter, option, index);
}

void CBaseDelegate::drawReadOnlyBackground(QPainter *painter, const QStyleOptionViewItem &, const QRect &rect) const {
    static const QBrush grey(QColor(224, 224, 224));
    painter->fillRect(rect, grey);
}

void CBaseDelegate::drawDisplay(QPainter *painter, const QStyleOptionViewItem &option, const QRect &rect,
                                const QString &text) const {
    if (!painter || rect.left() > rect.right() || rect.top() > rect.bottom())
        return;
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : !(option.state & QStyle::State_Active)  ? QPalette::Inactive
                                                                                 : QPalette::Active;
    QStyleOptionViewItem opt(option);
    if (isUpdatesLocked() || ((m_options & MarkReadOnly) && (opt.state & QStyle::State_ReadOnly))) {
        drawReadOnlyBackground(painter, opt, rect);
        opt.state &= ~QStyle::State_ReadOnly;
    }
    const bool selected = opt.state & QStyle::State_Selected;
    if (selected && (m_options & HighlightSelection))
        painter->fillRect(rect, opt.palette.brush(group, QPalette::Highlight));
    if (text.isEmpty())
        return;
    if (opt.state & QStyle::State_Editing) {
        painter->save();
        painter->setPen(opt.palette.color(group, QPalette::Text));
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
    switch (opt.displayAlignment & Qt::AlignHorizontal_Mask) {
    case Qt::AlignLeft:
        opt.textElideMode = Qt::ElideRight;
        break;
    case Qt::AlignRight:
        opt.textElideMode = Qt::ElideLeft;
        break;
    case Qt::AlignHCenter:
        opt.textElideMode = Qt::ElideMiddle;
        break;
    default:
        break;
    }
    const int margin = QApplication::style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, nullptr) + 1;
    const int width = rect.width() - margin;
    QString shown = text;
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    shown = opt.fontMetrics.elidedText(shown, opt.textElideMode, width);
    const int textHeight = opt.fontMetrics.boundingRect(shown).height();
    const int band = textAreaHeight();
    const int height = band == -1 ? std::max(textHeight, rect.height()) : std::max(textHeight, band - 1);
    const QRect textRect(rect.left() + margin, rect.top(), width, height);
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setLayoutDirection(opt.direction);
    const Qt::Alignment alignment =
        QStyle::visualAlignment(opt.direction, (opt.displayAlignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
    painter->drawText(textRect, int(alignment), shown);
    painter->restore();
}
