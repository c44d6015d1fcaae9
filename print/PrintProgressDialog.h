#pragma once
// The small progress windows of a print job: a frameless box with the job's text, a picture, a
// progress bar and a Cancel button. Shown non-blocking while the page loop runs; step and
// setValue let Qt process pending events so that Cancel can be pressed. Closing the window or
// Cancel sets the cancel flag.

#include "print/IPrintUi.h"
#include "print/IProgress.h"

#include <QDialog>

#include <memory>

class QLabel;
class QMovie;
class QProgressBar;

class CPrintProgressDialogBase : public QDialog, public IProgress {
    Q_OBJECT

public:
    CPrintProgressDialogBase(const QString &text, QWidget *parent);

    // IProgress
    bool wasCanceled() override { return m_canceled; }
    void step() override;
    void setRange(int count) override;
    int range() override;
    void setValue(int value) override;
    int value() override;
    void setFormat(const QString &) override {}

public slots:
    void reject() override;

protected:
    QLabel *m_textLabel;       // the job's text, rich text
    QLabel *m_pictureLabel;    // animation or logo
    QProgressBar *m_progress;  // 0..steps
    bool m_canceled = false;   // the user asked to stop
};

// Print job: a printer animation.
class CPrintProgressDialog : public CPrintProgressDialogBase {
    Q_OBJECT

public:
    CPrintProgressDialog(const QString &text, QWidget *parent);

private:
    QMovie *m_movie;  // owned by the dialog
};

// PDF export: the PDF logo.
class CPdfExportDialog : public CPrintProgressDialogBase {
    Q_OBJECT

public:
    CPdfExportDialog(const QString &text, QWidget *parent);
};

// Shows the progress window of a job kind, parented to the active window, for an IPrintUi
// implementation to hand to the renderer; the window closes when the object is destroyed.
std::unique_ptr<IProgress> showPrintProgress(IPrintUi::ProgressKind kind, const QString &text);
