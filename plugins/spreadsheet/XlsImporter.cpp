#include "plugins/spreadsheet/XlsImporter.h"

#include "fields/DurationParser.h"
#include "plugins/spreadsheet/CellConversions.h"
#include "plugins/spreadsheet/WorkbookRefusal.h"
#include "plugins/spreadsheet/XlsReader.h"
#include "plugins/spreadsheet/XlsxReader.h"
#include "sdk/XmlNode.h"
#include "storage/FileAccess.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

void put(CXmlNode *parent, const char *name, const QString &text) {
    parent->addChild(name, XlsFieldHelper::escapeXml(text).toUtf8().constData());
}

// The task or resource of a sheet's row as a report line names it: "Task \"Survey\" (Task_Table
// row 2)", a name of more than 100 characters shown by its first 100 and "…".
QString rowOwner(const char *kind, const QString &name, const Worksheet &sheet, int row) {
    constexpr qsizetype kShown = 100;
    const QString shown = name.size() <= kShown ? name : name.left(kShown) + QChar(0x2026);
    return QStringLiteral("%1 \"%2\" (%3 row %4)").arg(QLatin1String(kind), shown, sheet.name()).arg(row);
}

QString cellName(const Worksheet &sheet, int row, int column) {
    return QStringLiteral("%1!%2%3").arg(sheet.name(), Worksheet::columnName(column)).arg(row);
}

// True when no cell of the table's own columns (1 to tableColumns) holds more than spaces: such a
// row inside the used range (one reaching far below the data, or holding only a stray cell right
// of the table) is no row of the table and is passed over without a word.
bool blankRow(const Worksheet &sheet, int row, int tableColumns) {
    if (row > sheet.rowCount())
        return true;
    for (const auto &[column, cell] : sheet.row(row)) {
        if (column > tableColumns)
            break;
        if (!sheet.formulaR1C1(row, column).trimmed().isEmpty())
            return false;
    }
    return true;
}

// Walks the cells of one row from the used range's first column to one past its last; returns
// false when a cell that may not be empty is empty inside the used range (the row is dropped;
// *emptyColumn names that cell's column). Only the table's own columns (1 to tableColumns) can be
// required: a column the sheet does not use may be empty, whatever another row holds there.
template <typename MayBeEmpty, typename Take>
bool readRow(const Worksheet &sheet, const UsedRange &range, int row, int tableColumns, int *emptyColumn, MayBeEmpty mayBeEmpty,
             Take take) {
    const int last = range.firstColumn + range.columnCount;
    *emptyColumn = 0;
    for (int column = range.firstColumn; column <= last; ++column) {
        const QString formula = sheet.formulaR1C1(row, column);
        if (formula.isEmpty() && column <= tableColumns && !mayBeEmpty(column)) {
            *emptyColumn = column;
            return column >= last;
        }
        take(column, formula);
    }
    return true;
}

// A Duration cell as it reads: the text it shows, or, for a number shown with a unit ("2.5d"), the
// number with all its decimals and that unit, so that the duration comes back to the second.
QString durationText(const Worksheet &sheet, int row, int column) {
    const QString shown = sheet.text(row, column);
    const WorkbookCell *cell = sheet.cell(row, column);
    if (!cell || cell->kind != WorkbookCell::Number)
        return shown;
    qsizetype letter = 0;
    while (letter < shown.size() && !shown[letter].isLetter())
        ++letter;
    if (letter == shown.size())
        return shown;
    // In the locale's notation, as the shown number is.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(cell->number, 'g', 17) + shown.mid(letter);
}

