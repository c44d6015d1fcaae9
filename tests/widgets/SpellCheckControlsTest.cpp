// The spell-checking line and text edits: their red marks, their context menu and what each entry
// does, on the process-wide checker with the system's en_US dictionary.

#include "SpellTestSupport.h"
#include "tests/support/RecordingSinks.h"

#include "widgets/SpellCheckingTextControl.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QInputMethodEvent>
#include <QMenu>
#include <QTextBlock>
#include <QTextLayout>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

using ControlRanges = QList<CHunSpellChecker::Range>;

// A line edit that keeps the marks it was last given (as ranges of its text) and can tell where
// a character is drawn.
class ProbeLineEdit : public CKvtSpellCheckingLineEdit {
public:
    ProbeLineEdit() {
        resize(320, 28);
        installEventFilter(&m_recorder);
    }
    const ControlRanges &marks() const { return m_recorder.marks; }
    // A point on the character at index (left half).
    QPoint pointAt(int index) {
        const int keep = cursorPosition();
        setCursorPosition(index);
        const QRect r = cursorRect();
        setCursorPosition(keep);
        return QPoint(r.center().x() + 2, r.center().y());
    }

private:
    struct Recorder : QObject {
        bool eventFilter(QObject *object, QEvent *event) override {
            if (event->type() == QEvent::InputMethod) {
                const int cursor = static_cast<QLineEdit *>(object)->cursorPosition();
                marks.clear();
                for (const auto &a : static_cast<QInputMethodEvent *>(event)->attributes())
                    if (a.type == QInputMethodEvent::TextFormat)
                        marks.append({a.start + cursor, a.length});
            }
            return false;
        }
        ControlRanges marks;
    } m_recorder;
};

