#include "plugins/spreadsheet/XlsExporter.h"

#include "plugins/spreadsheet/CellConversions.h"
#include "plugins/spreadsheet/XlsWriter.h"
#include "plugins/spreadsheet/XlsxWriter.h"
#include "pluginhost/NamedList.h"
#include "pluginhost/XlsSheetRows.h"
#include "sdk/XmlNode.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <utility>

namespace {

const char kNotProject[] = "Document is empty or does not have a correct format.";
const char kCostFormat[] = "#,##0.00_);(#,##0.00)";

// The direct child of that name (ignoring case), null when absent; the caller's tree is never
// changed by reading it.
CXmlNode *directChild(CXmlNode *node, const char *name) {
    const unsigned count = node ? node->childCount() : 0;
    for (unsigned i = 0; i < count; ++i) {
        CXmlNode *child = node->childAt(i);
        if (child->hasName(name))
            return child;
    }
    return nullptr;
}

// The text of a child element, entity-decoded, as UTF-8.
QString childText(CXmlNode *node, const char *name) {
    CXmlNode *child = directChild(node, name);
    return child ? XlsFieldHelper::unescapeXml(QString::fromUtf8(child->getText())) : QString();
}
int childInt(CXmlNode *node, const char *name) {
    CXmlNode *child = directChild(node, name);
    // Read as the C library's atoi would, without its overflow: digits up to the first other character.
    const double value = child ? std::trunc(XlsCells::leadingNumberC(QString::fromUtf8(child->getText()).trimmed())) : 0.0;
    return static_cast<int>(std::clamp(value, -2147483648.0, 2147483647.0));
}
double childDouble(CXmlNode *node, const char *name) {
    CXmlNode *child = directChild(node, name);
    // "." notation whatever the C library's locale says.
    return child ? XlsCells::leadingNumberC(QString::fromUtf8(child->getText()).trimmed()) : 0.0;
}

void setAt(Worksheet &sheet, const QString &address, const QVariant &value) {
    int row = 0;
    int column = 0;
    if (!Worksheet::parseAddress(address, &row, &column))
        throw std::invalid_argument(("not a cell address: " + address).toStdString());
    sheet.setFormulaR1C1(row, column, value);
}

QString cellAddress(char column, int row) { return QChar::fromLatin1(column) + QString::number(row); }

void writeHeader(Worksheet &sheet, const std::initializer_list<const char *> &titles) {
    char column = 'A';
    for (const char *title : titles)
        XlsExporter::setCellText(sheet, cellAddress(column++, 1), QString::fromUtf8(title));
}

}  // namespace

XlsExporter::XlsExporter(CXmlNode *tree) : m_tree(tree) {}

XlsExporter::XlsExporter(CXmlNode &&tree) : m_ownTree(std::move(tree)), m_tree(&m_ownTree), m_consumes(true) {}

CXmlNode *XlsExporter::element(CXmlNode *list, unsigned i, CXmlNode &held) const {
    if (!m_consumes)
        return list->childAt(i);
    held = std::move(*list->childAt(i));
    return &held;
}

void XlsExporter::setCellText(Worksheet &sheet, const QString &address, const QString &text) { setAt(sheet, address, text); }
void XlsExporter::setCellDateText(Worksheet &sheet, const QString &address, const QString &text) { setAt(sheet, address, text); }

void XlsExporter::setCellWrappedText(Worksheet &sheet, const QString &address, const QString &text) {
    setAt(sheet, address, text);
    int row = 0;
    int column = 0;
    Worksheet::parseAddress(address, &row, &column);
    sheet.setWrapText(row, column, true);
}

void XlsExporter::setCellInt(Worksheet &sheet, const QString &address, int value) { setAt(sheet, address, value); }

void XlsExporter::setCellNumber(Worksheet &sheet, const QString &address, double value) {
    setAt(sheet, address, value);
    int row = 0;
    int column = 0;
    Worksheet::parseAddress(address, &row, &column);
    sheet.setNumberFormat(row, column, QString::fromLatin1(kCostFormat));
}

void XlsExporter::setCellDuration(Worksheet &sheet, const QString &address, double number, int formatCode, bool estimated) {
    // The number as the plan holds it (the format shows three decimals): the import reads the
    // duration back to the second.
    setAt(sheet, address, number);
    int row = 0;
    int column = 0;
    Worksheet::parseAddress(address, &row, &column);
    sheet.setNumberFormat(row, column, XlsCells::durationNumberFormat(formatCode, estimated));
}