// The units the export writes after a duration ("5d", "2.5h?", "3ed"): they read as they were
// written. Any other text reads as a duration typed into the task sheet's Duration cell reads: a
// bare number in days, "1 day", "3 hrs", "2 Wk(s)". *read is false when neither reads the text.
QString importedDuration(const QString &text, int *format, bool *estimated, bool *read) {
    static const QStringList sheetUnits{QStringLiteral("s"),  QStringLiteral("es"), QStringLiteral("m"),   QStringLiteral("em"),
                                        QStringLiteral("h"),  QStringLiteral("eh"), QStringLiteral("d"),   QStringLiteral("ed"),
                                        QStringLiteral("w"),  QStringLiteral("ew"), QStringLiteral("mo"),  QStringLiteral("emo"),
                                        QStringLiteral("y"),  QStringLiteral("ey")};
    qsizetype letter = 0;
    while (letter < text.size() && !text[letter].isLetter())
        ++letter;
    QString unit = text.mid(letter);
    unit.remove(u'?');
    *read = true;
    if (letter < text.size() && sheetUnits.contains(unit))
        return XlsCells::parseDuration(text, format, estimated);
    const CBaseDurationParser typed(text.trimmed(), false, DurationType(EDurationType::Day));
    *format = 7;
    *estimated = text.contains(u'?');
    if (!typed.isValid() || typed.isCleared()) {
        *read = false;
        return QStringLiteral("PT0H0M0S");
    }
    const int code = int(typed.getUnit().value());
    *format = code >= 3 && code <= 14 ? code : 3;  // seconds are kept in minutes
    const qint64 seconds = typed.getValue().value();
    return QStringLiteral("PT%1H%2M%3S").arg(seconds / 3600).arg(seconds % 3600 / 60).arg(seconds % 60);
}

}  // namespace

struct XlsImporter::Tables {
    QHash<QString, int> taskIdByName;
    QHash<int, int> taskUidById;
    QHash<int, QString> taskNameByUid;
    QHash<int, QString> durationByUid;
    QHash<int, QString> startByUid;
    QHash<int, QString> finishByUid;
    struct Outline {
        int id;
        int uid;
        int level;
    };
    std::vector<Outline> outlines;
    QHash<int, QString> outlineNumberByUid;
    QHash<QString, int> resourceIdByName;
    QHash<int, int> resourceUidById;
    QHash<QString, int> resourceTypeByName;
    QHash<QString, QString> materialLabelByName;
    QSet<int> droppedTaskRows;
    QSet<int> droppedResourceRows;
    QHash<std::pair<int, QString>, int> assignmentRowByPair;  // (task row, resource name) -> its row
};

XlsImporter::XlsImporter(CXmlNode *root) : m_root(root) {}

int XlsImporter::cellInt(const Worksheet &sheet, int row, int column) {
    const WorkbookCell *cell = sheet.cell(row, column);
    double value = 0;
    bool ok = false;
    if (cell && cell->kind == WorkbookCell::Number) {
        value = cell->number;
        ok = true;
    } else if (cell && cell->kind == WorkbookCell::Text) {
        value = XlsCells::readNumber(cell->text, &ok);
    }
    if (!ok || value != std::trunc(value) || value < -2147483648.0 || value > 2147483647.0) {
        zeroCell(sheet, row, column);
        return 0;
    }
    return static_cast<int>(value);
}

double XlsImporter::cellNumber(const Worksheet &sheet, int row, int column, const QString &text) {
    const WorkbookCell *cell = sheet.cell(row, column);
    if (cell && cell->kind == WorkbookCell::Number && text == sheet.formulaR1C1(row, column))
        return cell->number;
    if (text.trimmed().isEmpty())
        return 0;
    bool ok = false;
    const double value = XlsCells::readNumber(text, &ok);
    if (!ok)
        zeroCell(sheet, row, column);
    return value;
}

