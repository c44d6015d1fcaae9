// The spelling check of a project on a real document: the words collected from task and resource
// fields, the dialog's form, and its corrections, each one undo step of the document.

#include "LiveDocumentFixture.h"
#include "SpellTestSupport.h"
#include "tests/support/RecordingSinks.h"

#include "model/IResource.h"
#include "model/ITask.h"
#include "widgets/SpellingCheck.h"
#include "widgets/SpellingDialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QUndoStack>

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

const QString Finished = QStringLiteral("Project has finished checking the spelling in this project.");

class SpellingCheckTest : public EnglishCheckerTest {
protected:
    void SetUp() override {
        EnglishCheckerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        doc.addTasks(3);  // "A", "B", "C": one letter is never a misspelling
    }

    void setNotes(int number, const QString &notes) {
        doc.engine().editTaskNotes(doc.id(number), notes);
        LiveDocument::settle();
    }
    QString notes(int number) { return doc.task(number)->GetNotes(); }

    template <class T>
    T *child(QWidget *dialog, const char *name) {
        T *widget = dialog->findChild<T *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void click(QWidget *dialog, const char *button) { child<QPushButton>(dialog, button)->click(); }
    QString field(QWidget *dialog, const char *name) { return child<QLineEdit>(dialog, name)->text(); }

    LiveDocument doc;
    MessageBoxRecorder boxes;
};

// (kind, field, start, length, word) of each record.
QStringList describe(const CMisspellings &records) {
    QStringList lines;
    for (const CMisspelling &r : records)
        lines << QStringLiteral("%1 %2 %3 %4 %5").arg(r.kind).arg(r.field, 0, 16).arg(r.start).arg(r.length).arg(r.word());
    return lines;
}

TEST_F(SpellingCheckTest, WordsAreCollectedFieldByFieldFromTasksThenResources) {
    doc.engine().editTaskName(doc.id(1), QStringLiteral("Biuld wals"));
    setNotes(1, QStringLiteral("teh cat teh"));
    setNotes(3, QStringLiteral("fine words only"));
    IResource *resource = doc.engine().addResource(1);
    resource->SetName(QStringLiteral("Jon Smiht"));
    resource->SetNotes(QStringLiteral("Wrok"));
    LiveDocument::settle();

    EXPECT_EQ(describe(collectMisspellings(doc.document.get())),
              (QStringList{QStringLiteral("1 3 0 5 Biuld"), QStringLiteral("1 3 6 4 wals"), QStringLiteral("1 10 0 3 teh"),
                           QStringLiteral("1 10 8 3 teh"), QStringLiteral("2 3 4 5 Smiht"),
                           QStringLiteral("2 10 0 4 Wrok")}));
    EXPECT_TRUE(collectMisspellings(nullptr).empty());
}

TEST_F(SpellingCheckTest, AnEmailAddressIsCheckedWordByWordWhenAddressesAreNotIgnored) {
    IResource *resource = doc.engine().addResource(1);
    resource->SetName(QStringLiteral("Jon"));
    resource->SetEmail(QStringLiteral("jon.smiht@exmpl.org"));
    LiveDocument::settle();
    EXPECT_TRUE(collectMisspellings(doc.document.get()).empty());  // addresses are ignored by default
    CGlobalConfig::instance().SetProperty(QStringLiteral("@spell_checker_ignore_urls"), false);
    const CMisspellings records = collectMisspellings(doc.document.get());
    EXPECT_EQ(describe(records), (QStringList{QStringLiteral("2 2006 0 3 jon"), QStringLiteral("2 2006 4 5 smiht"),
                                              QStringLiteral("2 2006 10 5 exmpl")}));

    CSpellingDialog dialog(nullptr, records, doc.document.get());
    EXPECT_EQ(field(&dialog, "edFoundIn"), QStringLiteral("E-mail from Resource 1"));
}

TEST_F(SpellingCheckTest, TwoCorrectionsInOneNotesFieldShiftTheOffsetsAndAreOneUndoStepEach) {
    setNotes(2, QStringLiteral("teh cat sat on teh mat wiht joy"));
    const int steps = doc.undoStack().count();
    CSpellingDialog dialog(nullptr, collectMisspellings(doc.document.get()), doc.document.get());
    dialog.grab().save(QStringLiteral("spelling-dialog.png"));

    EXPECT_EQ(field(&dialog, "edNotInDict"), QStringLiteral("teh"));
    EXPECT_EQ(field(&dialog, "edFoundIn"), QStringLiteral("Notes from Task 2"));
    auto *list = child<QListWidget>(&dialog, "lwSuggestions");
    ASSERT_GT(list->count(), 0);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(field(&dialog, "edChangeTo"), list->item(0)->text());

    // A longer word first: the later words of the field move right.
    child<QLineEdit>(&dialog, "edChangeTo")->setText(QStringLiteral("there"));
    click(&dialog, "btnChange");
    EXPECT_EQ(notes(2), QStringLiteral("there cat sat on teh mat wiht joy"));
    EXPECT_EQ(doc.undoStack().count(), steps + 1);
    EXPECT_EQ(dialog.misspellings()[1].start, 17);
    EXPECT_EQ(dialog.misspellings()[2].start, 25);
    EXPECT_EQ(field(&dialog, "edNotInDict"), QStringLiteral("teh"));

    child<QLineEdit>(&dialog, "edChangeTo")->setText(QStringLiteral("a"));
    click(&dialog, "btnChange");
    EXPECT_EQ(notes(2), QStringLiteral("there cat sat on a mat wiht joy"));
    EXPECT_EQ(doc.undoStack().count(), steps + 2);
    EXPECT_EQ(field(&dialog, "edNotInDict"), QStringLiteral("wiht"));
    EXPECT_EQ(dialog.misspellings()[2].start, 23);

    click(&dialog, "btnChange");
    EXPECT_EQ(notes(2), QStringLiteral("there cat sat on a mat ") + list->item(0)->text() + QStringLiteral(" joy"));
    EXPECT_EQ(doc.undoStack().count(), steps + 3);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text, Finished);
    EXPECT_EQ(boxes.shown().first().icon, QMessageBox::Information);

