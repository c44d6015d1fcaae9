#pragma once
// CPreviewProgressDialog: the slim progress window of the print preview, shown while a printable
// builds its print cache or the overview renders all pages: one frameless row of a loading
// animation, a progress bar and Cancel, a third as wide as its parent. Qt shows it only once the
// work lasts longer than the progress dialog's minimum duration.

#include "print/IProgress.h"

#include <QProgressDialog>

class QLabel;
class QMovie;
class QProgressBar;
class QPushButton;

class CPreviewProgressDialog : public QProgressDialog, public IProgress {
    Q_OBJECT

public:
    explicit CPreviewProgressDialog(QWidget *parent);

    // IProgress: a count of n steps is the range 0 to n - 1.
    bool wasCanceled() override { return QProgressDialog::wasCanceled(); }
    void step() override;
    void setRange(int count) override;
    int range() override;
    void setValue(int value) override;
    int value() override;
    void setFormat(const QString &format) override;

    void setVisible(bool visible) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fixWidth();

    QLabel *m_label;            // the animation, owned by the dialog
    QProgressBar *m_bar;        // owned by the dialog
    QPushButton *m_cancel;      // owned by the dialog
    QMovie *m_movie = nullptr;  // created at the first showing
};
