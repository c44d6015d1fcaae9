#pragma once
// CBaseDelegate: the item delegate of every table of the program. It opens editors through
// CItemEditorFactory, keeps at most one editor open and announces its opening and closing, paints
// cells that cannot be edited on a light grey (224,224,224), and draws cell texts elided by their
// alignment inside a text band (the whole cell here, the top 24 pixels in task tables).
// CSimpleTableDelegate is the delegate of the plain tables.

#include <QItemDelegate>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QVariant>

#include <memory>

class CItemEditorFactory;

class CBaseDelegate : public QItemDelegate {
    Q_OBJECT

public:
    enum Option {
        HighlightSelection = 1,  // selected cells are filled with the highlight brush
        MarkReadOnly = 2,        // cells that cannot be edited are painted grey
    };

    explicit CBaseDelegate(QObject *parent = nullptr);
    ~CBaseDelegate() override;

    int options() const { return m_options; }
    void setOptions(int options) { m_options = options; }

    // The open editor and its cell; null and invalid while none is open.
    QWidget *currentEditor() const { return m_editor; }
    QModelIndex editedIndex() const { return m_editedIndex; }
    // The next write of this editor writes the text instead of the editor's value: the keys the
    // user typed that the editor did not take (CEditorTouchWatch::refusedTyping).
    void writeTextInstead(QWidget *editor, const QString &text);
    // Sends the open editor Enter (true) or Return (false), which commits and closes it.
    void commitByEnterKey(bool enter);
    // The view closed the editor itself (a structure edit ends the edit first): it is no longer
    // the open one. Says nothing: the edit neither went on nor was refused.
    void forgetEditor(const QWidget *editor);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // Loads the editor with the cell's edit value through its user property; an editor just made
    // takes the value its making read.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    // Writes the editor's value; for the open editor on its own cell the editing state then ends
    // (also when the write throws: the exception goes on to the caller).
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Height of the band a cell's text is laid out in; -1: the whole cell.
    virtual int textAreaHeight() const { return -1; }
    // Fills the rectangle with the read-only grey.
    virtual void drawReadOnlyBackground(QPainter *painter, const QStyleOptionViewItem &option, const QRect &rect) const;

signals:
    void beginInplaceEdit(const QModelIndex &index);
    void editorClosed(bool submitted);

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
    void drawDisplay(QPainter *painter, const QStyleOptionViewItem &option, const QRect &rect,
                     const QString &text) const override;
    // CBaseDelegate::setModelData, turning a std::exception into the "Message: %1" warning and a
    // new editor on the same cell of this delegate's view.
    void setModelDataReportingErrors(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const;

private slots:
    void onEditorClosed(QWidget *editor, QAbstractItemDelegate::EndEditHint hint);

private:
    friend void reportCellWriteError(const QModelIndex &, const QString &);
    friend void reopenAfterWriteError(const CBaseDelegate *, const QModelIndex &, const QString &);

    std::unique_ptr<CItemEditorFactory> m_factory;
    mutable QPointer<QWidget> m_editor;           // the one open editor; not owned
    mutable QPersistentModelIndex m_editedIndex;  // its cell
    mutable QPointer<QWidget> m_openingEditor;    // made, not loaded yet
    mutable QVariant m_openingValue;              // the edit value it was made for
    mutable QPersistentModelIndex m_lastWritten;  // the cell whose value was last written
    mutable quint64 m_lastWriteSerial = 0;        // when, among all delegates' writes
    mutable QPointer<QWidget> m_textEditor;       // the editor whose next write is m_text
    mutable QString m_text;
    int m_options = HighlightSelection | MarkReadOnly;
};

class CSimpleTableDelegate : public CBaseDelegate {
    Q_OBJECT

public:
    explicit CSimpleTableDelegate(QObject *parent = nullptr) : CBaseDelegate(parent) {}

    // Write errors take the one route of the tables (see reportCellWriteError).
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override {
        setModelDataReportingErrors(editor, model, index);
    }
};

// The route of every failed cell write: the warning "Message: %1" with the text, then the view
// of the delegate that last wrote the cell opens its editor there again (queued). For a write
// that the model defers to a later turn of the event loop, the deferred call reports here with
// its own model's index; proxies between the view and that model are mapped through.
void reportCellWriteError(const QModelIndex &index, const QString &message);
