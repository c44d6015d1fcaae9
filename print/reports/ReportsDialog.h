#pragma once
// CReportsDialog: the Reports dialog. A tree of the twelve reports in four groups, the chosen
// report's preview picture, "Print Preview" and "Close". The ToDo List asks for its resource
// before each preview.

#include "print/reports/BaseReportsDialog.h"

class QFrame;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class CReportsDialog : public CBaseReportsDialog {
    Q_OBJECT

public:
    CReportsDialog(QWidget *parent, IDocument *document);

    QUuid currentReportId() const override;
    QVariant reportParameter(const QUuid &id, CReportsModel *model, IDocument *document) override;
    void generateReport(const QUuid &id, CReportsModel *model, IDocument *document,
                        const QVariant &parameter, QTextDocument *text) override;
    QString reportName(const QUuid &id) const override;

    QTreeWidget *tree() const { return m_tree; }
    QLabel *infoLabel() const { return m_info; }
    QLabel *pictureLabel() const { return m_picture; }
    QPushButton *printButton() const { return m_printButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    // The tree item of a report; null for an identifier not in the tree.
    QTreeWidgetItem *itemOf(const QUuid &id) const;

private slots:
    void onCurrentPageChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);

private:
    QTreeWidget *m_tree;
    QLabel *m_info;
    QLabel *m_picture;
    QFrame *m_line;
    QPushButton *m_printButton;
    QPushButton *m_cancelButton;
};

// Runs the Reports dialog over the document until it closes; true when it ran.
bool runReportsDialog(QWidget *parent, IDocument *document);