class TextEdit : public CKvtSpellCheckingTextEdit {
public:
    TextEdit() {
        resize(320, 120);
        show();  // lays the document out
    }
    // The highlighter's marks of every block, as ranges of the whole text.
    ControlRanges marks() const {
        ControlRanges ranges;
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
            for (const QTextLayout::FormatRange &f : block.layout()->formats())
                if (f.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                    ranges.append({block.position() + f.start, f.length});
        return ranges;
    }
    QPoint pointAt(int index) const {
        QTextCursor cursor(document());
        cursor.setPosition(index);
        const QRect r = cursorRect(cursor);
        return QPoint(r.center().x() + 2, r.center().y());
    }
};

// The menu as text: one entry a line, "-" for a separator, "(off)" for a disabled entry, a
// sub-menu's entries indented.
QStringList menuText(const QMenu *menu, const QString &indent = QString()) {
    QStringList lines;
    for (const QAction *action : menu->actions()) {
        if (action->isSeparator()) {
            lines << indent + QStringLiteral("-");
            continue;
        }
        lines << indent + action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
        if (const QMenu *sub = action->menu())
            lines << menuText(sub, indent + QStringLiteral("  "));
    }
    return lines;
}

QAction *actionNamed(const QMenu *menu, const QString &text) {
    for (QAction *action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// Whether some pixel of the widget is clearly red (the underline).
bool showsRed(QWidget *widget) {
    const QImage shot = widget->grab().toImage();
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c.red() - qMax(c.green(), c.blue()) > 60)
                return true;
        }
    return false;
}

using SpellCheckControls = EnglishCheckerTest;

// Opens the control's menu on the character at index and chooses what pick gives of it.
template <class Control, class Pick>
void choose(Control &control, int index, Pick pick) {
    const QPoint point = control.pointAt(index);
    const std::unique_ptr<QMenu> menu(control.createSpellingMenu(point));
    control.triggerSpellingAction(menu.get(), pick(menu.get()), point);
}

const QStringList EditEntries = {QStringLiteral("-"), QStringLiteral("Cut"), QStringLiteral("Copy"),
                                 QStringLiteral("Paste"), QStringLiteral("-"), QStringLiteral("Spelling"),
                                 QStringLiteral("  Check Spelling as You Type")};
// The same without a selection and with an empty clipboard.
const QStringList EditEntriesOff = {QStringLiteral("-"), QStringLiteral("Cut (off)"), QStringLiteral("Copy (off)"),
                                    QStringLiteral("Paste (off)"), QStringLiteral("-"), QStringLiteral("Spelling"),
                                    QStringLiteral("  Check Spelling as You Type")};

TEST_F(SpellCheckControls, TheLineEditUnderlinesMisspelledWordsAlsoWhenReadOnly) {
    for (const bool readOnly : {false, true}) {
        ProbeLineEdit edit;
        edit.setReadOnly(readOnly);
        edit.setText(QStringLiteral("teh cat teh"));
        EXPECT_EQ(edit.marks(), (ControlRanges{{0, 3}, {8, 3}}));
        EXPECT_EQ(edit.isReadOnly(), readOnly);
        EXPECT_TRUE(showsRed(&edit));
        edit.grab().save(QStringLiteral("spelling-line-edit%1.png").arg(readOnly ? QStringLiteral("-readonly") : QString()));
        edit.setText(QStringLiteral("the cat"));
        EXPECT_TRUE(edit.marks().isEmpty());
        EXPECT_FALSE(showsRed(&edit));
    }
}

TEST_F(SpellCheckControls, TheMenuOffersSuggestionsOnlyForAMisspelledWord) {
    ProbeLineEdit edit;
    edit.setText(QStringLiteral("the teh zzzzqqqxxj"));
    QGuiApplication::clipboard()->clear();

    std::unique_ptr<QMenu> menu(edit.createSpellingMenu(edit.pointAt(5)));
    EXPECT_EQ(edit.currentWord(), QStringLiteral("teh"));
    const QStringList suggestions = loadedChecker().suggestions(QStringLiteral("teh"));
    ASSERT_FALSE(suggestions.isEmpty());
    EXPECT_EQ(menuText(menu.get()),
              (suggestions + QStringList{QStringLiteral("-"), QStringLiteral("Ignore spelling"),
                                        QStringLiteral("Learn spelling"), QStringLiteral("-"),
                                        QStringLiteral("Search the Web"), QStringLiteral("-"), QStringLiteral("Cut (off)"),
                                        QStringLiteral("Copy (off)"), QStringLiteral("Paste (off)"), QStringLiteral("-"),
                                        QStringLiteral("Spelling"), QStringLiteral("  Check Spelling as You Type")}));

    // A word without suggestions; a selection and text on the clipboard enable the edit entries.
    const QPoint onUnknown = edit.pointAt(8);
    const QPoint onCorrect = edit.pointAt(1);
    edit.setSelection(0, 3);
    QGuiApplication::clipboard()->setText(QStringLiteral("x"));
    menu.reset(edit.createSpellingMenu(onUnknown));
    EXPECT_EQ(edit.currentWord(), QStringLiteral("zzzzqqqxxj"));
    EXPECT_EQ(menuText(menu.get()).mid(0, 6),
              (QStringList{QStringLiteral("No Guesses Found (off)"), QStringLiteral("-"), QStringLiteral("Ignore spelling"),
                           QStringLiteral("Learn spelling"), QStringLiteral("-"), QStringLiteral("Search the Web")}));
    EXPECT_EQ(menuText(menu.get()).mid(6), EditEntries);
    EXPECT_EQ(edit.selectedText(), QStringLiteral("the"));  // the user's selection stays

    // A correct word: only the edit entries.
    menu.reset(edit.createSpellingMenu(onCorrect));
    EXPECT_EQ(edit.currentWord(), QStringLiteral("the"));
    EXPECT_EQ(menuText(menu.get()), EditEntries);
    QGuiApplication::clipboard()->clear();
}

TEST_F(SpellCheckControls, ASuggestionReplacesTheWordUnderTheClick) {
    ProbeLineEdit edit;
    edit.setText(QStringLiteral("I saw teh cat"));
    for (const int at : {6, 7, 8}) {  // first, middle and last letter
        edit.setText(QStringLiteral("I saw teh cat"));
        const QPoint point = edit.pointAt(at);
        std::unique_ptr<QMenu> menu(edit.createSpellingMenu(point));
        EXPECT_EQ(edit.currentWord(), QStringLiteral("teh"));
        edit.triggerSpellingAction(menu.get(), actionNamed(menu.get(), QStringLiteral("the")), point);
        EXPECT_EQ(edit.text(), QStringLiteral("I saw the cat")) << at;
        EXPECT_TRUE(edit.marks().isEmpty());
    }

    TextEdit text;
    text.setPlainText(QStringLiteral("first line\nI saw teh cat"));
    EXPECT_EQ(text.marks(), (ControlRanges{{17, 3}}));
    const QPoint point = text.pointAt(18);
    std::unique_ptr<QMenu> menu(text.createSpellingMenu(point));
    EXPECT_EQ(text.currentWord(), QStringLiteral("teh"));
    text.triggerSpellingAction(menu.get(), actionNamed(menu.get(), QStringLiteral("the")), point);
    EXPECT_EQ(text.toPlainText(), QStringLiteral("first line\nI saw the cat"));
    EXPECT_TRUE(text.marks().isEmpty());
}

TEST_F(SpellCheckControls, LearningAWordClearsItsMarksInEveryControl) {
    ProbeLineEdit first;
    TextEdit second;
    first.setText(QStringLiteral("Quorvelan teh"));
    second.setPlainText(QStringLiteral("a Quorvelan"));
    EXPECT_EQ(first.marks(), (ControlRanges{{0, 9}, {10, 3}}));
    EXPECT_EQ(second.marks(), (ControlRanges{{2, 9}}));
    choose(first, 2, [&](QMenu *) { return first.spellingActions().learn; });
    EXPECT_EQ(first.marks(), (ControlRanges{{10, 3}}));
    EXPECT_TRUE(second.marks().isEmpty());

    // Ignoring works the same way until the dictionary goes.
    second.setPlainText(QStringLiteral("Zwiebelix"));
    EXPECT_EQ(second.marks(), (ControlRanges{{0, 9}}));
    choose(second, 1, [&](QMenu *) { return second.spellingActions().ignore; });
    EXPECT_TRUE(second.marks().isEmpty());
}

TEST_F(SpellCheckControls, CheckingAsYouTypeIsSwitchedPerControl) {
    ProbeLineEdit line;
    TextEdit text;
    line.setText(QStringLiteral("teh"));
    text.setPlainText(QStringLiteral("teh"));
    const auto toggle = [](auto &control) { return [&](QMenu *) { return control.spellingActions().checkAsYouType; }; };
    choose(line, 1, toggle(line));
    EXPECT_FALSE(line.checkAsYouType());
    EXPECT_TRUE(line.marks().isEmpty());
    EXPECT_EQ(text.marks(), (ControlRanges{{0, 3}}));  // the other control keeps its marks
    line.setText(QStringLiteral("teh teh"));
    EXPECT_TRUE(line.marks().isEmpty());
    choose(line, 1, toggle(line));
    EXPECT_EQ(line.marks(), (ControlRanges{{0, 3}, {4, 3}}));

    choose(text, 1, toggle(text));
    EXPECT_TRUE(text.marks().isEmpty());
    choose(text, 1, toggle(text));
    EXPECT_EQ(text.marks(), (ControlRanges{{0, 3}}));
}

TEST_F(SpellCheckControls, WhileTheCheckerIsOffNothingIsMarkedOrSuggested) {
    ProbeLineEdit line;
    TextEdit text;
    line.setText(QStringLiteral("teh"));
    text.setPlainText(QStringLiteral("teh"));
    QGuiApplication::clipboard()->clear();
    CGlobalConfig::instance().SetProperty(QStringLiteral("@spell_checker_enabled"), false);
    EXPECT_TRUE(line.marks().isEmpty());
    EXPECT_TRUE(text.marks().isEmpty());
    std::unique_ptr<QMenu> menu(line.createSpellingMenu(line.pointAt(1)));
    EXPECT_EQ(menuText(menu.get()), EditEntriesOff);
    CGlobalConfig::instance().SetProperty(QStringLiteral("@spell_checker_enabled"), true);
    EXPECT_EQ(line.marks(), (ControlRanges{{0, 3}}));
    EXPECT_EQ(text.marks(), (ControlRanges{{0, 3}}));

    // A control whose spelling menu is off offers none and marks nothing.
    line.setSpellCheckingEnabled(false);
    EXPECT_EQ(line.createSpellingMenu(line.pointAt(1)), nullptr);
    EXPECT_FALSE(line.checkAsYouType());
    EXPECT_TRUE(line.marks().isEmpty());
}

TEST_F(SpellCheckControls, TheWebSearchAsksForTheWord) {
    const auto recorder = std::make_shared<RecordingUrlOpener>();
    const auto previous = setUrlOpener(recorder);
    ProbeLineEdit edit;
    edit.setText(QStringLiteral("a teh&x=1"));
    const QPoint point = edit.pointAt(3);
    std::unique_ptr<QMenu> menu(edit.createSpellingMenu(point));
    edit.triggerSpellingAction(menu.get(), edit.spellingActions().webSearch, point);
    setUrlOpener(previous);
    ASSERT_EQ(recorder->opened.size(), 1);
    EXPECT_EQ(recorder->opened.first().host(), QStringLiteral("duckduckgo.com"));
    EXPECT_EQ(QUrlQuery(recorder->opened.first()).queryItemValue(QStringLiteral("q")), QStringLiteral("teh"));
}

TEST_F(SpellCheckControls, CutCopyAndPasteActOnTheControl) {
    TextEdit text;
    text.setPlainText(QStringLiteral("the cat"));
    QTextCursor cursor = text.textCursor();
    cursor.setPosition(0);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    text.setTextCursor(cursor);
    std::unique_ptr<QMenu> menu(text.createSpellingMenu(text.pointAt(5)));
    EXPECT_EQ(menuText(menu.get()).mid(1, 2), (QStringList{QStringLiteral("Cut"), QStringLiteral("Copy")}));
    text.triggerSpellingAction(menu.get(), text.spellingActions().cut, text.pointAt(5));
    EXPECT_EQ(text.toPlainText(), QStringLiteral(" cat"));
    text.triggerSpellingAction(menu.get(), text.spellingActions().paste, text.pointAt(0));
    EXPECT_EQ(text.toPlainText(), QStringLiteral("the cat"));
    QGuiApplication::clipboard()->clear();
}

}  // namespace
