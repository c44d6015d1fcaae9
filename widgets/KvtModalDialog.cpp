#include "widgets/KvtModalDialog.h"

#include "ui/UiStateTimer.h"

#include <QIcon>

CKvtModalDialog::CKvtModalDialog(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags) {
    m_pausesTimer = true;
    stopUiStateTimer();
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) |
                   Qt::MSWindowsFixedSizeDialogHint);
}

CKvtModalDialog::~CKvtModalDialog() {
    if (m_pausesTimer)
        resumeUiStateRefresh();
}

void CKvtModalDialog::done(int result) {
    QDialog::done(result);
    if (m_pausesTimer)
        resumeUiStateRefresh();
    m_pausesTimer = false;
}

void CKvtModalDialog::resumeUiStateRefresh() {
    startUiStateTimer();  // nothing while the timer already runs
}

void setDefaultWindowIcon(QWidget *widget) {
    if (widget)
        widget->setWindowIcon(QIcon(QStringLiteral(":/GUI/Icons/WindowIcon16.PNG")));
}
