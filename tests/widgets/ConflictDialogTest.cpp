// The conflict dialog, rendered offscreen, and its setting "@show_schedule_warnings".

#include "widgets/ConflictDlg.h"

#include "storage/ComObject.h"
#include "storage/Config.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>

#include <gtest/gtest.h>

namespace {

const QString Key = QStringLiteral("@show_schedule_warnings");

}  // namespace

TEST(ConflictDialog, RendersTheFormWithTaskNameAndPicture) {
    auto config = CHeapComObject<CConfig>::Create();
    config->SetProperty(Key, true);
    CConflictDlg dialog(config.get(), QStringLiteral("Pour foundations"));
    EXPECT_EQ(dialog.objectName(), QStringLiteral("conflictDialog"));
    EXPECT_EQ(dialog.size(), QSize(333, 236));
    const auto *caption = dialog.findChild<QLabel *>(QStringLiteral("labelCaption"));
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->text().contains(QStringLiteral("The Pour foundations from Project")));
    const auto *picture = dialog.findChild<QLabel *>(QStringLiteral("label"));
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->pixmap().isNull());
    ASSERT_NE(dialog.findChild<QPushButton *>(QStringLiteral("pushButton")), nullptr);
    EXPECT_FALSE(dialog.showCheckBox()->isChecked());

    const QImage shot = dialog.grab().toImage();
    EXPECT_EQ(shot.size(), QSize(333, 236));
    // The warning picture is drawn: some pixel carries its yellow.
    bool yellow = false;
    for (int y = 0; y < shot.height() && !yellow; ++y)
        for (int x = 0; x < shot.width() && !yellow; ++x) {
            const QColor c = shot.pixelColor(x, y);
            yellow = c.red() > 200 && c.green() > 150 && c.blue() < 100;
        }
    EXPECT_TRUE(yellow);
}

TEST(ConflictDialog, TheBoxWritesTheSetting) {
    auto config = CHeapComObject<CConfig>::Create();
    config->SetProperty(Key, false);
    {
        // Switched off: the box starts ticked; unticking writes true back.
        CConflictDlg dialog(config.get(), QStringLiteral("A"));
        EXPECT_TRUE(dialog.showCheckBox()->isChecked());
        dialog.showCheckBox()->setChecked(false);
        EXPECT_TRUE(config->GetProperty(Key, false).toBool());
        dialog.showCheckBox()->setChecked(true);
        EXPECT_FALSE(config->GetProperty(Key, true).toBool());
    }
    // The Ok button accepts.
    CConflictDlg dialog(config.get(), QStringLiteral("B"));
    dialog.findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// The lines under the caption say what each constraint meets, as plain text, and the box stays
// on top of the program's windows; without lines nothing shows there.
TEST(ConflictDialog, ShowsWhatEachConstraintMeetsUnderTheCaption) {
    auto config = CHeapComObject<CConfig>::Create();
    const QStringList lines{QStringLiteral("Task \"<b>Frame</b>\" (ID 2): its link from task \"Pour\" is not kept"),
                            QStringLiteral("Task \"Roof\" (ID 3): its constraint has no date")};
    CConflictDlg dialog(config.get(), QStringLiteral("<b>Frame</b>, Roof"), lines);
    const auto *shown = dialog.findChild<QLabel *>(QStringLiteral("labelConflicts"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->textFormat(), Qt::PlainText);
    EXPECT_EQ(shown->text(), lines.join(QLatin1Char('\n')));
    EXPECT_TRUE(shown->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    dialog.show();
    // The caption and the lines are shown whole, not cut off by the dialog's first size.
    const auto *caption = dialog.findChild<QLabel *>(QStringLiteral("labelCaption"));
    EXPECT_GE(caption->height(), caption->heightForWidth(caption->width()));
    const auto *area = dialog.findChild<QScrollArea *>(QStringLiteral("scrollConflicts"));
    ASSERT_NE(area, nullptr);
    EXPECT_GE(area->viewport()->height(), shown->heightForWidth(shown->width()));
    dialog.hide();

    // A lot of lines scroll in a dialog that fits a screen.
    QStringList many;
    for (int task = 1; task <= 200; ++task)
        many << QStringLiteral("Task \"T%1\" (ID %1): its link from task \"T%2\" is not kept").arg(task).arg(task - 1);
    CConflictDlg crowded(config.get(), QStringLiteral("T1"), many);
    EXPECT_LT(crowded.height(), 600);

    CConflictDlg plain(config.get(), QStringLiteral("Frame"));
    EXPECT_FALSE(plain.findChild<QLabel *>(QStringLiteral("labelConflicts"))->isVisibleTo(&plain));
    EXPECT_EQ(plain.size(), QSize(333, 236));
}