void XlsImporter::readTasks(const Worksheet &sheet, CXmlNode *tasks, Tables &t) {
    const UsedRange range = sheet.usedRange();
    for (int row = 2; row < range.firstRow + range.rowCount; ++row) {
        if (blankRow(sheet, row, 8))
            continue;
        int id = 0;
        int emptyColumn = 0;
        QString name, duration, start, finish, predecessors, notes;
        int level = 0;
        // The name may be empty: a plan holds tasks without one, and their rows are known by their
        // ID and the cells after it.
        const bool kept = readRow(
            sheet, range, row, 8, &emptyColumn, [](int column) { return column == 2 || column == 6 || column == 8; },
            [&](int column, const QString &formula) {
                switch (column) {
                case 1: id = cellInt(sheet, row, 1); break;
                case 2:
                    name = formula;
                    t.taskIdByName.insert(name, id);
                    t.taskUidById.insert(id, row);
                    t.taskNameByUid.insert(row, name);
                    break;
                case 3: duration = durationText(sheet, row, 3); t.durationByUid.insert(row, duration); break;
                case 4: start = sheet.value(row, 4); t.startByUid.insert(row, start); break;
                case 5: finish = sheet.value(row, 5); t.finishByUid.insert(row, finish); break;
                case 6: predecessors = formula; break;
                case 7:
                    level = cellInt(sheet, row, 7);
                    t.outlines.push_back({id, row, level});
                    break;
                case 8: notes = formula; break;
                default: break;
                }
            });
        // A task is found by its ID: a row without one (a used range that starts right of the
        // ID column, or no whole number there) cannot become a task.
        if (!kept || id < 1) {
            dropRow(sheet, row, kept ? 0 : emptyColumn);
            t.droppedTaskRows.insert(row);
            continue;
        }
        CXmlNode *task = tasks->addChild("Task");
        // The links first: equal names keep their order only while they are added last.
        static const QRegularExpression separators(QStringLiteral("[;,.]"));
        for (const QString &piece : predecessors.split(separators, Qt::SkipEmptyParts)) {
            int predecessorId = 0;
            const int type = m_fieldHelper.parsePredecessor(piece, &predecessorId);
            CXmlNode *link = task->addChild("PredecessorLink");
            link->addChild("PredecessorID")->setText(predecessorId);
            link->addChild("Type")->setText(type);
            link->addChild("LinkLag", "0");
        }
        task->addChild("IsNull", "0");
        task->addChild("Summary", "0");
        task->addChild("Type", "1");
        task->addChild("UID")->setText(row);
        task->addChild("ID")->setText(id);
        const QString owner = rowOwner("Task", name, sheet, row);
        put(task, "Name", keptText(name, kLineTextLimit, owner, "Name"));
        int format = 7;
        bool estimated = false;
        bool durationRead = true;
        put(task, "Duration", importedDuration(duration, &format, &estimated, &durationRead));
        if (!durationRead) {
            ++m_unreadDurationCount;
            if (m_unreadDurations.size() < kListed)
                m_unreadDurations << cellName(sheet, row, 3);
        }
        task->addChild("DurationFormat")->setText(format);
        task->addChild("Estimated", estimated ? "1" : "0");
        put(task, "Start", XlsCells::parseDate(start));
        put(task, "Finish", XlsCells::parseDate(finish));
        put(task, "Predecessors", predecessors);
        task->addChild("OutlineLevel")->setText(level);
        put(task, "Notes", keptText(notes, kNotesLimit, owner, "Notes"));
    }
}

void XlsImporter::numberOutlines(Tables &t) {
    std::stable_sort(t.outlines.begin(), t.outlines.end(), [](const auto &a, const auto &b) { return a.id < b.id; });
    std::vector<int> counters;
    int current = 0;
    for (const Tables::Outline &record : t.outlines) {
        const int level = record.level;
        if (level >= 1 && level == current) {
            ++counters.back();
        } else if (level >= 1 && level == current + 1) {
            counters.push_back(1);
            current = level;
        } else if (level >= 1 && level < current) {
            counters.resize(static_cast<size_t>(level));
            current = level;
            ++counters.back();
        }
        // A jump of two or more levels, or a level below 1: the record repeats the previous number.
        QStringList parts;
        for (int counter : counters)
            parts << QString::number(counter);
        t.outlineNumberByUid.insert(record.uid, parts.join(u'.'));
    }
}

