#pragma once
// CEditorTouchWatch: whether the user touched a table's open cell editor. An editor opens on a
// value of its own (a duration editor on 0, a date editor on today, the cell's own text): left
// without a key, a click or a change of its value, it holds nothing the user typed, and the table
// writes nothing from it, however the editor is left (a click elsewhere, Tab, Return, the focus
// gone, a command that ends the edit first).
//
// The table calls watch() once its edit() opened an editor, asks untouched() in commitData(), and
// brackets its dataChanged() with a Loading, since the program's own refresh of an open editor
// (its cell changed under it) is no touch.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class QWidget;

class CEditorTouchWatch : public QObject {
    Q_OBJECT

public:
    explicit CEditorTouchWatch(QObject *parent = nullptr);

    // Follows the editor just opened; `touched` when a typed key opened it (the key goes in, its
    // text is `openingText`).
    void watch(QWidget *editor, bool touched, const QString &openingText = QString());
    // Whether the editor is the one followed and nothing of the user went into it, or what went
    // in the editor refused in words itself (markTypingRefused).
    bool untouched(const QWidget *editor) const;
    // An editor that reads the user's typing itself (a date editor) marks it refused when it said
    // why and went back to its value, and unmarks it when a typed value is taken: a table writes
    // nothing from a marked editor.
    static void markTypingRefused(QWidget *editor, bool refused);
    // What the user typed into the editor when the editor took none of it: keys with text went in
    // after it opened and nothing else (no other key, click or wheel), its typing line shows the
    // text it opened with and it holds the value it opened with, as a duration editor keeps "0d"
    // after letters or a date editor today's date.
    // Empty otherwise. A table writes this text instead of the editor's value, so that text that
    // is no value of the cell is refused in words, not replaced by the editor's own value.
    QString refusedTyping(const QWidget *editor) const;

    // While one lives, values the program loads into the open editor do not count as touches.
    class Loading {
    public:
        explicit Loading(CEditorTouchWatch &watch) : m_watch(watch) { ++m_watch.m_loading; }
        ~Loading() { --m_watch.m_loading; }
        Loading(const Loading &) = delete;
        Loading &operator=(const Loading &) = delete;

    private:
        CEditorTouchWatch &m_watch;
    };

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void valueChanged();
    void textChanged();

private:
    QPointer<QWidget> m_editor;  // the editor followed, while it lives
    bool m_touched = false;      // a key, a click or a change of value went into it
    QString m_typed;             // the text of the keys typed into it, the opening key's first
    bool m_typedAfterOpening = false;  // a key with text went in after it opened
    bool m_otherTouch = false;   // a key without text, a click, the wheel or a drop went into it
    bool m_textChanged = false;  // the text of its typing line changed after it opened
    QVariant m_opened;           // its value when it opened (or the program last loaded one)
    int m_loading = 0;           // Loading guards alive
};
