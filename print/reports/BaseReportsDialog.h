#pragma once
// CBaseReportsDialog: a modal dialog that is itself the printable text document of a report.
// Before each print or preview the chosen report is generated afresh into the document, so the
// printout always shows the project as it is now; the print and preview dialogs then run on one
// renderer with the page setup stored under the report's identifier. The report model lives as
// long as the dialog. Derived dialogs say which report is chosen and how it is generated.

#include "print/PrintableTextDocument.h"
#include "storage/ComObject.h"
#include "widgets/KvtModalDialog.h"

#include <QUuid>
#include <QVariant>

#include <memory>

class CReportsModel;
class IDocument;
class QTextDocument;

class CBaseReportsDialog : public CKvtModalDialog, public CPrintableTextDocument {
    Q_OBJECT
    Q_INTERFACES(CPrintableTextDocument)

public:
    CBaseReportsDialog(QWidget *parent, IDocument *document);
    ~CBaseReportsDialog() override;

    virtual QUuid currentReportId() const = 0;
    // The report's parameter (asked of the user where a report needs one); invalid for none.
    virtual QVariant reportParameter(const QUuid &id, CReportsModel *model,
                                     IDocument *document) = 0;
    virtual void generateReport(const QUuid &id, CReportsModel *model, IDocument *document,
                                const QVariant &parameter, QTextDocument *text) = 0;
    virtual QString reportName(const QUuid &id) const = 0;

    void setVisible(bool visible) override;

    IDocument *projectDocument() const { return m_document; }
    CReportsModel *reportsModel() const;
    // Clears the text document and writes the report of the identifier into it.
    void regenerate(const QUuid &id);
    // The print title of a report: its name, a blank and "[Reports]"; empty for no name.
    QString printTitle(const QUuid &id) const;

public slots:
    void print();
    void preview();
    void pageSetup();

private:
    enum class Run { Print, Preview };
    void run(Run what);

    IDocument *m_document;  // not owned
    std::shared_ptr<CStackComObject<CReportsModel>> m_model;
};