void XlsImporter::readResources(const Worksheet &sheet, CXmlNode *resources, Tables &t) {
    const UsedRange range = sheet.usedRange();
    for (int row = 2; row < range.firstRow + range.rowCount; ++row) {
        if (blankRow(sheet, row, 12))
            continue;
        int id = 0;
        int emptyColumn = 0;
        int type = 1;
        double maxUnits = 0;
        double costPerUse = 0;
        QString texts[13];
        // As a task's, a resource's name may be empty.
        const bool kept = readRow(
            sheet, range, row, 12, &emptyColumn,
            [&](int column) {
                return column == 2 || column == 3 || (column >= 5 && column <= 8) || column == 12 || (column == 9 && type == 0);
            },
            [&](int column, const QString &formula) {
                if (column <= 12)
                    texts[column] = formula;
                switch (column) {
                case 1: id = cellInt(sheet, row, 1); break;
                case 2:
                    t.resourceIdByName.insert(formula, id);
                    t.resourceUidById.insert(id, row);
                    break;
                case 4:
                    type = formula == QLatin1String("Material") ? 0 : 1;
                    t.resourceTypeByName.insert(texts[2], type);
                    break;
                case 5: t.materialLabelByName.insert(texts[2], formula); break;
                case 9: {
                    QString shown = sheet.text(row, 9);
                    shown.remove(u'%');
                    maxUnits = cellNumber(sheet, row, 9, shown) / 100;
                    const WorkbookCell *cell = sheet.cell(row, 9);
                    if (cell && cell->kind == WorkbookCell::Number && cell->format.endsWith(u'%'))
                        maxUnits = cell->number;  // the exact stored fraction, not the rounded text
                    break;
                }
                case 10: {
                    qsizetype letter = 0;
                    while (letter < formula.size() && !formula[letter].isLetter())
                        ++letter;
                    texts[10] = formula.left(letter);
                    break;
                }
                case 11: costPerUse = cellNumber(sheet, row, 11, formula); break;
                default: break;
                }
            });
        if (!kept) {
            dropRow(sheet, row, emptyColumn);
            t.droppedResourceRows.insert(row);
            continue;
        }
        CXmlNode *resource = resources->addChild("Resource");
        resource->addChild("IsNull", "0");
        resource->addChild("UID")->setText(row);
        resource->addChild("ID")->setText(id);
        const QString owner = rowOwner("Resource", texts[2], sheet, row);
        put(resource, "Name", keptText(texts[2], kLineTextLimit, owner, "Name"));
        put(resource, "Initials", keptText(texts[3], kLineTextLimit, owner, "Initials"));
        resource->addChild("Type")->setText(type);
        // A work resource has no material label: its cell is not kept, so nothing of it is cut.
        put(resource, "MaterialLabel", type == 0 ? keptText(texts[5], kLineTextLimit, owner, "Material Label") : texts[5]);
        put(resource, "Group", keptText(texts[6], kLineTextLimit, owner, "Group"));
        put(resource, "EmailAddress", keptText(texts[7], kLineTextLimit, owner, "Email Address"));
        put(resource, "WindowsUserAccount", texts[8]);
        put(resource, "MaxUnits", QString::number(maxUnits, 'f', 6));
        // A rate per hour the plan cannot compute with (negative, or beyond its largest rate) is
        // not kept and is named with its resource and cell, as a cost per use is.
        bool rateRead = false;
        const double rate = XlsCells::readNumber(texts[10], &rateRead);
        if (rateRead && !(rate >= 0 && rate <= kLargestRate)) {
            ++m_refusedRateCount;
            if (m_refusedRates.size() < kListed)
                m_refusedRates << QStringLiteral("%1 (resource \"%2\", %3)")
                                      .arg(cellName(sheet, row, 10), texts[2], QString::number(rate, 'g', 15));
        } else {
            put(resource, "StandardRate", texts[10]);
        }
        // Cents rounded to the nearest: 2.3 is 229.999... cents in binary and means 230. An amount
        // the plan cannot compute with (negative, or beyond its largest cost) is not kept and is
        // named with its resource and cell, never cut to another amount.
        double cents = std::round(costPerUse * 100);
        if (!(cents >= 0 && cents <= kLargestCost * 100)) {
            ++m_refusedCostCount;
            if (m_refusedCosts.size() < kListed)
                m_refusedCosts << QStringLiteral("%1 (resource \"%2\", %3)")
                                      .arg(cellName(sheet, row, 11), texts[2], QString::number(costPerUse, 'g', 15));
            cents = 0;
        }
        resource->addChild("CostPerUse", QByteArray::number(cents, 'f', 0).constData());
        put(resource, "Notes", keptText(texts[12], kNotesLimit, owner, "Notes"));
    }
}

