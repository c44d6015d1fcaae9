// What a table learns of an open cell editor: whether the user touched it, and the text typed into
// it that the editor did not take, over editors that refuse keys (a spin box, a date editor, a line
// edit with a pattern) and editors that take them.

#include "widgets/EditorTouchWatch.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

struct WatchCase {
    const char *name;
    std::function<QWidget *()> make;             // the editor, as a table opens it
    std::function<void(QWidget &)> userDoes;     // keys and clicks
    bool untouched;
    const char *refusedTyping;
};

QWidget *spinBox() {
    auto *box = new QSpinBox;
    box->setRange(0, 100);
    return box;
}

QWidget *digitsOnly() {
    auto *line = new QLineEdit;
    line->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), line));
    return line;
}

QWidget *dateEdit() { return new QDateEdit(QDate(2027, 1, 4)); }

QWidget *plainLine() { return new QLineEdit; }

void typeText(QWidget &editor, const char *text) {
    QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : &editor;
    for (const char c : std::string(text))
        QTest::keyClicks(focus, QString(QLatin1Char(c)));
}

// Shows the editor as the active window with the focus, as a table's open editor has it; false
// when it did not become active.
bool showEditorActive(QWidget &editor) {
    editor.show();
    editor.activateWindow();
    editor.setFocus();
    QApplication::setActiveWindow(&editor);
    return QTest::qWaitForWindowActive(&editor);
}

TEST(EditorTouchWatch, RefusedTypingIsWhatTheEditorDidNotTake) {
    const std::vector<WatchCase> cases = {
        {"nothing done", spinBox, [](QWidget &) {}, true, ""},
        {"letters into a spin box", spinBox, [](QWidget &e) { typeText(e, "abc"); }, false, "abc"},
        {"digits into a spin box", spinBox, [](QWidget &e) { typeText(e, "7"); }, false, ""},
        {"letters into a pattern of digits", digitsOnly, [](QWidget &e) { typeText(e, "abc"); }, false, "abc"},
        {"letters into a date editor", dateEdit, [](QWidget &e) { typeText(e, "xyz"); }, false, "xyz"},
        {"letters into a plain text", plainLine, [](QWidget &e) { typeText(e, "abc"); }, false, ""},
        {"letters, then Backspace", spinBox,
         [](QWidget &e) {
             typeText(e, "ab");
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
         },
         false, ""},
        {"a click, then letters", spinBox,
         [](QWidget &e) {
             QTest::mouseClick(QApplication::focusWidget(), Qt::LeftButton);
             typeText(e, "abc");
         },
         false, ""},
    };
    for (const WatchCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> editor(c.make());
        ASSERT_TRUE(showEditorActive(*editor));
        CEditorTouchWatch watch;
        watch.watch(editor.get(), false);
        c.userDoes(*editor);
        EXPECT_EQ(watch.untouched(editor.get()), c.untouched);
        EXPECT_EQ(watch.refusedTyping(editor.get()).toStdString(), std::string(c.refusedTyping));
    }
}

// A key that opened the editor counts as typed: letters after it that the editor did not take give
// the whole text, the opening key first.
TEST(EditorTouchWatch, TheOpeningKeyStartsTheTypedText) {
    std::unique_ptr<QWidget> editor(spinBox());
    ASSERT_TRUE(showEditorActive(*editor));
    CEditorTouchWatch watch;
    watch.watch(editor.get(), true, QStringLiteral("a"));
    EXPECT_EQ(watch.refusedTyping(editor.get()), QString());  // nothing typed after it yet
    typeText(*editor, "bc");
    EXPECT_EQ(watch.refusedTyping(editor.get()), QStringLiteral("abc"));
}

// An editor that refused the typing in words itself is left as untouched: the table writes
// nothing from it, until the user gives it a value again.
TEST(EditorTouchWatch, AnEditorThatRefusedInWordsWritesNothing) {
    std::unique_ptr<QWidget> editor(dateEdit());
    ASSERT_TRUE(showEditorActive(*editor));
    CEditorTouchWatch watch;
    watch.watch(editor.get(), false);
    typeText(*editor, "xyz");
    CEditorTouchWatch::markTypingRefused(editor.get(), true);
    EXPECT_TRUE(watch.untouched(editor.get()));
    EXPECT_EQ(watch.refusedTyping(editor.get()), QString());
    static_cast<QDateEdit *>(editor.get())->setDate(QDate(2027, 1, 5));
    EXPECT_FALSE(watch.untouched(editor.get()));
}

}  // namespace
