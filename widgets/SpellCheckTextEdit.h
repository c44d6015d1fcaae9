#pragma once
// CKvtSpellCheckingTextEditBase: a plain-text edit whose highlighter underlines the words the
// spell checker does not accept. Qt re-highlights the blocks that change; every change of the
// checker's dictionary, learned words or options re-highlights the whole document.
// CKvtSpellCheckingTextEdit (SpellCheckingTextControl.h) adds the spelling context menu.

#include <QSyntaxHighlighter>
#include <QTextEdit>

class CKvtSpellCheckingTextEditBase : public QTextEdit {
    Q_OBJECT

public:
    // Marks misspelled words of each block while enabled (the edit's check-as-you-type switch).
    class CKvtSpellCheckHighlighter : public QSyntaxHighlighter {
    public:
        explicit CKvtSpellCheckHighlighter(QTextDocument *document) : QSyntaxHighlighter(document) {}
        bool isEnabled() const { return m_enabled; }
        void setEnabled(bool on) { m_enabled = on; }

    protected:
        void highlightBlock(const QString &text) override;

    private:
        bool m_enabled = true;
    };

    explicit CKvtSpellCheckingTextEditBase(QWidget *parent = nullptr);

    CKvtSpellCheckHighlighter *highlighter() const { return m_highlighter; }
    bool spellCheckingEnabled() const { return m_spellCheckingEnabled; }
    void setSpellCheckingEnabled(bool on) { m_spellCheckingEnabled = on; }

    // For the spelling menu: the word at a point (the edit's own cursor stays), its replacement,
    // and the editing state.
    QString wordAt(const QPoint &pos) const;
    void replaceWordAt(const QPoint &pos, const QString &text);
    bool hasSelectedTextForMenu() const { return textCursor().hasSelection(); }
    bool canPasteForMenu() const { return canPaste(); }
    void toggleCheckAsYouType();

public slots:
    // Re-runs the highlighter over the whole document.
    void rehighlight();

private:
    QTextCursor wordCursorAt(const QPoint &pos) const;

    bool m_spellCheckingEnabled = true;              // the spelling context menu is offered
    CKvtSpellCheckHighlighter *m_highlighter = nullptr;  // owned by the document
};
