// The conflict dialog, rendered offscreen, and its setting "@show_schedule_warnings".

#include "widgets/ConflictDlg.h"

#include "storage/ComObject.h"
#include "storage/Config.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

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
