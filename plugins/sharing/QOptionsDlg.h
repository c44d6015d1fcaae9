#pragma once

// QOptionsDlg: the sharing plug-in's options window, empty so far; nothing opens it yet.

#include <QDialog>

namespace kvt::sharing {

class QOptionsDlg : public QDialog {
    Q_OBJECT

public:
    explicit QOptionsDlg(QWidget *parent = nullptr);
};

}  // namespace kvt::sharing
