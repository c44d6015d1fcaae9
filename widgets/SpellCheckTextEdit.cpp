#include "widgets/SpellCheckTextEdit.h"

#include "widgets/HunSpellChecker.h"

void CKvtSpellCheckingTextEditBase::CKvtSpellCheckHighlighter::highlightBlock(const QString &text) {
    const CHunSpellChecker &checker = CHunSpellChecker::instance();
    if (!m_enabled || !checker.isEnabled() || !checker.isDictionaryLoaded())
        return;
    for (const CHunSpellChecker::Range &range : checker.misspelledRanges(text))
        setFormat(range.first, range.second, checker.misspelledFormat());
}

CKvtSpellCheckingTextEditBase::CKvtSpellCheckingTextEditBase(QWidget *parent) : QTextEdit(parent) {
    setAcceptRichText(false);
    m_highlighter = new CKvtSpellCheckHighlighter(document());
    CHunSpellChecker *checker = &CHunSpellChecker::instance();
    connect(checker, &CHunSpellChecker::wordIsAdded, this, &CKvtSpellCheckingTextEditBase::rehighlight);
    connect(checker, &CHunSpellChecker::dictionaryChanged, this, &CKvtSpellCheckingTextEditBase::rehighlight);
    connect(checker, &CHunSpellChecker::spellCheckingOptionsChanged, this,
            &CKvtSpellCheckingTextEditBase::rehighlight);
}

void CKvtSpellCheckingTextEditBase::rehighlight() {
    m_highlighter->rehighlight();
}

QTextCursor CKvtSpellCheckingTextEditBase::wordCursorAt(const QPoint &pos) const {
    QTextCursor cursor = cursorForPosition(pos);
    cursor.movePosition(QTextCursor::StartOfWord);
    cursor.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
    return cursor;
}

QString CKvtSpellCheckingTextEditBase::wordAt(const QPoint &pos) const {
    return wordCursorAt(pos).selectedText();
}

void CKvtSpellCheckingTextEditBase::replaceWordAt(const QPoint &pos, const QString &text) {
    if (isReadOnly())
        return;  // a text cursor would write into the document all the same
    QTextCursor cursor = wordCursorAt(pos);
    cursor.insertText(text);
}

void CKvtSpellCheckingTextEditBase::toggleCheckAsYouType() {
    m_highlighter->setEnabled(!m_highlighter->isEnabled());
    m_highlighter->rehighlight();
}
