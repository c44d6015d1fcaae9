// Find and Replace on the real main window as a person uses it: task names typed into the sheet,
// the dialog opened with Ctrl+H, the find text and the replacement typed, then Replace clicked or
// Return pressed. The plan, the sheet, the chart and a fresh load of the saved plan show what was
// replaced, and no question comes while the matches asked for are still ahead.

#include "tests/app/PlanSession.h"

#include "fields/ColumnTypes.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

class FindReplaceSession : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.newPlan());
        for (const char *name : {"Alpha", "Beta", "Alpha", "Gamma", "Alpha"})
            session.typeInto(session.project().GetLastTaskNumber() + 1, nameColumn(), QString::fromLatin1(name));
        ASSERT_EQ(session.project().GetLastTaskNumber(), 5);
        session.boxes.sink->answer = QMessageBox::Yes;
    }

    int nameColumn() const { return session.columnOf(ColumnType::Name); }

    QStringList names() const {
        QStringList all;
        for (int number = 1; number <= session.project().GetLastTaskNumber(); ++number)
            all << session.task(number)->GetName();
        return all;
    }
    std::string shownMessages() const {
        QStringList texts;
        for (const auto &box : session.boxes.shown())
            texts << box.text;
        return texts.join(QLatin1Char('|')).toStdString();
    }

    // Opens Find and Replace with its shortcut, plays the user's part on it, then closes it with
    // Escape.
    void inReplaceDialog(const std::function<void(QDialog &)> &play) {
        bool played = false;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            poll.stop();
            QApplication::setActiveWindow(dialog);
            PlanSession::settle();
            // A person reads the dialog before typing: longer than a double click's interval, so
            // an editor a click on the selected cell left waiting would open by then.
            QTest::qWait(QApplication::doubleClickInterval() + 100);
            play(*dialog);
            played = true;
            PlanSession::settle();
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog, Qt::Key_Escape);
        });
        poll.start();
        session.key(Qt::Key_H, Qt::ControlModifier);
        poll.stop();
        ASSERT_TRUE(played) << "Ctrl+H opened no dialog";
    }
    // Keys typed where the dialog's focus is.
    static void type(const QString &text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    static void press(Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget(), key);
        PlanSession::settle();
    }
    static void click(QDialog &dialog, const char *button) {
        auto *found = dialog.findChild<QPushButton *>(QString::fromLatin1(button));
        ASSERT_NE(found, nullptr) << button;
        QTest::mouseClick(found, Qt::LeftButton);
        PlanSession::settle();
    }

    PlanSession session;
};

// The first "Alpha" selected in the sheet, Ctrl+H, "Alpha", Tab, "Omega", then the user's key or
// button: the selected match is the one found and replaced, without a question to wrap around.
TEST_F(FindReplaceSession, AMatchSelectedBeforeOpeningIsTheOneReplaced) {
    const struct {
        const char *flow;
        bool byRowHeader;  // the row selected with a click on its header, else on its name
        bool returnFirst;  // Return (the Next button) pressed before Replace
    } flows[] = {
        {"name clicked, Return, Replace", false, true},
        {"row header clicked, Return, Replace", true, true},
        {"name clicked, Replace", false, false},
    };
    const QStringList typed = names();
    for (const auto &flow : flows) {
        SCOPED_TRACE(flow.flow);
        if (flow.byRowHeader) {
            session.clickRowHeader(1);
        } else {
            QTest::mouseClick(session.sheet()->viewport(), Qt::LeftButton, Qt::NoModifier,
                              session.cellCenter(1, nameColumn()));
            PlanSession::settle();
        }
        inReplaceDialog([&](QDialog &dialog) {
            type(QStringLiteral("Alpha"));
            press(Qt::Key_Tab);
            type(QStringLiteral("Omega"));
            if (flow.returnFirst) {
                press(Qt::Key_Return);
                EXPECT_EQ(session.sheet()->currentIndex().row(), 1);
                EXPECT_EQ(names(), typed);
            }
            click(dialog, "btn_replace_r");
        });
        EXPECT_TRUE(session.boxes.shown().isEmpty()) << shownMessages();
        EXPECT_EQ(names(), (QStringList{"Omega", "Beta", "Alpha", "Gamma", "Alpha"}));
        EXPECT_EQ(session.sheet()->model()->index(1, nameColumn()).data().toString(), QStringLiteral("Omega"));
        EXPECT_EQ(session.disagreement(), "");
        // One undo step takes the replacement back.
        session.key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(names(), typed);
        session.boxes.sink->shown.clear();
    }
}

// Going down: Return finds the selected match, Replace replaces it, Next goes on to the next
// match, and so on to the last one, with no question while matches remain.
TEST_F(FindReplaceSession, ReturnAndReplaceWalkDownTheMatches) {
    QTest::mouseClick(session.sheet()->viewport(), Qt::LeftButton, Qt::NoModifier, session.cellCenter(1, nameColumn()));
    PlanSession::settle();
    QList<int> found;
    inReplaceDialog([&](QDialog &dialog) {
        type(QStringLiteral("Alpha"));
        press(Qt::Key_Tab);
        type(QStringLiteral("Omega"));
        // Direction: Down, chosen with the keyboard on the combo box.
        auto *direction = dialog.findChild<QWidget *>(QStringLiteral("cb_direct_r"));
        ASSERT_NE(direction, nullptr);
        direction->setFocus();
        press(Qt::Key_Down);
        dialog.findChild<QWidget *>(QStringLiteral("ed_stub_r"))->setFocus();
        press(Qt::Key_Return);
        for (int match = 0; match < 3; ++match) {
            if (match > 0)
                click(dialog, "btn_next_r");
            found << session.sheet()->currentIndex().row();
            click(dialog, "btn_replace_r");
        }
    });
    EXPECT_EQ(found, (QList<int>{1, 3, 5}));
    EXPECT_TRUE(session.boxes.shown().isEmpty()) << shownMessages();
    EXPECT_EQ(names(), (QStringList{"Omega", "Beta", "Omega", "Gamma", "Omega"}));
    EXPECT_EQ(session.disagreement(), "");
    EXPECT_EQ(session.savedCopyDisagreement(session.dir.file(QStringLiteral("replaced.kvt"))), "");
}

}  // namespace
