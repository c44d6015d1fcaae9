#include "dialogs/objects/InsertedProjectFindDlg.h"

#include "dialogs/objects/ProjectFilesModel.h"
#include "dialogs/objects/ProjectFilesTreeView.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "pluginhost/SharedResources.h"
#include "ui/MessageBox.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QVBoxLayout>

CInsertedProjectFindDlg::CInsertedProjectFindDlg(IProject *project, IScheduleEngine *engine, CProjectFilesItem *root,
                                                 QWidget *parent)
    : QDialog(parent), m_project(project) {
    setObjectName(QStringLiteral("insertedProjectFindDlg"));
    setWindowTitle(QCoreApplication::translate("insertedProjectFindDlg", "External Project Dependencies"));
    resize(400, 300);
    auto *layout = new QVBoxLayout(this);
    m_tree = new CProjectFilesTreeView(this);
    m_tree->setObjectName(QStringLiteral("treeView"));
    m_tree->setAnimated(true);
    m_model = new CProjectFilesModel(project, engine, root, this);
    m_tree->setModel(m_model);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, Qt::Horizontal, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(m_tree);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_tree, &CProjectFilesTreeView::itemMenuCalled, m_model, &CProjectFilesModel::onItemMenuCalled);
}

namespace {

QString dependencyTr(const char *text) { return QCoreApplication::translate("checkExternalProjectDependencies", text); }

// Offers to drop the resources' links to pool files the resource-pool plug-in does not know.
void checkResourcePools(IProject *project) {
    const QStringList known = enumerateSharedFiles();
    QStringList missing;
    for (const IResource *resource : project->GetResourcesList()) {
        const QString path = resource ? resource->GetExternalPath() : QString();
        if (path.isEmpty() || known.contains(path, Qt::CaseInsensitive) || missing.contains(path, Qt::CaseSensitive))
            continue;
        missing << path;
    }
    if (missing.isEmpty())
        return;
    const QString text = dependencyTr("This file contains link to missing resource pool file(s) ( ") +
                         missing.join(QStringLiteral(", ")) + dependencyTr(" ). Do you want to remove this links?");
    if (showMessageBox(text, QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoButton) != QMessageBox::Ok)
        return;
    const QList<IResource *> resources = project->GetResourcesList();
    for (IResource *resource : resources) {
        const QString path = resource ? resource->GetExternalPath() : QString();
        if (path.isEmpty() || !missing.contains(path, Qt::CaseInsensitive))
            continue;
        resource->SetExternalPath(QString());
        resource->SetExternalID(DBOID(0));
    }
}

}  // namespace

void checkExternalProjectDependencies(IProject *project, IScheduleEngine *engine, QWidget *parent) {
    if (!project)
        return;
    std::unique_ptr<CProjectFilesItem> root = CProjectFilesItem::build(project);
    checkResourcePools(project);
    if (root->children.empty())
        return;
    CInsertedProjectFindDlg dialog(project, engine, root.release(), parent);
    dialog.exec();
}
