#include "app/plugins/PluginManagerDlg.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/plugins/ExtResMenuHandler.h"
#include "app/plugins/PluginManagerPrompts.h"
#include "pluginhost/ModuleFiles.h"
#include "pluginhost/ModuleLoader.h"
#include "pluginhost/PluginManager.h"
#include "pluginhost/PluginText.h"
#include "storage/PluginConfig.h"
#include "ui/ExceptionReport.h"

namespace {

const QString kOldVersionSuffix = QStringLiteral(" (old version, not supported)");

QString formText(const char *text) { return QCoreApplication::translate("PluginManagerClass", text); }

}  // namespace

PluginManagerDlg::PluginManagerDlg(QWidget *parent, Qt::WindowFlags flags)
    : CKvtModalDialog(parent, flags), m_modulesFolder(CPluginManager::instance().modulesFolder()) {
    buildForm();
    QMetaObject::connectSlotsByName(this);
    fillList();
}

void PluginManagerDlg::buildForm() {
    setObjectName(QStringLiteral("PluginManagerClass"));
    resize(540, 338);
    setWindowTitle(formText("Plug-in Manager"));

    auto *verticalLayout_2 = new QVBoxLayout(this);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    auto *horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));

    treeWidget = new QTreeWidget(this);
    treeWidget->setObjectName(QStringLiteral("treeWidget"));
    treeWidget->setAlternatingRowColors(true);
    treeWidget->setIconSize(QSize(16, 16));
    treeWidget->setRootIsDecorated(false);
    treeWidget->setUniformRowHeights(true);
    treeWidget->setItemsExpandable(false);
    treeWidget->setWordWrap(true);
    treeWidget->setExpandsOnDoubleClick(false);
    treeWidget->setHeaderLabels({formText("Available Plugins")});
    horizontalLayout->addWidget(treeWidget);

    auto *verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    pushButtonAdd = new QPushButton(formText("Add"), this);
    pushButtonAdd->setObjectName(QStringLiteral("pushButtonAdd"));
    pushButtonAdd->setWhatsThis(formText("Add new plug-in to the planner"));
    pushButtonRemove = new QPushButton(formText("Remove"), this);
    pushButtonRemove->setObjectName(QStringLiteral("pushButtonRemove"));
    pushButtonRemove->setWhatsThis(formText("Remove selected plug-in from the planner"));
    verticalLayout->addWidget(pushButtonAdd);
    verticalLayout->addWidget(pushButtonRemove);
    verticalLayout->addItem(new QSpacerItem(20, 108, QSizePolicy::Minimum, QSizePolicy::Expanding));
    horizontalLayout->addLayout(verticalLayout);
    verticalLayout_2->addLayout(horizontalLayout);

    label = new QLabel(formText("Description:"), this);
    label->setObjectName(QStringLiteral("label"));
    verticalLayout_2->addWidget(label);
    plainTextEdit = new QPlainTextEdit(this);
    plainTextEdit->setObjectName(QStringLiteral("plainTextEdit"));
    plainTextEdit->setReadOnly(true);
    plainTextEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    plainTextEdit->setFixedHeight(80);
    verticalLayout_2->addWidget(plainTextEdit);

    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    verticalLayout_2->addWidget(buttonBox);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &PluginManagerDlg::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &PluginManagerDlg::reject);
}

QString PluginManagerDlg::modulePath(const QString &fileName) const {
    return m_modulesFolder + QLatin1Char('/') + fileName;
}

QTreeWidgetItem *PluginManagerDlg::addItem(const QString &text, bool checkable, bool checked) {
    auto *item = new QTreeWidgetItem(treeWidget, QStringList{text});
    item->setSizeHint(0, QSize(16, 16));
    if (checkable) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    }
    return item;
}

QString PluginManagerDlg::pluginName(const QTreeWidgetItem *item) {
    return item->text(0).remove(kOldVersionSuffix, Qt::CaseSensitive);
}

void PluginManagerDlg::fillList() {
    CPluginManager &manager = CPluginManager::instance();
    const QStringList files = QDir(m_modulesFolder).entryList(QStringList{plugin::moduleNameFilter()}, QDir::Files,
                                                              QDir::Name | QDir::IgnoreCase);
    for (const QString &fileName : files) {
        const QString baseName = QFileInfo(fileName).completeBaseName();
        Record record{true, fileName, QString()};
        bool wrongVersion = false;
        QString name = manager.pluginNameOfModule(baseName);
        if (name.isEmpty()) {
            const CPluginModuleInfo info = readPluginModule(modulePath(fileName));
            name = info.name;
            if (name.isEmpty())
                continue;
            record.loaded = false;
            record.description = info.description;
            wrongVersion = !plugin::isCompatibleVersion(info.version);
        } else {
            record.description = manager.pluginDescription(name);
        }
        const bool integrated = CPluginManager::isIntegratedModule(baseName);
        m_records[name] = record;
        addItem(wrongVersion ? name + kOldVersionSuffix : name, !integrated && !wrongVersion, record.loaded);
    }
    if (treeWidget->topLevelItemCount() > 0)
        treeWidget->topLevelItem(0)->setSelected(true);
}

