// The modal dialog base: the pause of the UI-state refresh, its modality and window flags.

#include "widgets/KvtModalDialog.h"

#include "ui/UiStateTimer.h"

#include <QIcon>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Records the calls that reach the application's timer, and keeps its running state.
class RecordingTimer : public IUiStateTimer {
public:
    bool isUiStateTimerRunning() const override { return running; }
    void stopUiStateTimer() override {
        if (running) {
            running = false;
            ++stops;
        }
    }
    void startUiStateTimer() override {
        if (!running) {
            running = true;
            ++starts;
        }
    }

    bool running = true;
    int stops = 0;
    int starts = 0;
};

class ModalDialog : public ::testing::Test {
protected:
    void SetUp() override { setUiStateTimer(&timer); }
    void TearDown() override { setUiStateTimer(nullptr); }

    RecordingTimer timer;
};

}  // namespace

TEST_F(ModalDialog, PausesTheRefreshUntilDoneAndResumesItOnce) {
    auto dialog = std::make_unique<CKvtModalDialog>();
    EXPECT_FALSE(timer.running);
    EXPECT_EQ(timer.stops, 1);
    dialog->done(QDialog::Accepted);
    EXPECT_TRUE(timer.running);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Stopped again by someone else: destroying the finished dialog does not restart it.
    timer.stopUiStateTimer();
    dialog.reset();
    EXPECT_FALSE(timer.running);
    EXPECT_EQ(timer.starts, 1);
}

TEST_F(ModalDialog, DestroyedWithoutDoneResumesInItsDestructor) {
    auto parent = std::make_unique<QWidget>();
    QPointer<CKvtModalDialog> dialog = new CKvtModalDialog(parent.get());
    EXPECT_FALSE(timer.running);
    parent.reset();  // takes the dialog with it
    EXPECT_TRUE(dialog.isNull());
    EXPECT_TRUE(timer.running);
    EXPECT_EQ(timer.starts, 1);
}

TEST_F(ModalDialog, InnerDialogResumesTheRefreshWhileTheOuterIsStillOpen) {
    CKvtModalDialog outer;
    EXPECT_EQ(timer.stops, 1);
    {
        CKvtModalDialog inner(&outer);  // the timer is already stopped: nothing more to stop
        EXPECT_EQ(timer.stops, 1);
        inner.done(QDialog::Rejected);
        EXPECT_TRUE(timer.running);
    }
    outer.done(QDialog::Accepted);  // the timer runs: starting it again changes nothing
    EXPECT_EQ(timer.starts, 1);
    EXPECT_TRUE(timer.running);
}

TEST_F(ModalDialog, StartsWithTheTimerStoppedAndResumesOnClose) {
    timer.running = false;
    CKvtModalDialog dialog;
    EXPECT_EQ(timer.stops, 0);
    dialog.done(QDialog::Rejected);
    EXPECT_TRUE(timer.running);
    EXPECT_EQ(timer.starts, 1);
}

TEST_F(ModalDialog, IsApplicationModalWithoutContextHelp) {
    CKvtModalDialog dialog(nullptr, Qt::Dialog | Qt::WindowContextHelpButtonHint);
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint));
    setDefaultWindowIcon(&dialog);
    EXPECT_FALSE(dialog.windowIcon().isNull());
    setDefaultWindowIcon(nullptr);
}

TEST(ModalDialogWithoutApplication, WorksWithNoTimerRegistered) {
    setUiStateTimer(nullptr);
    CKvtModalDialog dialog;
    dialog.done(QDialog::Accepted);
    EXPECT_FALSE(isUiStateTimerRunning());
}
