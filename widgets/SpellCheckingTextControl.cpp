#include "widgets/SpellCheckingTextControl.h"

#include "ui/ExceptionReport.h"
#include "ui/HyperlinkOpener.h"
#include "widgets/HunSpellChecker.h"

template <class Base>
CKvtSpellCheckingTextControl<Base>::CKvtSpellCheckingTextControl(QWidget *parent)
    : Base(parent), m_actions(createSpellCheckActions(this, context())) {}

template <class Base>
QMenu *CKvtSpellCheckingTextControl<Base>::createSpellingMenu(const QPoint &pos) {
    if (!this->spellCheckingEnabled())
        return nullptr;
    m_currentWord = this->wordAt(pos);
    return createSpellCheckMenu(m_actions, m_currentWord, this->hasSelectedTextForMenu(), this->canPasteForMenu(),
                                context());
}

template <class Base>
void CKvtSpellCheckingTextControl<Base>::triggerSpellingAction(const QMenu *menu, QAction *action, const QPoint &pos) {
    if (!action)
        return;
    CHunSpellChecker &checker = CHunSpellChecker::instance();
    if (action == m_actions.ignore) {
        checker.ignoreWord(m_currentWord);
        this->rehighlight();
    } else if (action == m_actions.learn) {
        checker.addWord(m_currentWord);
        this->rehighlight();
    } else if (action == m_actions.webSearch) {
        openUrlExternally(webSearchUrl(m_currentWord));
    } else if (action == m_actions.cut) {
        this->cut();
    } else if (action == m_actions.copy) {
        this->copy();
    } else if (action == m_actions.paste) {
        this->paste();
    } else if (action == m_actions.checkAsYouType) {
        this->toggleCheckAsYouType();
    } else if (isSuggestionAction(menu, action)) {
        this->replaceWordAt(pos, action->text());
    }
}

template <class Base>
void CKvtSpellCheckingTextControl<Base>::contextMenuEvent(QContextMenuEvent *event) {
    if (!event)
        return;
    if (!this->spellCheckingEnabled()) {
        Base::contextMenuEvent(event);
        return;
    }
    runReportingExceptions([&] {
        const std::unique_ptr<QMenu> menu(createSpellingMenu(event->pos()));
        QAction *chosen = menu->exec(event->globalPos());
        triggerSpellingAction(menu.get(), chosen, event->pos());
    });
}

template class CKvtSpellCheckingTextControl<CKvtLineEdit>;
template class CKvtSpellCheckingTextControl<CKvtSpellCheckingTextEditBase>;
