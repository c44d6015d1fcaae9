/*
 * Lets the user pick the resources that are to take the place of another one. The constructor
 * builds the widgets, fills the model with the project's resources of the same type and only then
 * attaches the model to the table. From then on the selection alone decides whether OK is enabled.
 * After the dialog is accepted, the caller reads the result with chosenResources, which takes
 * identifiers and units from the model's ValueRole and not from the displayed text.
 */
#include "dialogs/objects/ReplaceResourceDialog.h"

#include "dialogs/objects/ReplaceResourceMdl.h"
#include "engine/IDocument.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "views/sheet/editing/BaseDelegate.h"
#include "widgets/EditingTableView.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include <set>

namespace {

QString replaceResourceTr(const char *text) { return QCoreApplication::translate("dlgReplaceResource", text); }

// The identifier of the placeholder resource "Unassigned" of every project.
constexpr DBOID kReplacePlaceholderResource{1};

}  // namespace

// buildForm has to come first, because everything after it uses the widgets it creates. Without a
// replaced resource the type falls back to Work and the name label stays empty.
CReplaceResourceDialog::CReplaceResourceDialog(IResource *replaced, QWidget *parent, IDocument *document,
                                               IModelColumnsTextData *columnTitles)
    : CKvtModalDialog(parent) {
    buildForm();
    // No row is selected yet; onSelectionChanged enables the button once one is.
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
    const EResourceType type = replaced ? replaced->GetType() : EResourceType::Work;
    if (replaced)
        m_resourceName->setText(replaced->GetName());
    m_model = new CReplaceResourceMdl(type, this, columnTitles);
    IProject *project = document ? document->GetProject() : nullptr;
    // With fewer than two resources there is nothing to choose from: the model stays empty and the
    // list and its label are disabled, so OK cannot become enabled through a selection.
    if (!project || project->GetResourcesList().size() < 2) {
        m_resources->setEnabled(false);
        m_target->setEnabled(false);
    } else {
        IConfig *config = document->GetConfig();
        // The placeholder is left out only here; addResource checks the type again but knows
        // nothing of the placeholder.
        for (const IResource *resource : project->GetResourcesList())
            if (resource && resource->GetID() != kReplacePlaceholderResource && resource->GetType() == type)
                m_model->addResource(resource, config);
    }
    QHeaderView *rows = m_resources->verticalHeader();
    rows->setDefaultSectionSize(20);
    rows->setMinimumWidth(20);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    m_resources->setItemDelegate(new CSimpleTableDelegate(this));
    m_resources->setModel(m_model);
    // Must follow setModel, which gives the view a new selection model; a connection made earlier
    // would be to an object the view no longer uses, or to none.
    connect(m_resources->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CReplaceResourceDialog::onSelectionChanged);
}

CReplaceResourceDialog::~CReplaceResourceDialog() = default;

void CReplaceResourceDialog::buildForm() {
    setObjectName(QStringLiteral("dlgReplaceResource"));
    setWindowTitle(replaceResourceTr("Replace Resource"));
    resize(400, 303);
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    auto *source = new QLabel(replaceResourceTr("<b>Replace:</b>"), this);
    source->setObjectName(QStringLiteral("lbReplaceSource"));
    m_resourceName = new QLabel(this);
    m_resourceName->setObjectName(QStringLiteral("lbResourceName"));
    // Plain text keeps a name that contains markup from being rendered as rich text.
    m_resourceName->setTextFormat(Qt::PlainText);
    QSizePolicy stretch = m_resourceName->sizePolicy();
    stretch.setHorizontalStretch(1);
    m_resourceName->setSizePolicy(stretch);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
    m_buttons->setObjectName(QStringLiteral("buttonBox"));
    m_buttons->setStyleSheet(QStringLiteral("QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 1; }"));
    m_target = new QLabel(replaceResourceTr("With:"), this);
    m_target->setObjectName(QStringLiteral("lbReplaceTarget"));
    m_resources = new CEditingTableView(this);
    m_resources->setObjectName(QStringLiteral("tvResources"));
    m_resources->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_resources->setGridStyle(Qt::DotLine);
    m_resources->horizontalHeader()->setStretchLastSection(true);
    m_resources->verticalHeader()->setVisible(true);
    m_target->setBuddy(m_resources);
    grid->addWidget(source, 0, 0);
    grid->addWidget(m_resourceName, 0, 1);
    grid->addWidget(m_buttons, 0, 2, 3, 1);
    grid->addWidget(m_target, 1, 0);
    grid->addWidget(m_resources, 2, 0, 1, 2);
    setTabOrder(m_resources, m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Runs on each selection change, so clearing the selection disables OK again.
void CReplaceResourceDialog::onSelectionChanged() {
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(!m_resources->selectionModel()->selectedIndexes().isEmpty());
}

// The two lists run in parallel: units[i] belongs to ids[i]. Both are emptied first, so earlier
// contents do not survive, and without a selection they stay empty.
void CReplaceResourceDialog::chosenResources(QList<double> *units, QList<DBOID> &ids) const {
    ids.clear();
    if (units)
        units->clear();
    // The selection holds an index per cell, three for a full row. The set reduces them to
    // distinct rows in ascending order: rows 4 and 1 selected give six indexes and then 1, 4.
    std::set<int> rows;
    for (const QModelIndex &index : m_resources->selectionModel()->selectedIndexes())
        rows.insert(index.row());
    for (const int row : rows) {
        ids.append(DBOID(m_model->index(row, CReplaceResourceMdl::NameColumn).data(CReplaceResourceMdl::ValueRole).toInt()));
        if (units)
            units->append(m_model->index(row, CReplaceResourceMdl::UnitsColumn).data(CReplaceResourceMdl::ValueRole).toDouble());
    }
}
