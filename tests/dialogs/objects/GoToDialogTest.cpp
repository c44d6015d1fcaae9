// The Go To dialog's signals for what the user typed and picked: a table over the ID text, the
// date field (changed or not, date mode or not) and the button pressed.

#include "dialogs/objects/GoToDialog.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct GoToCase {
    const char *id;
    bool changeDate;
    bool dateMode;
    bool ok;
    QStringList expected;  // "id N" and "date" in the order emitted
};

TEST(GoToDialog, SignalsForWhatWasEntered) {
    const QDate today(2026, 3, 10);
    const GoToCase cases[] = {
        {"", false, true, true, {}},
        {"12a", false, true, true, {}},
        {"-3", false, true, true, {}},
        {"0", false, true, true, {}},
        {"12", false, true, true, {"id 12"}},
        {"", true, true, true, {"date"}},
        {"7", true, true, true, {"id 7", "date"}},
        {"7", true, true, false, {}},  // Cancel
        {"5", true, false, true, {"id 5"}},  // no date mode: the date never comes
    };
    for (const GoToCase &c : cases) {
        CGoToDialog dialog(nullptr, c.dateMode, today);
        QStringList emitted;
        QObject::connect(&dialog, &CGoToDialog::IdSelected, [&](int id) { emitted << QStringLiteral("id %1").arg(id); });
        QDate picked;
        QObject::connect(&dialog, &CGoToDialog::DateSelected, [&](QDate date) {
            emitted << QStringLiteral("date");
            picked = date;
        });
        dialog.show();
        auto *id = dialog.findChild<QLineEdit *>(QStringLiteral("id"));
        auto *date = dialog.findChild<QDateEdit *>(QStringLiteral("date"));
        ASSERT_TRUE(id && date);
        EXPECT_EQ(date->isEnabled(), c.dateMode);
        EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("labelDate"))->isEnabled(), c.dateMode);
        if (c.dateMode)
            EXPECT_EQ(date->date(), today);
        QTest::keyClicks(id, QString::fromUtf8(c.id));
        if (c.changeDate) {
            // A disabled field takes no keys; an enabled one steps its section and finishes.
            QTest::keyClick(date, Qt::Key_Up);
            if (date->isEnabled())
                emit date->editingFinished();
        }
        const QDate shown = date->date();
        auto *buttons = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        QTest::mouseClick(buttons->button(c.ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel), Qt::LeftButton);
        EXPECT_EQ(emitted, c.expected) << "id \"" << c.id << "\"";
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), c.ok ? QDialog::Accepted : QDialog::Rejected);
        if (c.expected.contains(QStringLiteral("date"))) {
            EXPECT_EQ(picked, shown);
            EXPECT_NE(picked, today);
        }
    }
}

}  // namespace