QString XlsExporter::fitted(const Worksheet &sheet, const QString &address, const QString &text) {
    WorkbookText::Fitted fitted = WorkbookText::fit(text, m_textLength);
    QString cellText = std::move(fitted.text);
    if (fitted.changed())
        m_textChanges.push_back({sheet.name() + u'!' + address, std::move(fitted)});  // only what changed is kept
    return cellText;
}

void XlsExporter::setStoredText(Worksheet &sheet, const QString &address, const QString &text) {
    const QString cellText = fitted(sheet, address, text);
    int row = 0;
    int column = 0;
    if (!Worksheet::parseAddress(address, &row, &column))
        throw std::invalid_argument(("not a cell address: " + address).toStdString());
    sheet.setText(row, column, cellText);
}

void XlsExporter::setStoredEntry(Worksheet &sheet, const QString &address, const QString &text) {
    setCellText(sheet, address, fitted(sheet, address, text));
}

QStringList XlsExporter::changes() const {
    QLocale english(QLocale::English);
    english.setNumberOptions(QLocale::DefaultNumberOptions);
    QStringList leftOutCells;
    QString leftOut;
    QStringList cutCells;
    for (const TextChange &change : m_textChanges) {
        if (!change.fitted.leftOut.isEmpty()) {
            leftOutCells << change.cell;
            for (const QChar c : change.fitted.leftOut)
                if (!leftOut.contains(c))
                    leftOut += c;
        }
        if (change.fitted.xlsxCutFrom >= 0)
            cutCells << QStringLiteral("%1 (%2 characters, %3 as an .xlsx cell writes them)")
                            .arg(change.cell, english.toString(change.fitted.cutFrom), english.toString(change.fitted.xlsxCutFrom));
        else if (change.fitted.cutFrom >= 0)
            cutCells << QStringLiteral("%1 (%2 characters)").arg(change.cell, english.toString(change.fitted.cutFrom));
    }
    // Every cell is named, a long list one cell a line.
    QStringList lines;
    if (!leftOutCells.isEmpty())
        IETool::appendNamedList(
            lines,
            QStringLiteral("Characters: %1 cell(s) held characters a workbook cannot hold (%2); they were left out")
                .arg(leftOutCells.size())
                .arg(WorkbookText::codePoints(leftOut)),
            leftOutCells);
    if (!cutCells.isEmpty())
        IETool::appendNamedList(lines,
                                QStringLiteral("Texts: %1 text(s) longer than the %2 characters a cell holds were cut to them")
                                    .arg(cutCells.size())
                                    .arg(english.toString(Worksheet::kMaxTextLength)),
                                cutCells);
    return lines;
}

void XlsExporter::writeTaskTable(Worksheet &sheet, CXmlNode *tasks) {
    writeHeader(sheet, {"ID", "Name", "Duration", "Start", "Finish", "Predecessors", "Outline Level", "Notes"});
    int row = 2;
    const unsigned count = tasks ? tasks->childCount() : 0;
    for (unsigned i = 0; i < count; ++i) {
        CXmlNode held;
        CXmlNode *task = element(tasks, i, held);
        const int id = childInt(task, "ID");
        if (id < 1)
            continue;
        setCellInt(sheet, cellAddress('A', row), id);
        setStoredText(sheet, cellAddress('B', row), childText(task, "Name"));
        setCellDuration(sheet, cellAddress('C', row), childDouble(task, "DurationNumber"), childInt(task, "DurationFormat"),
                        childInt(task, "Estimated") > 0);
        setCellDateText(sheet, cellAddress('D', row), XlsCells::toSheetDate(childText(task, "Start")));
        setCellDateText(sheet, cellAddress('E', row), XlsCells::toSheetDate(childText(task, "Finish")));
        QString predecessors;
        for (unsigned k = 0; k < task->childCount(); ++k) {
            CXmlNode *link = task->childAt(k);
            if (!link->hasName("PredecessorLink"))
                continue;
            if (!predecessors.isEmpty())
                predecessors += u';';
            predecessors += childText(link, "TaskID") + m_fieldHelper.linkTypeText(childInt(link, "Type"));
        }
        setCellText(sheet, cellAddress('F', row), predecessors);
        setCellInt(sheet, cellAddress('G', row), childInt(task, "OutlineLevel"));
        setStoredText(sheet, cellAddress('H', row), childText(task, "Notes"));
        ++row;
    }
}

