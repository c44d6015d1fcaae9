#pragma once
// XlsImporter: reads a workbook in the layout XlsExporter writes ("Task_Table", "Resource_Table",
// "Assignment_Table"; columns by position, row 1 never read) into Project/Settings, Tasks,
// Resources and Assignments under a root node, then numbers the outlines, resolves predecessor
// UIDs and adds each assignment's timephased work. The UID of every element is its sheet row.
//   XlsImporter importer(&root);
//   importer.setStartTime("08:00:00"); importer.setEndTime("17:00:00");
//   importer.importFrom(path);         // .xlsx or .xls; throws XlsxError for a workbook it refuses: root unchanged
//   QString note = importer.lossMessage();  // rows, links and assignments left out, cells read as 0
// Every text put into the tree is UTF-8 and XML-escaped.

#include "plugins/spreadsheet/Workbook.h"
#include "plugins/spreadsheet/XlsFieldHelper.h"

#include <QHash>
#include <QString>
#include <QStringList>

class CXmlNode;

class XlsImporter {
public:
    explicit XlsImporter(CXmlNode *root);

    void setStartTime(const QString &time) { m_startTime = time; }
    void setEndTime(const QString &time) { m_endTime = time; }

    // True when at least one task or resource name was read; false (the root emptied) when none.
    bool importFrom(const QString &path);
    bool importWorkbook(const Workbook &book);
    // The sheets the workbook lists more than once (only the first of each is read), the rows the
    // last import dropped (a required cell under a merged area named), the cells it read as 0, the
    // Duration cells it could not read (imported as 0), the rates and costs per use beyond what the
    // plan computes with (not kept), the links and assignments left out because
    // they refer to a task or resource no row gave, and the assignments of a resource to a task it
    // is already assigned to, as one message, then one line for each text cut to what the plan
    // keeps of it ("Task \"…\" (Task_Table row 2): Name of 10000 characters was cut to its first
    // 4096"); empty when none.
    // Each list names its first kListed places and counts the rest.
    QString lossMessage() const;
    static constexpr qsizetype kListed = 50;
    // The longest texts the plan keeps, as the project reader keeps them: a name, initials, a
    // material label, a group or an e-mail address of kLineTextLimit characters, notes of
    // kNotesLimit. A longer text is cut (never inside a surrogate pair) and the cut is named.
    static constexpr qsizetype kLineTextLimit = 4096;
    static constexpr qsizetype kNotesLimit = 1 << 20;

private:
    struct Tables;
    void readTasks(const Worksheet &sheet, CXmlNode *tasks, Tables &t);
    void readResources(const Worksheet &sheet, CXmlNode *resources, Tables &t);
    void readAssignments(const Worksheet &sheet, CXmlNode *assignments, Tables &t);
    void numberOutlines(Tables &t);
    int cellInt(const Worksheet &sheet, int row, int column);
    double cellNumber(const Worksheet &sheet, int row, int column, const QString &text);
    void dropRow(const Worksheet &sheet, int row, int emptyColumn);
    void zeroCell(const Worksheet &sheet, int row, int column);
    // The text as the plan keeps it (cut to limit); a cut is named under its owner ("Task \"A\"
    // (Task_Table row 2)") with its field (the column's heading) and both lengths.
    QString keptText(QString text, qsizetype limit, const QString &owner, const char *field);

    // The largest cost per use and rate per hour the plan computes with, as the project reader
    // bounds them.
    static constexpr double kLargestCost = 1e9;
    static constexpr double kLargestRate = 1e6;

    CXmlNode *m_root;
    XlsFieldHelper m_fieldHelper;
    QString m_startTime;
    QString m_endTime;
    QStringList m_repeatedSheets;
    QStringList m_droppedRows;
    QStringList m_zeroedCells;
    QStringList m_refusedCosts;  // costs per use not kept, with their cell and resource
    QStringList m_refusedRates;  // standard rates not kept, with their cell and resource
    QStringList m_leftOutLinks;
    QStringList m_leftOutAssignments;
    QStringList m_unreadDurations;
    QStringList m_repeatedAssignments;
    QStringList m_cutTexts;  // one line each, as the project reader names its cuts
    qsizetype m_droppedCount = 0;
    qsizetype m_zeroedCount = 0;
    qsizetype m_refusedCostCount = 0;
    qsizetype m_refusedRateCount = 0;
    qsizetype m_leftOutLinkCount = 0;
    qsizetype m_leftOutAssignmentCount = 0;
    qsizetype m_unreadDurationCount = 0;
    qsizetype m_repeatedAssignmentCount = 0;
    qsizetype m_cutTextCount = 0;
};