void XlsImporter::readAssignments(const Worksheet &sheet, CXmlNode *assignments, Tables &t) {
    const UsedRange range = sheet.usedRange();
    for (int row = 2; row < range.firstRow + range.rowCount; ++row) {
        if (blankRow(sheet, row, 5))
            continue;
        int emptyColumn = 0;
        QString taskName, resourceName, percent, work, units;
        // An empty task or resource name names the task or resource without one; a row naming
        // one no row has is left out below.
        const bool kept = readRow(
            sheet, range, row, 5, &emptyColumn, [](int column) { return column <= 2; },
            [&](int column, const QString &formula) {
                switch (column) {
                case 1: taskName = formula; break;
                case 2: resourceName = formula; break;
                case 3: percent = sheet.text(row, 3).remove(u'%'); break;
                case 4: work = formula; break;
                case 5: units = sheet.text(row, 5).remove(u'%'); break;
                default: break;
                }
            });
        if (!kept) {
            dropRow(sheet, row, emptyColumn);
            continue;
        }
        const int taskId = t.taskIdByName.value(taskName, 0);
        const int resourceId = t.resourceIdByName.value(resourceName, 0);
        // An assignment needs its task, and a resource it names that a row was left out for.
        const int taskRow = t.taskUidById.value(taskId, 0);
        const int resourceRow = t.resourceUidById.value(resourceId, 0);
        QString missing;
        if (!t.taskIdByName.contains(taskName) || taskRow == 0)
            missing = QStringLiteral("no task row is named \"%1\"").arg(taskName.left(64));
        else if (t.droppedTaskRows.contains(taskRow))
            missing = QStringLiteral("task \"%1\" is on Task_Table row %2, which was not imported").arg(taskName.left(64)).arg(taskRow);
        else if (resourceName.isEmpty() && !t.resourceIdByName.contains(resourceName))
            missing = QStringLiteral("no resource row is named \"\"");
        else if (resourceRow != 0 && t.droppedResourceRows.contains(resourceRow))
            missing = QStringLiteral("resource \"%1\" is on Resource_Table row %2, which was not imported").arg(resourceName.left(64)).arg(resourceRow);
        if (!missing.isEmpty()) {
            ++m_leftOutAssignmentCount;
            if (m_leftOutAssignments.size() < kListed)
                m_leftOutAssignments << QStringLiteral("%1 row %2 (%3)").arg(sheet.name()).arg(row).arg(missing);
            continue;
        }
        // One resource is assigned to a task once: the first row is kept, a later one is named.
        const auto pair = std::make_pair(taskRow, resourceName);
        if (const auto first = t.assignmentRowByPair.constFind(pair); first != t.assignmentRowByPair.constEnd()) {
            ++m_repeatedAssignmentCount;
            if (m_repeatedAssignments.size() < kListed)
                m_repeatedAssignments << QStringLiteral("%1 row %2 (resource \"%3\" to task %4 \"%5\", as on row %6, which was imported)")
                                             .arg(sheet.name())
                                             .arg(row)
                                             .arg(resourceName.left(64))
                                             .arg(taskId)
                                             .arg(taskName.left(64))
                                             .arg(first.value());
            continue;
        }
        t.assignmentRowByPair.insert(pair, row);
        CXmlNode *assignment = assignments->addChild("Assignment");
        assignment->addChild("XlsImport", "1");
        assignment->addChild("IsNull", "0");
        assignment->addChild("UID")->setText(row);
        put(assignment, "TaskName", taskName);
        assignment->addChild("TaskUID")->setText(t.taskUidById.value(taskId, 0));
        assignment->addChild("TaskID")->setText(taskId);
        put(assignment, "ResourceName", resourceName);
        assignment->addChild("ResourceUID")->setText(t.resourceUidById.value(resourceId, 0));
        assignment->addChild("ResourceID")->setText(resourceId);
        put(assignment, "PercentWorkComplete", percent);
        double amount = 0;
        if (t.resourceTypeByName.value(resourceName, 0) == 1) {
            amount = cellNumber(sheet, row, 5, units) / 100;
            const WorkbookCell *cell = sheet.cell(row, 5);
            if (cell && cell->kind == WorkbookCell::Number && cell->format.endsWith(u'%'))
                amount = cell->number;
        } else {
            const QString label = t.materialLabelByName.value(resourceName);
            if (!label.isEmpty())
                units.remove(label);
            amount = cellNumber(sheet, row, 5, units);
        }
        // Every decimal the cell holds (two where they say it all): units cut to whole percent
        // would give the task another finish.
        const QString twoDecimals = QString::number(amount, 'f', 2);
        put(assignment, "Units", twoDecimals.toDouble() == amount ? twoDecimals : QString::number(amount, 'g', 15));
        put(assignment, "Work", work);
    }
}