void XlsExporter::writeResourceTable(Worksheet &sheet, CXmlNode *resources) {
    writeHeader(sheet, {"ID", "Name", "Initials", "Type", "Material Label", "Group", "Email Address", "Windows User Account",
                        "Max Units", "Standard Rate", "Cost Per Use", "Notes"});
    int row = 2;
    const unsigned count = resources ? resources->childCount() : 0;
    for (unsigned i = 0; i < count; ++i) {
        CXmlNode held;
        CXmlNode *resource = element(resources, i, held);
        const int type = childInt(resource, "Type");
        const QString name = childText(resource, "Name");
        const QString label = childText(resource, "MaterialLabel");
        setCellInt(sheet, cellAddress('A', row), childInt(resource, "ID"));
        setStoredText(sheet, cellAddress('B', row), name);
        setStoredText(sheet, cellAddress('C', row), childText(resource, "Initials"));
        setCellText(sheet, cellAddress('D', row), type == 0 ? QStringLiteral("Material") : QStringLiteral("Work"));
        setStoredText(sheet, cellAddress('E', row), label);
        setStoredText(sheet, cellAddress('F', row), childText(resource, "Group"));
        setStoredText(sheet, cellAddress('G', row), childText(resource, "EmailAddress"));
        setStoredText(sheet, cellAddress('H', row), childText(resource, "WindowsUserAccount"));
        // Percent with the decimals the plan holds (the cell keeps the number; its format shows
        // two decimals where there are any), as the import reads it back.
        if (type == 1)
            setCellText(sheet, cellAddress('I', row), XlsCells::formatDecimalText(childDouble(resource, "MaxUnits") * 100, 0) + u'%');
        setCellText(sheet, cellAddress('J', row), XlsCells::formatDecimalText(childDouble(resource, "StandardRate"), 2));
        setCellNumber(sheet, cellAddress('K', row), childDouble(resource, "CostPerUse") / 100);
        setStoredText(sheet, cellAddress('L', row), childText(resource, "Notes"));
        m_materialLabels.insert(name, label);
        m_resourceTypes.insert(name, type);
        ++row;
    }
}

void XlsExporter::writeAssignmentTable(Worksheet &sheet, CXmlNode *assignments) {
    writeHeader(sheet, {"Task Name", "Resource Name", "% Work Complete", "Work", "Units"});
    int row = 2;
    const unsigned count = assignments ? assignments->childCount() : 0;
    for (unsigned i = 0; i < count; ++i) {
        CXmlNode held;
        CXmlNode *assignment = element(assignments, i, held);
        if (childInt(assignment, "ResourceUID") < 0)
            continue;
        const QString resourceName = childText(assignment, "ResourceName");
        setStoredText(sheet, cellAddress('A', row), childText(assignment, "TaskName"));
        setStoredText(sheet, cellAddress('B', row), resourceName);
        setCellText(sheet, cellAddress('C', row), childText(assignment, "PercentWorkComplete") + u'%');
        const double units = childDouble(assignment, "Units");
        if (m_resourceTypes.value(resourceName, 0) == 1) {
            setCellText(sheet, cellAddress('D', row),
                        QString::fromUtf8(XlsCells::formatDurationHours(childText(assignment, "Work")).c_str()));
            setCellText(sheet, cellAddress('E', row), XlsCells::formatDecimalText(units * 100, 0) + u'%');
        } else {
            QString amount = XlsCells::formatDecimalText(units, 0);
            const QString label = m_materialLabels.value(resourceName);
            if (!label.isEmpty())
                amount += u' ' + label;
            setStoredEntry(sheet, cellAddress('D', row), amount);
            setStoredEntry(sheet, cellAddress('E', row), amount);
        }
        ++row;
    }
}

