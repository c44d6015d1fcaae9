#pragma once
// The spreadsheet wizard: one page; Finish runs the workbook import or export, Cancel, Esc and
// closing do nothing. exec answers 0 when finished and 1 when cancelled; an exception of the
// import or export ends the wizard and leaves exec (it never crosses the event loop).
//   QExportWizard wizard(path, tree, parent);
//   wizard.setImportMode(true);
//   if (wizard.exec() == 0) tree = wizard.tree();
// After a successful export the workbook is handed to the desktop's program for it (the opener,
// replaceable for tests).

#include "sdk/PluginString.h"
#include "sdk/XmlNode.h"

#include <QWizard>

#include <exception>
#include <functional>

class QPageExport;

class QExportWizard : public QWizard {
    Q_OBJECT

public:
    using Opener = std::function<void(const QString &path)>;

    QExportWizard(const CPluginString &path, const CXmlNode &tree, QWidget *parent = nullptr);

    void setImportMode(bool import);
    CXmlNode tree() const { return m_tree; }
    // After an import: the rows it left out and the cells it read as 0, as one message; empty
    // when it took everything.
    const QString &lossMessage() const { return m_lossMessage; }
    // After an export: what the workbook holds otherwise than the plan (characters left out,
    // notes cut), one line each; empty when it holds the plan as the tables write it.
    const QString &exportMessage() const { return m_exportMessage; }
    QPageExport *page() const { return m_page; }

    int exec() override;
    void accept() override;
    void reject() override;

    // Throw on failure with the message.
    bool exportWorkbook(bool run);
    bool importWorkbook(bool run);

    // The program that shows an exported workbook; the desktop's by default. An empty opener
    // restores the default.
    static void setOpener(Opener opener);

private:
    QPageExport *m_page;
    CXmlNode m_tree;
    QString m_lossMessage;
    QString m_exportMessage;
    CPluginString m_path;
    bool m_import = false;
    std::exception_ptr m_failure;
};
