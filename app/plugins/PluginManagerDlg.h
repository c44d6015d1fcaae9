#pragma once
// PluginManagerDlg: lists the plug-in modules of the modules folder. The user turns optional
// plug-ins on and off (applied when the dialog is accepted), adds a module from elsewhere after
// checking that it is a plug-in of this SDK version, and removes a module with its dependency
// files (at once). "Vantor", "FpmImportModule" and "Tabrel" can be neither switched off nor
// removed.

#include "widgets/KvtModalDialog.h"

#include <QMap>
#include <QString>

class ExtResMenuHandler;
class QDialogButtonBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class PluginManagerDlg : public CKvtModalDialog {
    Q_OBJECT

public:
    explicit PluginManagerDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    // The New Resource From menu that accepting the dialog brings up to date; may stay null.
    void setResourceMenuHandler(ExtResMenuHandler *handler) { m_resourceMenu = handler; }

public slots:
    void accept() override;

private slots:
    void on_pushButtonAdd_clicked();
    void on_pushButtonRemove_clicked();
    void on_treeWidget_itemSelectionChanged();

private:
    // What the dialog knows of one listed plug-in.
    struct Record {
        bool loaded = false;   // registered in the plug-in registry
        QString fileName;      // the module's file name in the modules folder
        QString description;   // IPlugin::getDescription
    };

    void addModule();
    void removeModule();
    // Loads the checked plug-ins that are not loaded and unloads the unchecked loaded ones.
    void applyChecks();
    void buildForm();
    void fillList();
    QTreeWidgetItem *addItem(const QString &text, bool checkable, bool checked);
    // The item's text without the old-version suffix.
    static QString pluginName(const QTreeWidgetItem *item);
    QString modulePath(const QString &fileName) const;
    int warn(const QString &title, const QString &text, const QString &details = QString());
    // Copies the module and its dependency files in; false (reported) when the module was not.
    bool copyIn(const QString &source, const QString &target, const QString &sourceFolder,
                const QStringList &dependencies);
    // Deletes the dependency files from the modules folder; returns the failures.
    QStringList removeDependencies(const QStringList &dependencies);
    void reportFailures(const QString &title, const QStringList &failures);

    QTreeWidget *treeWidget = nullptr;
    QPushButton *pushButtonAdd = nullptr;
    QPushButton *pushButtonRemove = nullptr;
    QLabel *label = nullptr;
    QPlainTextEdit *plainTextEdit = nullptr;
    QDialogButtonBox *buttonBox = nullptr;

    QMap<QString, Record> m_records;             // by plug-in name
    QString m_modulesFolder;                     // the registry's modules folder
    ExtResMenuHandler *m_resourceMenu = nullptr;  // not owned
};
