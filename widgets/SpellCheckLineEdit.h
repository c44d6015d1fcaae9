#pragma once
// CKvtLineEdit: a line edit that underlines the words the spell checker does not accept, also
// while read-only. The marks are input-method text formats; they are renewed on every change of
// the text (while checking as you type) and on every change of the checker's dictionary, learned
// words or options. CKvtSpellCheckingLineEdit (SpellCheckingTextControl.h) adds the spelling
// context menu.

#include <QLineEdit>

class CKvtLineEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit CKvtLineEdit(QWidget *parent = nullptr);

    bool checkAsYouType() const { return m_checkAsYouType; }
    // Switches the marks on or off and renews them.
    void setCheckAsYouType(bool on);
    bool spellCheckingEnabled() const { return m_spellCheckingEnabled; }
    // Off: Qt's own context menu, and checking as you type goes off too.
    void setSpellCheckingEnabled(bool on);

    // For the spelling menu: the word at a point (whole word, no trailing blanks), leaving the
    // user's selection and cursor as they were; its replacement; and the editing state.
    QString wordAt(const QPoint &pos);
    void replaceWordAt(const QPoint &pos, const QString &text);
    bool hasSelectedTextForMenu() const { return hasSelectedText(); }
    bool canPasteForMenu() const;
    void toggleCheckAsYouType() { setCheckAsYouType(!m_checkAsYouType); }

public slots:
    // Renews the marks now.
    void rehighlight();

protected:
    void inputMethodEvent(QInputMethodEvent *event) override;

private slots:
    void onTextChanged(const QString &text);

private:
    // Selects the word at pos (see wordAt).
    void selectWordAt(const QPoint &pos);

    bool m_checkAsYouType = true;        // misspelled words are marked
    bool m_spellCheckingEnabled = true;  // the spelling context menu is offered
};
