#pragma once
// CLevelingDialog: manual resource levelling. For one over-allocated resource at a time it lists
// the periods in which the resource is loaded beyond its max units and the commands the leveller
// proposes; the selected resource's commands can be changed in place before the engine applies
// them (OK) or drops them (Cancel). The dialog applies nothing itself.

#include "dialogs/settings/CommandModel.h"

#include <QDialog>

class CConflictModel;
class CResourceLeveler;
class QComboBox;
class QLabel;
class QTableView;

class CLevelingDialog : public QDialog {
    Q_OBJECT

public:
    // leveler: not owned; it outlives the dialog. clock: where a new split date comes from.
    explicit CLevelingDialog(CResourceLeveler *leveler, QWidget *parent = nullptr,
                             CCommandModel::Clock clock = CCommandModel::Clock());

public slots:
    void OnResourceSelected(int index);

private:
    CResourceLeveler *m_leveler;
    QComboBox *m_resources = nullptr;
    QLabel *m_maxUnits = nullptr;
    QTableView *m_conflictTable = nullptr;
    QTableView *m_commandTable = nullptr;
    CConflictModel *m_conflicts = nullptr;
    CCommandModel *m_commands = nullptr;
};

// Runs the dialog modally over the leveller; true when the user accepted.
bool showLevelingDialog(CResourceLeveler *leveler, QWidget *parent = nullptr,
                        CCommandModel::Clock clock = CCommandModel::Clock());
