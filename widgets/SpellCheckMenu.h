#pragma once
// The context menu that the spell-checking text controls share: the suggestions for the word
// under the mouse with "Ignore spelling", "Learn spelling" and "Search the Web"; then Cut, Copy
// and Paste; then the sub-menu "Spelling" with "Check Spelling as You Type". Texts are translated
// in the context the control names (its base class).

#include <QString>
#include <QUrl>

class QAction;
class QMenu;
class QObject;

// The control's seven fixed actions, children of the control.
struct CSpellCheckActions {
    QAction *ignore = nullptr;
    QAction *learn = nullptr;
    QAction *webSearch = nullptr;
    QAction *cut = nullptr;
    QAction *copy = nullptr;
    QAction *paste = nullptr;
    QAction *checkAsYouType = nullptr;  // checkable, checked at first
};

// Creates the actions, in the order above, as children of owner.
CSpellCheckActions createSpellCheckActions(QObject *owner, const char *context);

// A new menu without parent (the caller deletes it). When the checker does not accept word, it
// starts with one action per suggestion (or a disabled "No Guesses Found"), ignore, learn and the
// web search. A suggestion's action carries its text.
QMenu *createSpellCheckMenu(const CSpellCheckActions &actions, const QString &word, bool hasSelection,
                            bool canPaste, const char *context);

// Whether action is one of the suggestions of a menu made by createSpellCheckMenu.
bool isSuggestionAction(const QMenu *menu, const QAction *action);

// The address of a web search for word.
QUrl webSearchUrl(const QString &word);