    doc.undoStack().undo();
    LiveDocument::settle();
    EXPECT_EQ(notes(2), QStringLiteral("there cat sat on a mat wiht joy"));
    doc.undoStack().undo();
    LiveDocument::settle();
    EXPECT_EQ(notes(2), QStringLiteral("there cat sat on teh mat wiht joy"));
    doc.expectEqualsFreshLoad();
}

TEST_F(SpellingCheckTest, IgnoreAllAndChangeAllActOnTheSameWordLaterInTheCheck) {
    setNotes(1, QStringLiteral("teh wrok"));
    setNotes(2, QStringLiteral("teh"));
    setNotes(3, QStringLiteral("wrok teh"));
    {
        CSpellingDialog dialog(nullptr, collectMisspellings(doc.document.get()), doc.document.get());
        click(&dialog, "btnIgnoreAll");  // every "teh" of this check
        EXPECT_EQ(field(&dialog, "edNotInDict"), QStringLiteral("wrok"));
        EXPECT_EQ(field(&dialog, "edFoundIn"), QStringLiteral("Notes from Task 1"));
        const int steps = doc.undoStack().count();
        child<QLineEdit>(&dialog, "edChangeTo")->setText(QStringLiteral("work"));
        click(&dialog, "btnChangeAll");
        EXPECT_EQ(notes(1), QStringLiteral("teh work"));
        EXPECT_EQ(notes(3), QStringLiteral("work teh"));
        EXPECT_EQ(doc.undoStack().count(), steps + 2);
        EXPECT_EQ(dialog.currentIndex(), int(dialog.misspellings().size()));
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown().first().text, Finished);
    }
    // The checker learned nothing from it.
    EXPECT_FALSE(loadedChecker().isCorrect(QStringLiteral("teh")));
}

