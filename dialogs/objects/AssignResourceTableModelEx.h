#pragma once
// CAssignResourceTableModelEx: the resource table of the Assign Resources window. One row per
// resource of the document's project in number order (row r shows resource r + 1), then blank
// rows (30 in all beside the resources, counting the placeholder resource 0), and four columns:
// the name, and the request/demand, units and cost of the resource's assignments to the tasks the
// window follows.
//
// Per resource it knows the assignment state over that task list (0 none, 1 some, 2 all), shown
// as a partial or full check mark in the row header, and the distinct values of each column
// ("--" when they differ; a task without the resource counts as 0). States and values are gathered
// once per task list (setTasks) and after each edit made here, never per cell.
//
// Edits: the name of any row (typing into a blank row adds the next resource with that name), and
// the units and request/demand of a resource on at least one listed task, written to every listed
// task's assignment of it, each write an undo step of its own. Material units are shown and typed
// as units and stored times 100.

#include "fields/ColumnCatalogue.h"
#include "model/DBOID.h"
#include "model/IObjectsDisplay.h"
#include "views/sheet/models/IResourceModel.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QPointer>

#include <set>

class IDocument;
class IProject;
class IResource;
class QWidget;

class CAssignResourceTableModelEx : public QAbstractTableModel, public IResourceModel, public CModelColumnsTextData {
    Q_OBJECT

public:
    enum Column { NameColumn = 0, RequestDemandColumn = 1, UnitsColumn = 2, CostColumn = 3, ColumnCount = 4 };
    // Blank rows beside the project's resource list (which holds the placeholder resource 0).
    static constexpr int BlankRows = 30;

    // eventSource: the widget whose style draws the check marks and whose palette changes rebuild
    // them (null: the application's style).
    CAssignResourceTableModelEx(QWidget *eventSource, QObject *parent);
    ~CAssignResourceTableModelEx() override;

    // Takes the document (null: none) when it differs, empties the task list and resets.
    void setDocument(IDocument *document);
    IDocument *document() const;
    // The task list from a selection of task numbers: the identifiers of the tasks found,
    // ascending. Resets the model.
    void setTasks(const ObjectsSelection &selection);
    const QList<DBOID> &taskIds() const { return m_tasks; }
    // 0 none, 1 some, 2 all of the listed tasks; 0 for null or an empty list.
    int assignmentState(const IResource *resource) const;
    // The column type of a column (3 name, 0x3002 request/demand, 0x3001 units, 4 cost).
    static int columnType(int column);

    const QPixmap &fullCheckMark() const { return m_fullMark; }
    const QPixmap &partialCheckMark() const { return m_partialMark; }

    IResource *resourceAtRow(int row) const override;
    QString getColumnName(e_ColumnType type, bool longForm) const override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    // The values of one resource over the listed tasks.
    struct Values {
        int tasks = 0;                 // listed tasks the resource is on
        std::set<double> units;        // stored units
        std::set<int> requestDemand;   // ERequestDemandType values
        std::set<double> costs;        // assignment costs
    };

    // The project while the document and its engine live; else null.
    IProject *project() const;
    // Rebuilds the row count and the values of every resource from the task list.
    void gather();
    const Values *valuesOf(const IResource *resource) const;
    void buildCheckMarks();
    bool setName(const QModelIndex &index, IResource *resource, const QVariant &value);
    bool setRequestDemand(IResource *resource, const QVariant &value);
    bool setUnits(IResource *resource, const QVariant &value);

    IDocument *m_document = nullptr;   // not owned; valid while m_engine lives
    QPointer<QObject> m_engine;        // the document's engine; the project dies with it
    QList<DBOID> m_tasks;              // listed task identifiers, ascending
    int m_rows = BlankRows;            // row count, taken at each reset
    int m_foundTasks = 0;              // listed tasks found in the project
    QHash<DBOID, Values> m_values;     // per resource on at least one listed task
    QPointer<QWidget> m_eventSource;   // draws the check marks; not owned
    QPixmap m_fullMark;                // 16 x 16
    QPixmap m_partialMark;             // the disabled-mode version of the full mark
    QPixmap m_workIcon;                // ":/GUI/Icons/clock.png"
    QPixmap m_materialIcon;            // ":/GUI/Icons/notes.png"
};
