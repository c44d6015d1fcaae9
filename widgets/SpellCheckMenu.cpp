#include "widgets/SpellCheckMenu.h"

#include "widgets/HunSpellChecker.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QUrlQuery>

CSpellCheckActions createSpellCheckActions(QObject *owner, const char *context) {
    const auto make = [&](const char *text) { return new QAction(QCoreApplication::translate(context, text), owner); };
    CSpellCheckActions actions;
    actions.ignore = make("Ignore spelling");
    actions.learn = make("Learn spelling");
    actions.webSearch = make("Search the Web");
    actions.cut = make("Cut");
    actions.copy = make("Copy");
    actions.paste = make("Paste");
    actions.checkAsYouType = make("Check Spelling as You Type");
    actions.checkAsYouType->setCheckable(true);
    actions.checkAsYouType->setChecked(true);
    return actions;
}

QMenu *createSpellCheckMenu(const CSpellCheckActions &actions, const QString &word, bool hasSelection,
                            bool canPaste, const char *context) {
    auto *menu = new QMenu;
    CHunSpellChecker &checker = CHunSpellChecker::instance();
    if (!checker.isCorrect(word)) {
        const QStringList suggestions = checker.suggestions(word);
        for (const QString &suggestion : suggestions)
            menu->addAction(suggestion);
        if (suggestions.isEmpty())
            menu->addAction(QCoreApplication::translate(context, "No Guesses Found"))->setEnabled(false);
        menu->addSeparator();
        menu->addAction(actions.ignore);
        menu->addAction(actions.learn);
        menu->addSeparator();
        menu->addAction(actions.webSearch);
    }
    menu->addSeparator();
    actions.cut->setEnabled(hasSelection);
    actions.copy->setEnabled(hasSelection);
    actions.paste->setEnabled(canPaste);
    menu->addAction(actions.cut);
    menu->addAction(actions.copy);
    menu->addAction(actions.paste);
    menu->addSeparator();
    QMenu *spelling = menu->addMenu(QCoreApplication::translate(context, "Spelling"));
    spelling->addAction(actions.checkAsYouType);
    return menu;
}

bool isSuggestionAction(const QMenu *menu, const QAction *action) {
    // Only the suggestions and separators are the menu's own children; the fixed actions belong
    // to the control and the sub-menu's action to the sub-menu.
    return menu && action && action->parent() == menu && !action->isSeparator() && action->isEnabled();
}

QUrl webSearchUrl(const QString &word) {
    QUrl url(QStringLiteral("https://duckduckgo.com/"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("q"), word);
    url.setQuery(query);
    return url;
}