void PluginManagerDlg::on_treeWidget_itemSelectionChanged() {
    const QList<QTreeWidgetItem *> selected = treeWidget->selectedItems();
    if (selected.isEmpty())
        return;
    const auto record = m_records.constFind(pluginName(selected.first()));
    if (record == m_records.constEnd())
        return;
    QString text = record->description;
    // A module that failed to load keeps its reason in the registry: show it with the description.
    const plugin::CPluginError error =
        CPluginManager::instance().loadError(QFileInfo(record->fileName).completeBaseName());
    if (error && !record->loaded)
        text += (text.isEmpty() ? QString() : QStringLiteral("\n\n")) + error.text();
    plainTextEdit->setPlainText(text);
}

int PluginManagerDlg::warn(const QString &title, const QString &text, const QString &details) {
    return pluginManagerPrompts().message(this, QMessageBox::Warning, title, text, QMessageBox::Ok, details);
}

void PluginManagerDlg::reportFailures(const QString &title, const QStringList &failures) {
    if (!failures.isEmpty())
        warn(title, failures.join(QLatin1Char('\n')));
}

QStringList PluginManagerDlg::removeDependencies(const QStringList &dependencies) {
    QStringList failures;
    for (const QString &dependency : dependencies) {
        const QString problem = plugin::removeModuleFile(modulePath(dependency));
        if (!problem.isEmpty())
            failures << problem;
    }
    return failures;
}

bool PluginManagerDlg::copyIn(const QString &source, const QString &target, const QString &sourceFolder,
                              const QStringList &dependencies) {
    const QString failure = plugin::copyModuleFile(source, target);
    if (!failure.isEmpty()) {
        reportFailures(tr("Add plug-in"), {failure});
        return false;
    }
    QStringList failures;
    for (const QString &dependency : dependencies) {
        const QString dependencyTarget = modulePath(dependency);
        QString problem = plugin::removeModuleFile(dependencyTarget);
        if (problem.isEmpty())
            problem = plugin::copyModuleFile(sourceFolder + QLatin1Char('/') + dependency, dependencyTarget);
        if (!problem.isEmpty())
            failures << problem;
    }
    reportFailures(tr("Add plug-in"), failures);
    return true;
}

void PluginManagerDlg::on_pushButtonAdd_clicked() {
    runReportingExceptions([this] { addModule(); });
}

void PluginManagerDlg::on_pushButtonRemove_clicked() {
    runReportingExceptions([this] { removeModule(); });
}

void PluginManagerDlg::accept() {
    if (!runReportingExceptions([this] { applyChecks(); }))
        return;
    if (m_resourceMenu)
        runReportingExceptions([this] { m_resourceMenu->update(); });
    CKvtModalDialog::accept();
}

