#pragma once
// CBaseUsageModel: the common base of the task usage and resource usage sheet models. Assignment
// rows show the resource's name-like fields under a task (taskSideNames false) or the task's
// under a resource (true). The concrete models tell the object and the kind of each row. Rows
// whose outline data has children (summary tasks, resources with assignments) are drawn bold.

#include "views/sheet/models/BaseAssignmentModelImpl.h"
#include "views/sheet/models/BaseTableModel.h"

#include <initializer_list>
#include <vector>

class IProject;

class CBaseUsageModel : public CBaseTableModel, public CBaseAssignmentModelImpl {
    Q_OBJECT

public:
    // Empty rows below the model's rows, for typing new objects.
    static constexpr int ExtraRows = 500;

    CBaseUsageModel(QObject *parent, IDocument *document, bool taskSideNames);

    IDocument *getDocument() const override { return document(); }
    QString assignmentDateTimeFormat() const override { return dateTimeFormat(); }
    // The cell's stored font, bold on a row whose outline data has children.
    QVariant fontData(const QModelIndex &index) const override;

    // The task, resource or assignment of a model row; the invalid identifier past the end.
    virtual const DBOID &rowObjectId(int row) const = 0;
    // A UsageRowKind of the row.
    virtual int rowKind(int row) const = 0;
    // Rows of the row list; the rows below are blank.
    virtual int listedRowCount() const = 0;

protected:
    // A column table of the view: its untranslated name and the columns after ID and Indicators.
    struct UsageTable {
        const char *name;
        std::vector<int> columns;
    };
    // Adds the tables, each beginning with the ID and Indicators columns, and makes the table
    // named active (untranslated) the active one.
    static void addUsageTables(CTablesColumnContainerEx &container, std::initializer_list<UsageTable> tables,
                               const char *active);
    // The document's project; null without a document or an engine.
    IProject *project() const;
    // Grows the row count to at least rows + ExtraRows, so every listed row and the blank rows
    // below it are there after a rebuild.
    void ensureRowCount(int rows);
};
