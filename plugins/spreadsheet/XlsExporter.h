#pragma once
// XlsExporter: writes a project, given as its project XML tree, into a workbook of four sheets
// ("Task_Table", "Resource_Table", "Assignment_Table", "Info_Table") saved as an Excel 97-2003
// workbook for a path ending in ".xls", as .xlsx otherwise. One exporter serves one export.
//   XlsExporter exporter(&tree);
//   exporter.exportTo(path);  // throws std::runtime_error with the message on failure
// An exporter given the tree itself (XlsExporter(std::move(tree))) lets each task, resource and
// assignment element go once its row is written, and the rest of the tree before the workbook is
// saved: a large plan's tree is never held beside the whole workbook. Its tree is written once.
// Tree texts are decoded from their XML entities and written as UTF-8. Names, notes and the
// resources' other texts go into text cells as they stand, whatever they read as ("007", "50%");
// IDs, durations, dates, units, rates and costs are entered as numbers.

#include "plugins/spreadsheet/Workbook.h"
#include "plugins/spreadsheet/WorkbookText.h"
#include "plugins/spreadsheet/XlsFieldHelper.h"
#include "sdk/XmlNode.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

class XlsExporter {
public:
    // Reads the caller's tree and leaves it as it is.
    explicit XlsExporter(CXmlNode *tree);
    // Takes the tree and lets it go as the sheets are built (see above).
    explicit XlsExporter(CXmlNode &&tree);
    XlsExporter(const XlsExporter &) = delete;  // a taken tree is pointed at from within
    XlsExporter &operator=(const XlsExporter &) = delete;

    // Writes the four sheets and saves the workbook at path (replacing a file there only after a
    // successful save). Throws "Document is empty or does not have a correct format." when the tree
    // has no "Project", the refusal of a plan larger than an ".xls" sheet holds (nothing written),
    // and the save's message.
    bool exportTo(const QString &path);
    // Throws the refusal of the first sheet that would have more rows than an .xls sheet holds,
    // counted in the tree without building a cell (and "Document is empty..." without a "Project").
    void checkFitsXls();
    // What the last export (or buildWorkbook) wrote otherwise than the plan holds it, a line
    // each: characters a cell cannot hold left out, texts cut to a cell; empty when nothing.
    // Every cell is named: up to ten in that line, more one a line under it (IETool::appendNamedList).
    // A text too long for its cell never fails the export: it is cut and named here.
    QStringList changes() const;
    // The sheets as written by the last exportTo (or built by buildWorkbook).
    const Workbook &workbook() const { return m_book; }
    // Fills the workbook without saving it, its texts cut to an .xlsx cell. On an exporter that
    // took its tree, a second build throws std::logic_error: the tree went with the first.
    void buildWorkbook();

    void writeTaskTable(Worksheet &sheet, CXmlNode *tasks);
    void writeResourceTable(Worksheet &sheet, CXmlNode *resources);
    void writeAssignmentTable(Worksheet &sheet, CXmlNode *assignments);
    void writeInfoTable(Worksheet &sheet);

    static void setCellText(Worksheet &sheet, const QString &address, const QString &text);
    static void setCellDateText(Worksheet &sheet, const QString &address, const QString &text);
    static void setCellWrappedText(Worksheet &sheet, const QString &address, const QString &text);
    static void setCellInt(Worksheet &sheet, const QString &address, int value);
    static void setCellNumber(Worksheet &sheet, const QString &address, double value);
    static void setCellDuration(Worksheet &sheet, const QString &address, double number, int formatCode, bool estimated);

private:
    // A text of the plan (a name, a note, initials...) as a cell can hold it (WorkbookText::fit,
    // cut to m_textLength), what changed noted with its cell, stored as a text cell: "007", "1e3"
    // or "50%" stay texts.
    void setStoredText(Worksheet &sheet, const QString &address, const QString &text);
    // A value of the plan entered as typed into the cell (a material amount, "5" or "5 kg"), fitted
    // and noted as setStoredText does: a number stays a number.
    void setStoredEntry(Worksheet &sheet, const QString &address, const QString &text);
    // The text fitted to a cell, what changed noted with its cell.
    QString fitted(const Worksheet &sheet, const QString &address, const QString &text);

    // Element i of a list; when the exporter took its tree, the element is moved into held (and
    // dies with it), the list keeping an empty node in its place.
    CXmlNode *element(CXmlNode *list, unsigned i, CXmlNode &held) const;

    struct TextChange {
        QString cell;      // "Task_Table!H5"
        WorkbookText::Fitted fitted;
    };

    CXmlNode m_ownTree;       // the tree taken at construction; empty otherwise
    CXmlNode *m_tree;
    bool m_consumes = false;  // rows let their elements go (the tree was taken)
    bool m_consumed = false;  // the taken tree was written and let go
    // How long texts are cut, every text cell alike: to what an .xlsx cell holds of their escaped
    // form, or to an .xls cell.
    WorkbookText::Length m_textLength = WorkbookText::CutToXlsxCell;
    std::vector<TextChange> m_textChanges;
    XlsFieldHelper m_fieldHelper;
    QHash<QString, int> m_resourceTypes;
    QHash<QString, QString> m_materialLabels;
    Workbook m_book;
};