bool XlsImporter::importFrom(const QString &path) {
    const QStringList sheets{QStringLiteral("Task_Table"), QStringLiteral("Resource_Table"), QStringLiteral("Assignment_Table")};
    // The file's first bytes tell an .xls workbook from an .xlsx one, whatever its name ends in.
    QFile file(path);
    QString problem;
    const bool opened = openRegularFile(file, &problem);
    // A path that is there but names no file to read is refused before any reader opens it: a
    // named pipe would wait for a writer.
    if (!opened && QFileInfo::exists(path))
        WorkbookRefusal::refuse(QStringLiteral("The workbook \"%1\" cannot be opened: %2").arg(path, problem));
    const QByteArray head = opened ? file.read(8) : QByteArray();
    if (opened && file.size() == 0)
        WorkbookRefusal::refuse(QStringLiteral("The workbook \"%1\" cannot be imported: the file is empty.").arg(path));
    const bool xls = XlsReader::looksLikeXls(head);
    if (opened && !xls && !head.startsWith("PK") && path.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        WorkbookRefusal::refuse(
            QStringLiteral("The workbook \"%1\" cannot be imported: it is neither an .xls nor an .xlsx workbook.").arg(path),
            QStringLiteral("The file starts with the bytes %1.").arg(QString::fromLatin1(head.toHex(' '))));
    file.close();
    return importWorkbook(xls ? XlsReader::read(path, sheets) : XlsxReader::read(path, sheets));
}

bool XlsImporter::importWorkbook(const Workbook &book) {
    m_repeatedSheets.clear();
    for (const auto &[name, times] : book.repeatedSheets())
        m_repeatedSheets << QStringLiteral("\"%1\" (listed %2 times)").arg(name.left(64)).arg(times);
    m_droppedRows.clear();
    m_zeroedCells.clear();
    m_leftOutLinks.clear();
    m_leftOutAssignments.clear();
    m_unreadDurations.clear();
    m_repeatedAssignments.clear();
    m_refusedCosts.clear();
    m_refusedRates.clear();
    m_droppedCount = m_zeroedCount = m_leftOutLinkCount = m_leftOutAssignmentCount = m_unreadDurationCount = 0;
    m_repeatedAssignmentCount = m_refusedCostCount = m_refusedRateCount = 0;
    m_cutTexts.clear();
    m_cutTextCount = 0;
    Tables t;
    CXmlNode *project = m_root->child("Project");
    if (const Worksheet *sheet = book.sheet(QStringLiteral("Task_Table"))) {
        put(project->child("Settings"), "StartTime", m_startTime);
        put(project->child("Settings"), "EndTime", m_endTime);
        readTasks(*sheet, project->child("Tasks"), t);
    }
    numberOutlines(t);
    if (const Worksheet *sheet = book.sheet(QStringLiteral("Resource_Table")))
        readResources(*sheet, project->child("Resources"), t);
    if (t.taskIdByName.isEmpty() && t.resourceIdByName.isEmpty()) {
        while (m_root->childCount() > 0)
            m_root->removeChildAt(0);
        return false;
    }
    if (const Worksheet *sheet = book.sheet(QStringLiteral("Assignment_Table")))
        readAssignments(*sheet, project->child("Assignments"), t);

    CXmlNode *tasks = project->child("Tasks");
    for (unsigned i = 0; i < tasks->childCount(); ++i) {
        CXmlNode *task = tasks->childAt(i);
        const int uid = task->child("UID")->getTextInt();
        put(task, "OutlineNumber", t.outlineNumberByUid.value(uid));
        for (unsigned k = 0; k < task->childCount();) {
            CXmlNode *link = task->childAt(k);
            if (!link->hasName("PredecessorLink")) {
                ++k;
                continue;
            }
            // A link to a task no row gave, or to a row left out, is left out and named.
            const int predecessorId = link->child("PredecessorID")->getTextInt();
            const int predecessorRow = t.taskUidById.value(predecessorId, 0);
            QString missing;
            if (predecessorRow == 0)
                missing = QStringLiteral("no task row has the ID %1").arg(predecessorId);
            else if (t.droppedTaskRows.contains(predecessorRow))
                missing = QStringLiteral("ID %1 is on Task_Table row %2, which was not imported").arg(predecessorId).arg(predecessorRow);
            if (missing.isEmpty()) {
                link->child("PredecessorUID")->setText(predecessorRow);
                ++k;
                continue;
            }
            task->removeChildAt(k);
            ++m_leftOutLinkCount;
            if (m_leftOutLinks.size() < kListed)
                m_leftOutLinks << QStringLiteral("Task_Table row %1 (%2)").arg(uid).arg(missing);
        }
    }
    CXmlNode *assignments = project->child("Assignments");
    for (unsigned i = 0; i < assignments->childCount(); ++i) {
        CXmlNode *assignment = assignments->childAt(i);
        const int taskUid = assignment->child("TaskUID")->getTextInt();
        CXmlNode *phased = assignment->addChild("TimephasedData");
        phased->addChild("Type", "1");
        phased->addChild("UID", assignment->child("UID")->getText());
        put(phased, "Start", t.startByUid.value(taskUid));
        put(phased, "Finish", t.finishByUid.value(taskUid));
        const QString work = XlsFieldHelper::unescapeXml(QString::fromUtf8(assignment->child("Work")->getText()));
        put(phased, "Value", XlsCells::workTextToDuration(work));
    }
    return true;
}

QString XlsImporter::keptText(QString text, qsizetype limit, const QString &owner, const char *field) {
    if (text.size() <= limit)
        return text;
    const qsizetype length = text.size();
    const qsizetype kept = text.at(limit - 1).isHighSurrogate() ? limit - 1 : limit;
    text.truncate(kept);
    text.squeeze();
    ++m_cutTextCount;
    if (m_cutTexts.size() < kListed)
        m_cutTexts << QStringLiteral("%1: %2 of %3 characters was cut to its first %4").arg(owner, QLatin1String(field)).arg(length).arg(kept);
    return text;
}

void XlsImporter::zeroCell(const Worksheet &sheet, int row, int column) {
    ++m_zeroedCount;
    if (m_zeroedCells.size() < kListed)
        m_zeroedCells << cellName(sheet, row, column);
}

void XlsImporter::dropRow(const Worksheet &sheet, int row, int emptyColumn) {
    ++m_droppedCount;
    if (m_droppedRows.size() >= kListed)
        return;
    QString place = QStringLiteral("%1 row %2").arg(sheet.name()).arg(row);
    // A required cell covered by a merged area holds nothing of its own: say which area.
    if (const CellRange *merged = emptyColumn > 0 ? sheet.mergedInto(row, emptyColumn) : nullptr) {
        place += QStringLiteral(" (cell %1%2 is merged into %3%4:%5%6)")
                     .arg(Worksheet::columnName(emptyColumn))
                     .arg(row)
                     .arg(Worksheet::columnName(merged->firstColumn))
                     .arg(merged->firstRow)
                     .arg(Worksheet::columnName(merged->lastColumn))
                     .arg(merged->lastRow);
    }
    m_droppedRows << place;
}

namespace {

// The first places of a list, and how many more there are.
QString listedPlaces(const QStringList &places, qsizetype count) {
    QString text = places.join(QStringLiteral(", "));
    if (count > places.size())
        text += QStringLiteral(" and %1 more").arg(count - places.size());
    return text;
}

}  // namespace

QString XlsImporter::lossMessage() const {
    QStringList parts;
    if (!m_repeatedSheets.isEmpty())
        parts << QStringLiteral("Sheets the workbook lists more than once, of which only the first was read: %1.")
                     .arg(m_repeatedSheets.join(QStringLiteral(", ")));
    if (m_droppedCount > 0)
        parts << QStringLiteral("Rows not imported because a required cell is empty: %1.").arg(listedPlaces(m_droppedRows, m_droppedCount));
    if (m_zeroedCount > 0)
        parts << QStringLiteral("Cells read as 0 because they hold no number: %1.").arg(listedPlaces(m_zeroedCells, m_zeroedCount));
    if (m_unreadDurationCount > 0)
        parts << QStringLiteral("Durations read as 0 because they are no duration (such as 3, 2.5d, 8h or 1 day): %1.")
                     .arg(listedPlaces(m_unreadDurations, m_unreadDurationCount));
    if (m_refusedRateCount > 0)
        parts << QStringLiteral("Standard rates not kept because they are negative or above 1,000,000 per hour, the "
                                "largest the plan computes with: %1.")
                     .arg(listedPlaces(m_refusedRates, m_refusedRateCount));
    if (m_refusedCostCount > 0)
        parts << QStringLiteral("Costs per use not kept because they are negative or above 1,000,000,000, the largest "
                                "the plan computes with: %1.")
                     .arg(listedPlaces(m_refusedCosts, m_refusedCostCount));
    if (m_leftOutLinkCount > 0)
        parts << QStringLiteral("Links not imported because the task they follow was not imported: %1.")
                     .arg(listedPlaces(m_leftOutLinks, m_leftOutLinkCount));
    if (m_leftOutAssignmentCount > 0)
        parts << QStringLiteral("Assignments not imported because their task or resource was not imported: %1.")
                     .arg(listedPlaces(m_leftOutAssignments, m_leftOutAssignmentCount));
    if (m_repeatedAssignmentCount > 0)
        parts << QStringLiteral("Assignments not imported because their resource is already assigned to their task "
                                "(change the units of the row imported to give the resource more work there): %1.")
                     .arg(listedPlaces(m_repeatedAssignments, m_repeatedAssignmentCount));
    parts << m_cutTexts;
    if (m_cutTextCount > m_cutTexts.size())
        parts << QStringLiteral("%1 more texts were cut to what the plan keeps of them, as above").arg(m_cutTextCount - m_cutTexts.size());
    return parts.join(u'\n');
}
