#pragma once
// CKvtModalDialog: the base of every modal dialog. It makes the dialog application-modal,
// removes the context-help button and pauses the application's UI-state refresh (its timer and
// focus connection) from construction until the dialog is finished or destroyed. The pause is
// taken once per dialog: done() resumes the refresh, and a dialog destroyed without done()
// resumes it in its destructor. A dialog opened while the refresh is already paused (inside
// another modal dialog) resumes it when it closes.
//
// Derived dialogs that override done() must call this one.

#include <QDialog>

class CKvtModalDialog : public QDialog {
public:
    explicit CKvtModalDialog(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~CKvtModalDialog() override;

    void done(int result) override;

    // A dialog opened from another modal dialog clears this right after construction, so that
    // the refresh stays paused until the outer dialog closes.
    void setResumeTimerOnClose(bool resume) { m_pausesTimer = resume; }

private:
    void resumeUiStateRefresh();

    bool m_pausesTimer = false;  // set at construction, cleared by done()
};

// Gives the widget the program's window icon (":/GUI/Icons/WindowIcon16.PNG"); a null widget is
// ignored.
void setDefaultWindowIcon(QWidget *widget);
