#pragma once
// CKvtSpellCheckingTextControl<Base>: a spell-checking text widget (CKvtLineEdit or
// CKvtSpellCheckingTextEditBase) with the spelling context menu: replace the word under the mouse
// with a suggestion, ignore it until the dictionary is unloaded, learn it, search the web for it,
// cut, copy, paste, and switch checking as you type. CKvtSpellCheckingLineEdit and
// CKvtSpellCheckingTextEdit are the widgets that forms place.
//
// Base provides wordAt, replaceWordAt, hasSelectedTextForMenu, canPasteForMenu,
// toggleCheckAsYouType, rehighlight and spellCheckingEnabled.

#include "widgets/SpellCheckLineEdit.h"
#include "widgets/SpellCheckMenu.h"
#include "widgets/SpellCheckTextEdit.h"

#include <QContextMenuEvent>
#include <QMenu>

#include <memory>

template <class Base>
class CKvtSpellCheckingTextControl : public Base {
public:
    explicit CKvtSpellCheckingTextControl(QWidget *parent = nullptr);

    // The menu for a click at pos (widget coordinates); remembers the word there as the current
    // word. The caller deletes the menu. Null while the spelling menu is switched off.
    QMenu *createSpellingMenu(const QPoint &pos);
    // Carries out what was chosen from a menu made for pos; null: nothing.
    void triggerSpellingAction(const QMenu *menu, QAction *action, const QPoint &pos);

    const QString &currentWord() const { return m_currentWord; }
    const CSpellCheckActions &spellingActions() const { return m_actions; }

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    static const char *context() { return Base::staticMetaObject.className(); }

    QString m_currentWord;        // the word under the last context-menu click
    CSpellCheckActions m_actions; // children of the control
};

extern template class CKvtSpellCheckingTextControl<CKvtLineEdit>;
extern template class CKvtSpellCheckingTextControl<CKvtSpellCheckingTextEditBase>;

class CKvtSpellCheckingLineEdit : public CKvtSpellCheckingTextControl<CKvtLineEdit> {
public:
    using CKvtSpellCheckingTextControl::CKvtSpellCheckingTextControl;
};

class CKvtSpellCheckingTextEdit : public CKvtSpellCheckingTextControl<CKvtSpellCheckingTextEditBase> {
    Q_OBJECT

public:
    explicit CKvtSpellCheckingTextEdit(QWidget *parent = nullptr) : CKvtSpellCheckingTextControl(parent) {}
};
