#pragma once
// CLevelingExeptionsDialog: what automatic levelling could not solve, a row per resource. The
// user marks the entries to skip in later levelling runs and chooses what happens next time
// ("@leveling_exception"). OK keeps the marked entries and stores the choice; Cancel empties the
// list and leaves the setting alone.

#include "model/LevelingException.h"

#include <QDialog>

class CLevelingExceptionModel;
class IConfig;
class QRadioButton;
class QTableView;

class CLevelingExeptionsDialog : public QDialog {
    Q_OBJECT

public:
    CLevelingExeptionsDialog(LevelingExceptionMap *exceptions, IConfig *config, QWidget *parent = nullptr);

public slots:
    void accept() override;
    void reject() override;

private:
    LevelingExceptionMap *m_exceptions;  // the project's, not owned
    IConfig *m_config;                   // not owned
    CLevelingExceptionModel *m_model = nullptr;
    QTableView *m_table = nullptr;
    QRadioButton *m_askMe = nullptr;
    QRadioButton *m_exclude = nullptr;
    QRadioButton *m_showMessage = nullptr;
};