TEST_F(SpellingCheckTest, AWordWithoutSuggestionsCanBeIgnoredOrLearned) {
    setNotes(1, QStringLiteral("zzzzqqqxxj Blorptaskk"));
    setNotes(2, QStringLiteral("Blorptaskk"));
    CSpellingDialog dialog(nullptr, collectMisspellings(doc.document.get()), doc.document.get());
    ASSERT_EQ(dialog.misspellings().size(), 3u);
    for (const char *name : {"lwSuggestions", "lbSuggestions", "btnChange", "btnChangeAll"})
        EXPECT_FALSE(child<QWidget>(&dialog, name)->isEnabled()) << name;
    for (const char *name : {"btnIgnore", "btnIgnoreAll", "btnAdd"})
        EXPECT_TRUE(child<QWidget>(&dialog, name)->isEnabled()) << name;
    click(&dialog, "btnChange");  // nothing to change to
    EXPECT_EQ(dialog.currentIndex(), 0);

    click(&dialog, "btnIgnore");
    EXPECT_EQ(field(&dialog, "edNotInDict"), QStringLiteral("Blorptaskk"));
    click(&dialog, "btnAdd");  // learned: its later place is not asked about again
    EXPECT_TRUE(loadedChecker().isCorrect(QStringLiteral("Blorptaskk")));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text, Finished);
    EXPECT_EQ(notes(1), QStringLiteral("zzzzqqqxxj Blorptaskk"));
}

TEST_F(SpellingCheckTest, TheFormHasItsNamedControlsAndOrder) {
    setNotes(1, QStringLiteral("teh"));
    CSpellingDialog dialog(nullptr, collectMisspellings(doc.document.get()), doc.document.get());
    EXPECT_EQ(dialog.objectName(), QStringLiteral("dlgSpelling"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Spelling"));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_TRUE(child<QLineEdit>(&dialog, "edFoundIn")->isReadOnly());
    const QList<QPair<const char *, QString>> labels = {{"lbNotInDict", QStringLiteral("Not in dictionary:")},
                                                        {"lbChangeTo", QStringLiteral("Change to:")},
                                                        {"lbSuggestions", QStringLiteral("Suggestions:")},
                                                        {"lbFoundIn", QStringLiteral("Found in:")}};
    for (const auto &[name, text] : labels) {
        EXPECT_EQ(child<QLabel>(&dialog, name)->text(), text);
        EXPECT_NE(child<QLabel>(&dialog, name)->buddy(), nullptr);
    }
    // The tab order of the named controls.
    QStringList order;
    QWidget *widget = child<QWidget>(&dialog, "edChangeTo");
    do {
        if ((widget->focusPolicy() & Qt::TabFocus) && !widget->objectName().isEmpty())
            order << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != child<QWidget>(&dialog, "edChangeTo"));
    EXPECT_EQ(order, (QStringList{QStringLiteral("edChangeTo"), QStringLiteral("lwSuggestions"),
                                  QStringLiteral("btnIgnore"), QStringLiteral("btnIgnoreAll"),
                                  QStringLiteral("btnChange"), QStringLiteral("btnChangeAll"), QStringLiteral("btnAdd"),
                                  QStringLiteral("edNotInDict"), QStringLiteral("edFoundIn")}));
}

TEST_F(SpellingCheckTest, TheCommandWalksTheProjectOrOnlyReportsThatItIsDone) {
    QWidget parent;
    checkDocumentSpelling(doc.document.get(), &parent);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text, Finished);
    EXPECT_EQ(parent.cursor().shape(), Qt::ArrowCursor);

    setNotes(1, QStringLiteral("teh"));
    QString shownWord;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<CSpellingDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shownWord = field(dialog, "edNotInDict");
        click(dialog, "btnChange");
    });
    checkDocumentSpelling(doc.document.get(), &parent);
    EXPECT_EQ(shownWord, QStringLiteral("teh"));
    EXPECT_NE(notes(1), QStringLiteral("teh"));
    EXPECT_EQ(boxes.shown().size(), 2);
    checkDocumentSpelling(nullptr, &parent);
    EXPECT_EQ(boxes.shown().size(), 2);
}

}  // namespace