void XlsExporter::writeInfoTable(Worksheet &sheet) {
    const double widths[] = {50, 1.5, 12, 12, 12};
    for (int column = 1; column <= 5; ++column)
        sheet.setColumnWidth(column, widths[column - 1]);
    setCellText(sheet, QStringLiteral("A1"), QStringLiteral("Kavetra"));
    sheet.setBold(1, 1, true);
    sheet.setFontSize(1, 1, sheet.fontSize(1, 1) + 2);
    setCellText(sheet, QStringLiteral("C1"), QStringLiteral("Template ID:"));
    setCellText(sheet, QStringLiteral("D1"), QStringLiteral("9876543210"));
    setCellText(sheet, QStringLiteral("E1"), QStringLiteral("(Do Not Edit)"));
    setCellWrappedText(sheet, QStringLiteral("A3"),
                       QStringLiteral("Kavetra is a project management program designed to help you plan and manage your projects and "
                                      "communicate project information."));
    setCellWrappedText(sheet, QStringLiteral("A5"),
                       QStringLiteral("Whether you have a simple list of tasks or want to coordinate activities across multiple "
                                      "projects, Kavetra makes it easy to get started and learn as you go."));
    setCellWrappedText(sheet, QStringLiteral("A7"),
                       QStringLiteral("With this template you can export data to Excel to perform more advanced numerical analysis. "
                                      "Then you can import project data back into Kavetra or Microsoft Office Project to perform "
                                      "standard project tasks, such as:"));
    setCellWrappedText(sheet, QStringLiteral("A8"), QStringLiteral("* Seeing your tasks linked in a Gantt Chart"));
    setCellWrappedText(sheet, QStringLiteral("A9"), QStringLiteral("* Seeing how much work each person on the team has assigned to them"));
    setCellWrappedText(sheet, QStringLiteral("A10"),
                       QStringLiteral("You can easily import this information back into Kavetra or Microsoft Office Project and keep "
                                      "working without reentering data."));
}

void XlsExporter::buildWorkbook() {
    if (m_consumed)
        throw std::logic_error("the exporter's tree was already written");
    CXmlNode *project = m_tree ? m_tree->findChild("Project") : nullptr;
    if (!project)
        throw std::runtime_error(kNotProject);
    // A taken tree is let go as it is written, whether or not the build gets to its end.
    m_consumed = m_consumes;
    m_book = Workbook();
    m_textChanges.clear();
    m_resourceTypes.clear();
    m_materialLabels.clear();
    Worksheet &tasks = m_book.addSheet(QStringLiteral("Task_Table"));
    Worksheet &resources = m_book.addSheet(QStringLiteral("Resource_Table"));
    Worksheet &assignments = m_book.addSheet(QStringLiteral("Assignment_Table"));
    Worksheet &info = m_book.addSheet(QStringLiteral("Info_Table"));
    writeTaskTable(tasks, directChild(project, "Tasks"));
    writeResourceTable(resources, directChild(project, "Resources"));
    writeAssignmentTable(assignments, directChild(project, "Assignments"));
    writeInfoTable(info);
    if (m_consumes) {
        // What is left of a taken tree (the project's other elements, the text they stood in)
        // goes before the workbook is saved.
        m_ownTree = CXmlNode();
    }
}

void XlsExporter::checkFitsXls() {
    CXmlNode *project = m_tree ? m_tree->findChild("Project") : nullptr;
    if (!project)
        throw std::runtime_error(kNotProject);
    // The rows each sheet will have, its heading included, counted as the tables write them.
    const auto rowsOf = [](CXmlNode *list, const std::function<bool(CXmlNode *)> &written) {
        qint64 rows = 1;
        const unsigned count = list ? list->childCount() : 0;
        for (unsigned i = 0; i < count; ++i)
            rows += written(list->childAt(i)) ? 1 : 0;
        return rows;
    };
    const std::pair<const char *, qint64> sheets[] = {
        {"Task_Table", rowsOf(directChild(project, "Tasks"), [](CXmlNode *task) { return childInt(task, "ID") >= 1; })},
        {"Resource_Table", rowsOf(directChild(project, "Resources"), [](CXmlNode *) { return true; })},
        {"Assignment_Table",
         rowsOf(directChild(project, "Assignments"), [](CXmlNode *assignment) { return childInt(assignment, "ResourceUID") >= 0; })}};
    for (const auto &[sheet, rows] : sheets)
        if (rows > XlsSheetRows::kMaxRows)
            throw std::runtime_error(XlsSheetRows::refusal(QString::fromLatin1(sheet), rows).toStdString());
}

bool XlsExporter::exportTo(const QString &path) {
    const bool xls = path.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive);
    // A plan an .xls sheet cannot hold is refused on its count, before any cell is built.
    if (xls)
        checkFitsXls();
    m_textLength = xls ? WorkbookText::CutToCell : WorkbookText::CutToXlsxCell;
    buildWorkbook();
    if (xls)
        XlsWriter::save(m_book, path);
    else
        XlsxWriter::save(m_book, path);
    return true;
}
