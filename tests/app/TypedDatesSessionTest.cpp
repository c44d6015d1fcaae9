// A date typed whole into the sheet's Start cell of the real main window, the way a person writes
// it, lands as that date (with the time of day the cell showed); a text that is no date is
// refused in words and the start stays. Sheet, chart and a fresh load of the saved file agree.

#include "tests/app/PlanSession.h"
#include "tests/app/ProgressSession.h"

#include "tests/dialogs/fields/DialogDriver.h"

#include "dialogs/settings/OptionsDialogEx.h"
#include "fields/ColumnTypes.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "model/Task.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <QUndoStack>

using namespace kvt::test;

namespace {

// The Start column of the task sheet.
constexpr e_ColumnType TypedStartColumn = 0x0016;

}  // namespace

TEST(TypedDatesSession, AStartTypedAsADayMonthAndYearLandsAndANonDateIsRefused) {
    PlanSession session;
    ASSERT_TRUE(session.newPlan());
    typeTask(session, 1, QStringLiteral("Pour"), QStringLiteral("2"));
    ITask *task = session.task(1);
    ASSERT_NE(task, nullptr);
    const QDateTime start = task->GetStart();
    const int column = session.columnOf(TypedStartColumn);
    ASSERT_GE(column, 0);

    // A week later, as "d MMM yyyy" (a working day: the start's weekday).
    const QDate later = start.date().addDays(7);
    const int steps = session.undoStack().count();
    session.typeInto(1, column, later.toString(QStringLiteral("d MMM yyyy")));
    task = session.task(1);
    EXPECT_TRUE(session.boxes.shown().isEmpty()) << session.boxes.shown().value(0).text.toStdString();
    EXPECT_EQ(task->GetStart(), QDateTime(later, start.time(), Qt::UTC));
    EXPECT_EQ(session.undoStack().count(), steps + 1);
    EXPECT_EQ(session.disagreement(), "");

    // In ISO form, back to where it was.
    session.typeInto(1, column, start.date().toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(session.task(1)->GetStart(), start);
    EXPECT_EQ(session.disagreement(), "");

    // A text that reads as no date: said, and the start stays.
    session.typeInto(1, column, QStringLiteral("24 Foo 2026"));
    PlanSession::settle();
    ASSERT_EQ(session.boxes.shown().size(), 1);
    EXPECT_TRUE(session.boxes.shown().first().text.contains(QStringLiteral("24 Foo 2026")))
        << session.boxes.shown().first().text.toStdString();
    // Its example is a date and time as the cell shows them, never the format's letters.
    EXPECT_TRUE(session.boxes.shown().first().text.contains(start.toString(QStringLiteral("dd.MM.yyyy h:mm:ss"))))
        << session.boxes.shown().first().text.toStdString();
    EXPECT_EQ(session.task(1)->GetStart(), start);
    EXPECT_EQ(session.disagreement(), "");
    EXPECT_EQ(session.savedCopyDisagreement(session.dir.file(QStringLiteral("typed-start.kvt"))), "");
}

// With a date format of two-digit years chosen in Options, a start typed into the sheet's cell
// lands in the century the cell shows, never a hundred years back. Sheet, chart and a fresh load
// of the saved file agree.
TEST(TypedDatesSession, AStartTypedWithATwoDigitYearLandsInTheCenturyShown) {
    PlanSession session;
    ASSERT_TRUE(session.newPlan());
    typeTask(session, 1, QStringLiteral("Pour"), QStringLiteral("2"));
    const QDateTime start = session.task(1)->GetStart();
    const int column = session.columnOf(TypedStartColumn);
    ASSERT_GE(column, 0);
    for (const char *format : {"dd.MM.yy", "dd MMM yy"}) {
        SCOPED_TRACE(format);
        // The format picked in Options, OK.
        const QString example = QDateTime::currentDateTime().toString(QString::fromLatin1(format));
        bool picked = false;
        whenModal<COptionsDialogEx>([&](COptionsDialogEx *dialog) {
            auto *formats = dialog->findChild<QComboBox *>(QStringLiteral("cbDateFmt"));
            auto *box = dialog->findChild<QDialogButtonBox *>();
            if (formats && box && formats->findText(example) >= 0) {
                formats->setCurrentIndex(formats->findText(example));
                picked = true;
                QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
            }
            if (dialog->isVisible())
                dialog->reject();
        });
        session.action("action_Tools_Options")->trigger();
        PlanSession::settle();
        ASSERT_TRUE(picked);
        // The window manager gives the main window back the focus once the dialog is gone.
        QApplication::setActiveWindow(&session.window());

        // A week later (the start's weekday, a working day), typed in the format shown.
        const QDate later = start.date().addDays(7);
        session.typeInto(1, column, later.toString(QString::fromLatin1(format)));
        EXPECT_TRUE(session.boxes.shown().isEmpty()) << session.boxes.shown().value(0).text.toStdString();
        EXPECT_EQ(session.task(1)->GetStart().date(), later);
        EXPECT_EQ(sheetText(session, 1, TypedStartColumn), later.toString(QString::fromLatin1(format)));
        EXPECT_EQ(session.disagreement(), "");
        EXPECT_EQ(session.savedCopyDisagreement(session.dir.file(QStringLiteral("two-digit-year.kvt"))), "");

        // Back where it was, typed the same way.
        session.typeInto(1, column, start.date().toString(QString::fromLatin1(format)));
        EXPECT_EQ(session.task(1)->GetStart(), start);
    }
}

// An actual date typed as a date alone into an empty cell of the Tracking table takes the start of
// the working day for an actual start and its end for an actual finish, also on a day when today
// is a day off (a weekend, or a day off added for today as here): the empty cell's editor then
// opens on the next working day, not at the start of it.
TEST(TypedDatesSession, AnActualDateTypedAloneOnADayOffTakesTheStartOrEndOfItsWorkingDay) {
    struct Case {
        const char *name;
        int column;
        bool finish;
    };
    const Case cases[] = {{"actual finish", kActualFinishColumn, true}, {"actual start", kActualStartColumn, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PlanSession session;
        ASSERT_TRUE(session.newPlan());
        typeTask(session, 1, QStringLiteral("Pour"), QStringLiteral("4"));
        const QDate today = QDate::currentDate();
        if (!session.project().GetProjectCalendar()->isDayOff(today))
            ASSERT_TRUE(addDayOff(session, QStringLiteral("Closed"), today));
        // The window manager gives the main window back the focus once the dialog is gone.
        QApplication::setActiveWindow(&session.window());
        ASSERT_TRUE(session.project().GetProjectCalendar()->isDayOff(today));
        ASSERT_TRUE(showTable(session, QStringLiteral("Tracking")));
        session.boxes.sink->shown.clear();

        // The task's second working day, as the sheet writes dates.
        QDate day = session.task(1)->GetStart().date().addDays(1);
        while (session.project().GetProjectCalendar()->isDayOff(day))
            day = day.addDays(1);
        session.typeInto(session.sheet()->modelRowOfTaskId(session.task(1)->GetID()), session.columnOf(c.column),
                         day.toString(QStringLiteral("dd.MM.yyyy")));
        const auto *pour = dynamic_cast<const CTask *>(session.task(1));
        ASSERT_NE(pour, nullptr);
        EXPECT_TRUE(session.boxes.shown().isEmpty()) << session.boxes.shown().value(0).text.toStdString();
        const QTime time = c.finish ? session.project().GetDefaultEndTime() : session.project().GetDefaultStartTime();
        EXPECT_EQ(c.finish ? pour->GetRecordedActualFinish() : pour->GetRecordedActualStart(), QDateTime(day, time, Qt::UTC));
        EXPECT_EQ(session.disagreement(), "");
    }
}
