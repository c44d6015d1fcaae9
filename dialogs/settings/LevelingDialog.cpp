/*
 * Runs a modal dialog over a leveller: a combo box of over-allocated resources drives two tables,
 * one of conflicts and one of proposed commands. Filling the combo box selects its first entry,
 * which runs OnResourceSelected, and that slot reloads the max units label and both models from
 * the leveller for the chosen id. The command model is given the leveller's own command list, so
 * edits made in the grid are already there when the dialog closes. The caller of
 * showLevelingDialog learns from the returned bool whether the user accepted them.
 */
#include "dialogs/settings/LevelingDialog.h"

#include "dialogs/settings/ConflictModel.h"
#include "engine/ResourceLeveler.h"
#include "ui/ExceptionReport.h"
#include "views/sheet/editing/BaseDelegate.h"
#include "widgets/EditingTableView.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
QString levelingFormText(const char *text) { return QCoreApplication::translate("levelingDialog", text); }
}  // namespace

CLevelingDialog::CLevelingDialog(CResourceLeveler *leveler, QWidget *parent, CCommandModel::Clock clock)
    : QDialog(parent), m_leveler(leveler) {
    setObjectName(QStringLiteral("levelingDialog"));
    setWindowTitle(levelingFormText("Resource Leveling Dialog"));
    resize(650, 438);
    auto *layout = new QVBoxLayout(this);
    auto *resourceRow = new QHBoxLayout;
    auto *resourceLabel = new QLabel(levelingFormText("OverAllocated resource:"), this);
    resourceLabel->setObjectName(QStringLiteral("label_2"));
    m_resources = new QComboBox(this);
    m_resources->setObjectName(QStringLiteral("comboBoxResource"));
    resourceLabel->setBuddy(m_resources);
    resourceRow->addWidget(resourceLabel);
    resourceRow->addWidget(m_resources, 1);
    auto *maxRow = new QHBoxLayout;
    auto *maxLabel = new QLabel(levelingFormText("Resource Max units:"), this);
    maxLabel->setObjectName(QStringLiteral("label"));
    // This placeholder stays on screen when there is no over-allocated resource, since only
    // OnResourceSelected replaces it.
    m_maxUnits = new QLabel(levelingFormText("SetUnitsHere"), this);
    m_maxUnits->setObjectName(QStringLiteral("labelMaxUnits"));
    maxRow->addWidget(maxLabel);
    maxRow->addWidget(m_maxUnits);
    maxRow->addStretch(1);
    auto *conflictLabel = new QLabel(levelingFormText("Leveling conflicts:"), this);
    conflictLabel->setObjectName(QStringLiteral("label_3"));
    m_conflictTable = new QTableView(this);
    m_conflictTable->setObjectName(QStringLiteral("tableViewOverAllocates"));
    auto *commandLabel = new QLabel(levelingFormText("Leveling commands:"), this);
    commandLabel->setObjectName(QStringLiteral("label_4"));
    m_commandTable = new CEditingTableView(this);
    m_commandTable->setObjectName(QStringLiteral("tableViewCommands"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    buttons->setStyleSheet(QStringLiteral("QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 1; }"));
    layout->addLayout(resourceRow);
    layout->addLayout(maxRow);
    layout->addWidget(conflictLabel);
    layout->addWidget(m_conflictTable);
    layout->addWidget(commandLabel);
    layout->addWidget(m_commandTable);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Both models must exist before the combo box is filled below, because the slot that filling
    // triggers uses them.
    m_conflicts = new CConflictModel(this);
    m_commands = new CCommandModel(this, std::move(clock));
    m_conflictTable->setModel(m_conflicts);
    m_conflictTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_conflictTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_commandTable->setModel(m_commands);
    m_commandTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_commandTable->setItemDelegate(new CSimpleTableDelegate(m_commandTable));

    // Connected before the entries are added: the first addItem into an empty combo box moves the
    // current index from -1 to 0, and that signal loads the tables. Connected afterwards, the
    // dialog would open with empty tables and the placeholder units.
    connect(m_resources, &QComboBox::currentIndexChanged, this, &CLevelingDialog::OnResourceSelected);
    if (m_leveler)
        for (const auto &[id, name] : m_leveler->overallocatedResources())
            m_resources->addItem(name, id);
}

void CLevelingDialog::OnResourceSelected(int index) {
    runReportingExceptions([&] {
        if (!m_leveler || index < 0)
            return;
        const int id = m_resources->itemData(index, Qt::UserRole).toInt();
        const double max = m_leveler->resourceMaxUnits(id);
        // Six significant digits without trailing zeros: 1.0 shows as 1 and 2.50 as 2.5.
        m_maxUnits->setText(QString::number(max, 'g', 6));
        m_conflicts->setResource(m_leveler->resourceTasks(id), max);
        m_commands->setCommands(&m_leveler->commands(), id);
        m_commandTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        // The list holds every resource's commands: the selected resource's first one becomes
        // the current cell, in view, so that keys typed into the grid change its commands.
        QModelIndex first;
        // Being selectable marks a row as the chosen resource's own. The loop ends at the first
        // such row: if rows 0 to 3 are not selectable and row 4 is, row 4 becomes current.
        for (int row = 0; row < m_commands->rowCount() && !first.isValid(); ++row) {
            const QModelIndex kind = m_commands->index(row, 1);
            if (m_commands->flags(kind).testFlag(Qt::ItemIsSelectable))
                first = kind;
        }
        if (first.isValid()) {
            m_commandTable->setCurrentIndex(first);
            m_commandTable->scrollTo(first);
        } else {
            // Clears the current cell as well as the selection, so no command of the previously
            // chosen resource stays the target of typed keys.
            m_commandTable->selectionModel()->clear();
        }
    });
}

// exec blocks until the dialog closes; Escape and the window's close button count as Cancel and
// give false.
bool showLevelingDialog(CResourceLeveler *leveler, QWidget *parent, CCommandModel::Clock clock) {
    CLevelingDialog dialog(leveler, parent, std::move(clock));
    return dialog.exec() == QDialog::Accepted;
}
