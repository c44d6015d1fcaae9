#include "widgets/SpellCheckLineEdit.h"

#include "widgets/HunSpellChecker.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>

CKvtLineEdit::CKvtLineEdit(QWidget *parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, &CKvtLineEdit::onTextChanged);
    CHunSpellChecker *checker = &CHunSpellChecker::instance();
    connect(checker, &CHunSpellChecker::wordIsAdded, this, &CKvtLineEdit::rehighlight);
    connect(checker, &CHunSpellChecker::dictionaryChanged, this, &CKvtLineEdit::rehighlight);
    connect(checker, &CHunSpellChecker::spellCheckingOptionsChanged, this, &CKvtLineEdit::rehighlight);
}

void CKvtLineEdit::setCheckAsYouType(bool on) {
    m_checkAsYouType = on;
    rehighlight();
}

void CKvtLineEdit::setSpellCheckingEnabled(bool on) {
    m_spellCheckingEnabled = on;
    if (!on && m_checkAsYouType)
        setCheckAsYouType(false);
}

void CKvtLineEdit::rehighlight() {
    const CHunSpellChecker &checker = CHunSpellChecker::instance();
    QList<QInputMethodEvent::Attribute> attributes;
    if (m_checkAsYouType && checker.isEnabled() && checker.isDictionaryLoaded()) {
        // Input-method attributes count from the cursor.
        const int cursor = cursorPosition();
        for (const CHunSpellChecker::Range &range : checker.misspelledRanges(text()))
            attributes.append(QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, range.first - cursor,
                                                           range.second, checker.misspelledFormat()));
    }
    QInputMethodEvent event(QString(), attributes);
    QCoreApplication::sendEvent(this, &event);
    update();
}

void CKvtLineEdit::inputMethodEvent(QInputMethodEvent *event) {
    // A read-only line edit ignores input-method events; its marks are wanted all the same.
    const bool readOnly = isReadOnly();
    if (readOnly)
        setReadOnly(false);
    QLineEdit::inputMethodEvent(event);
    if (readOnly)
        setReadOnly(true);
}

void CKvtLineEdit::onTextChanged(const QString &) {
    if (m_checkAsYouType)
        rehighlight();
}

void CKvtLineEdit::selectWordAt(const QPoint &pos) {
    // From one character after the point one word back, then one word forward: a point on a
    // word's first letter finds that word, and the blanks after the word are left out.
    const int at = qMax(0, cursorPositionAt(pos));
    setCursorPosition(qMin(at + 1, int(text().size())));
    cursorWordBackward(false);
    const int start = cursorPosition();
    cursorWordForward(true);
    int end = cursorPosition();
    while (end > start && text().at(end - 1).isSpace())
        --end;
    setSelection(start, end - start);
}

QString CKvtLineEdit::wordAt(const QPoint &pos) {
    const bool hadSelection = hasSelectedText();
    const int selectionStart = this->selectionStart();
    const int selectionLength = int(selectedText().size());
    const int cursor = cursorPosition();
    selectWordAt(pos);
    const QString word = selectedText();
    if (hadSelection)
        setSelection(selectionStart, selectionLength);
    else
        setCursorPosition(cursor);
    return word;
}

void CKvtLineEdit::replaceWordAt(const QPoint &pos, const QString &replacement) {
    selectWordAt(pos);
    insert(replacement);
}

bool CKvtLineEdit::canPasteForMenu() const {
    return !QGuiApplication::clipboard()->text().isEmpty();
}