void PluginManagerDlg::addModule() {
    CPluginManager &manager = CPluginManager::instance();
    IPluginManagerPrompts &prompts = pluginManagerPrompts();
    const QString chosen = prompts.openFileName(
        this, tr("Add plug-in module"), tr("Plug-in Files (%1)").arg(plugin::moduleNameFilter()));
    if (chosen.isEmpty())
        return;

    const CPluginModuleInfo info = readPluginModule(QFileInfo(chosen).absoluteFilePath());
    const QString name = info.name;
    if (name.isEmpty()) {
        warn(tr("Add plug-in"),
             tr("Module that you have chosen does not look to be a compatible Plug-in module. Make sure that you "
                "choose valid Kavetra plug-in."),
             info.error.text());
        return;
    }
    if (!plugin::isCompatibleVersion(info.version)) {
        warn(tr("SDK version mismatch"),
             QStringLiteral("Module that you have chosen was not build with the same SDK version that Kavetra runs. "
                            "\n\nCurrent SDK version is %1. Plug-in SDK version is %2.")
                 .arg(plugin::sdkVersionText(plugin::kSdkVersion), plugin::sdkVersionText(info.version)));
        return;
    }

    const QStringList dependencies = plugin::plainDependencyNames(info.dependencyFiles);
    const QFileInfo chosenFile(chosen);
    const QString fileName = chosenFile.fileName();
    const QString sourceFolder = chosenFile.absolutePath();
    const QString target = modulePath(fileName);
    const bool inPlace = QFileInfo(target).exists() &&
                         QFileInfo(target).canonicalFilePath() == chosenFile.canonicalFilePath();

    // Anything that would be overwritten, the module itself included, means another module may
    // hold the place.
    bool present = QFileInfo(target).isFile();
    for (const QString &dependency : dependencies)
        present = present || QFileInfo(modulePath(dependency)).isFile();

    bool replaced = false;
    if (inPlace) {
        // The chosen module already lies in the modules folder: nothing to copy.
    } else if (!present) {
        if (!copyIn(chosen, target, sourceFolder, dependencies))
            return;
    } else {
        const QString baseName = QFileInfo(fileName).completeBaseName();
        QString oldName = manager.pluginNameOfModule(baseName);
        QStringList oldDependencies = manager.dependencyFiles(baseName);
        if (oldName.isEmpty()) {
            const CPluginModuleInfo old = readPluginModule(target);
            oldName = old.name;
            oldDependencies = old.dependencyFiles;
        }
        if (oldName == name) {
            const int answer = prompts.message(
                this, QMessageBox::Question, tr("Add plug-in"),
                QStringLiteral("Plug-in with the name \"%1\" is already existed in the Kavetra. Would you like to "
                               "overwrite it?")
                    .arg(name),
                QMessageBox::Yes | QMessageBox::No);
            if (answer == QMessageBox::No)
                return;
        } else if (!oldName.isEmpty()) {
            warn(tr("Add plug-in"),
                 QStringLiteral("Plug-in \"%1\" conflicts with the already loaded plug-in \"%2\". Remove plug-in "
                                "\"%2\" from the Kavetra first and then add new plug-in \"%1\".")
                     .arg(name, oldName));
            return;
        }
        if (!oldName.isEmpty())
            manager.unloadPlugin(oldName);
        const QString moduleFailure = plugin::removeModuleFile(target);
        if (!moduleFailure.isEmpty()) {
            reportFailures(tr("Add plug-in"), {moduleFailure});
            return;
        }
        reportFailures(tr("Add plug-in"), removeDependencies(plugin::plainDependencyNames(oldDependencies)));
        if (!copyIn(chosen, target, sourceFolder, dependencies))
            return;
        replaced = true;
    }

    CPluginConfig::instance().SetPluginEnabled(name, false);
    m_records[name] = Record{false, fileName, info.description};
    for (int i = 0; i < treeWidget->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = treeWidget->topLevelItem(i);
        if (pluginName(item) != name)
            continue;
        treeWidget->clearSelection();
        item->setText(0, name);
        item->setSelected(true);
        if (replaced) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Checked);
        }
        return;
    }
    addItem(name, true, true);
}

void PluginManagerDlg::removeModule() {
    IPluginManagerPrompts &prompts = pluginManagerPrompts();
    const QString title = tr("Plug-in remove");
    const QList<QTreeWidgetItem *> selected = treeWidget->selectedItems();
    if (selected.isEmpty()) {
        prompts.message(this, QMessageBox::Question, title, tr("Select plug-in you would like to remove from the list."),
                        QMessageBox::Ok);
        return;
    }
    QTreeWidgetItem *item = selected.first();
    const QString name = pluginName(item);
    const Record record = m_records.value(name);
    if (CPluginManager::isIntegratedModule(QFileInfo(record.fileName).completeBaseName())) {
        prompts.message(this, QMessageBox::Question, title,
                        tr("Plug-in you are trying to remove is integrated to the Kavetra. It is not allowed to remove "
                           "such kind of plug-ins."),
                        QMessageBox::Ok);
        return;
    }
    const int answer = prompts.message(
        this, QMessageBox::Question, title,
        QStringLiteral("Do you really want to remove \"%1\" plug-in from the Kavetra?").arg(name),
        QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::No)
        return;

    CPluginManager::instance().unloadPlugin(name);
    if (!record.fileName.isEmpty()) {
        const QString path = modulePath(record.fileName);
        const QStringList dependencies = plugin::plainDependencyNames(queryPluginDependencyFiles(path));
        const QString moduleFailure = plugin::removeModuleFile(path);
        if (!moduleFailure.isEmpty()) {
            reportFailures(title, {moduleFailure});
            return;
        }
        reportFailures(title, removeDependencies(dependencies));
    }
    CPluginConfig::instance().RemovePlugin(name);
    m_records.remove(name);
    delete item;
}

void PluginManagerDlg::applyChecks() {
    CPluginManager &manager = CPluginManager::instance();
    QStringList failures;
    for (int i = 0; i < treeWidget->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = treeWidget->topLevelItem(i);
        const QString name = pluginName(item);
        const auto record = m_records.constFind(name);
        if (record == m_records.constEnd() ||
            CPluginManager::isIntegratedModule(QFileInfo(record->fileName).completeBaseName()))
            continue;
        const bool checked = item->checkState(0) == Qt::Checked;
        if (checked && !record->loaded) {
            if (record->fileName.isEmpty())
                continue;
            if (manager.loadPlugin(modulePath(record->fileName)))
                CPluginConfig::instance().SetPluginEnabled(name, true);
            else
                failures << manager.loadError(QFileInfo(record->fileName).completeBaseName()).text();
        } else if (!checked && record->loaded) {
            manager.unloadPlugin(name);
            CPluginConfig::instance().SetPluginEnabled(name, false);
        }
    }
    reportFailures(tr("Plug-in Manager"), failures);
}
