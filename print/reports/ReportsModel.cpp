/*
 * Sets up the columns and named tables of the report model. The constructor loads the flat column
 * list, and createDefaultTables() fills a container with nine tables whose columns are all drawn
 * from that list. Both use numeric field types, the same numbers as ReportField, for example
 * 0x0003 for FieldName.
 */
#include "print/reports/ReportsModel.h"

#include <QCoreApplication>

#include <vector>

namespace {
// The model's columns, in order.
constexpr int kReportColumns[] = {
    0x0002, 0x0003, 0x0018, 0x0016, 0x0017, 0x1028, 0x102A, 0x1006, 0x0004, 0x100A, 0x0013,
    0x1011, 0x1012, 0x0006, 0x0005, 0x000A, 0x000B, 0x0009, 0x000D, 0x000E, 0x000F, 0x100B,
    0x100C, 0x100D, 0x100E, 0x101E, 0x101F, 0x1020, 0x1021, 0x1022, 0x1023, 0x1024, 0x1025,
    0x1015, 0x1017, 0x1018, 0x0012, 0x0011, 0x000C, 0x001A, 0x0007, 0x100F, 0x1010, 0x0008};
}  // namespace

CReportsModel::CReportsModel(QObject *parent, IDocument *document)
    : CBaseTaskModel(parent, document) {
    // Columns are appended only to an empty list, so types that are already present are not
    // doubled.
    if (columns().columnTypes().isEmpty())
        for (int type : kReportColumns) columns().appendColumnType(type);
}

void CReportsModel::createDefaultTables(CTablesColumnContainerEx &container) {
    struct Table {
        const char *name;
        std::vector<int> columns;
    };
    // Names are stored untranslated and translated when a table is added. The order of the numbers
    // is the order in which the columns are added.
    static const Table tables[] = {
        {QT_TRANSLATE_NOOP("CReportsModel", "Cost"),
         {0x0003, 0x0013, 0x0004, 0x1011, 0x1012, 0x0006, 0x0005}},
        {QT_TRANSLATE_NOOP("CReportsModel", "Entry"),
         {0x0002, 0x0003, 0x0018, 0x0016, 0x0017, 0x1028, 0x102A}},
        {QT_TRANSLATE_NOOP("CReportsModel", "Hyperlink"), {0x0002, 0x0003, 0x000D, 0x000E, 0x000F}},
        {QT_TRANSLATE_NOOP("CReportsModel", "Schedule"),
         {0x0003, 0x0016, 0x0017, 0x1020, 0x1021, 0x1024, 0x1025}},
        {QT_TRANSLATE_NOOP("CReportsModel", "Summary"),
         {0x0003, 0x0018, 0x0016, 0x0017, 0x1015, 0x0004, 0x000C}},
        {QT_TRANSLATE_NOOP("CReportsModel", "Tracking"),
         {0x0003, 0x1015, 0x0012, 0x0011, 0x0006, 0x0007}},
        {QT_TRANSLATE_NOOP("CReportsModel", "Usage"),
         {0x0002, 0x0003, 0x000C, 0x0018, 0x0016, 0x0017}},
        {QT_TRANSLATE_NOOP("CReportsModel", "Variance"),
         {0x0003, 0x0016, 0x0017, 0x100B, 0x100C, 0x100D, 0x100E}},
        {QT_TRANSLATE_NOOP("CReportsModel", "Work"),
         {0x0003, 0x000C, 0x100F, 0x1010, 0x0007, 0x0008, 0x1017}},
    };
    for (const Table &table : tables) {
        CTableModelColumnsCollection *collection =
            container.addTable(QCoreApplication::translate("CReportsModel", table.name));
        for (int type : table.columns) collection->addColumn(type);
    }
    // The active table is chosen by its translated name, so the context and source text must match
    // the "Entry" row above.
    container.setActiveTable(QCoreApplication::translate("CReportsModel", "Entry"));
}

QString CReportsModel::getColumnName(e_ColumnType type, bool longForm) const {
    return CModelColumnsTextData::getColumnName(type, longForm);
}
