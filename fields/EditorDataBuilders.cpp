/*
 * Packs item lists and texts into records for cell and dialog editors, and turns entered texts and
 * choices back into numbers, keys or a task type. The combo box builders all end in buildList,
 * which puts the shown text in column 0 and the key in column 1; applyTaskTypeChoice reads the
 * choice back from that key column. The percentage readers all go through stripPercentText, so a
 * text is tested against its pattern before it is converted. Nothing is kept between calls, and
 * the fixed item texts are translated anew on each call.
 */
#include "fields/EditorDataBuilders.h"

#include "fields/DataTableModel.h"
#include "fields/DecimalText.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"

#include <QCoreApplication>

#include <cmath>

// Every part is optional, so an empty text and a lone "%" match too; the integer readers below
// still refuse those, because no digit is left to convert.
const QString kPercentPattern = QStringLiteral("^((100)|(\\d{0,2}))?((\\%)|(\\s\\%))?$");
const QString kDecimalPercentPattern =
    QStringLiteral("^((100)|(\\d{0,2}))?((\\.|\\,)|((\\.|\\,)?(\\d+)))?((\\%)|(\\s\\%))?$");
// A digit must come before the point: "5", "5." and "5.25" match, ".5" and "-5" do not.
const QString kNumericPattern = QStringLiteral("^(\\d+)(\\.)?(\\d+)?$");

namespace {

void setOk(bool *ok, bool value) {
    if (ok)
        *ok = value;
}

QVariant buildList(const QMap<int, QString> &items, int currentKey, QAbstractItemModel *model,
                   const QModelIndex &index, bool spellCheck, bool editable, int sortMode, const QString &pattern) {
    if (items.isEmpty())
        return {};
    IDataTablePtr table = CDataTableModel::create();
    CDataTableModel *rows = CDataTableModel::of(table);
    rows->resetSize(0, 2);
    // QMap iterates in ascending key order, which fixes the row order of an unsorted list.
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        const int row = rows->appendRow();
        rows->setCellValue(row, 0, it.value());
        rows->setCellValue(row, 1, it.key());
    }
    CComboBoxEditorData data(model, index, editable, spellCheck, pattern, table);
    // 0 and 1 are the values of Qt::AscendingOrder and Qt::DescendingOrder; -1 is neither and
    // leaves the rows as they were added.
    data.sortOrder = sortMode == 0 ? -1 : sortMode == 1 ? 0 : 1;
    // The current item is looked up by key in column 1, so the table must hold its rows by now.
    data.setCurrentValue(QVariant(currentKey), 1);
    return QVariant::fromValue(data);
}

}  // namespace

QVariant makeLineEditEditorData(QAbstractItemModel *model, const QModelIndex &index, const QString &text,
                                bool allowDecimals) {
    return QVariant::fromValue(
        CLineEditEditorData(model, index, false, text, allowDecimals ? kDecimalPercentPattern : kPercentPattern));
}

QVariant makeNumericLineEditEditorData(QAbstractItemModel *model, const QModelIndex &index, const QString &text) {
    QString filtered;
    // Letters, spaces and currency signs drop out, so "$1 200.50/h" becomes "1200.50". A comma
    // counts as punctuation and stays, so "1,200" then fails kNumericPattern.
    for (const QChar c : text)
        if ((c.isDigit() || c.isPunct()) && c != QLatin1Char('/') && c != QLatin1Char('\\'))
            filtered.append(c);
    return QVariant::fromValue(CLineEditEditorData(model, index, false, filtered, kNumericPattern));
}

// The untouched text is matched first and stripped afterwards: "100 %" gives "100", while "5 0" is
// refused instead of turning into "50".
QString stripPercentText(const QString &text, const QString &pattern) {
    if (text.isEmpty() || pattern.isEmpty() || !CLineEditEditorData::exactMatch(pattern, text))
        return {};
    QString stripped;
    for (const QChar c : text)
        if (!c.isSpace() && c != QLatin1Char('%'))
            stripped.append(c);
    return stripped;
}

double parseNumber(const QString &text, bool *ok) {
    // Cleared first so that each early return below reports failure; "12.5 %" reaches the end and
    // gives 12.5 with ok true.
    setOk(ok, false);
    if (text.isEmpty())
        return 0.0;
    bool read = false;
    const double value = stripPercentText(text, kDecimalPercentPattern).toDouble(&read);
    if (!read || !std::isfinite(value))
        return 0.0;
    setOk(ok, true);
    return value;
}

// A caller needs ok to tell the two zeros apart: "0 %" gives 0 with ok true, "101" gives 0 with ok
// false.
int parseInteger(const QString &text, bool *ok) {
    setOk(ok, false);
    if (text.isEmpty())
        return -1;
    bool read = false;
    const int value = stripPercentText(text, kPercentPattern).toInt(&read, 10);
    setOk(ok, read);
    return read ? value : 0;
}

// Needs no test for an empty text, since stripPercentText then returns an empty string, which
// toInt refuses. The pattern admits no minus sign, so -1 alone is enough to show failure.
int parsePercentText(const QString &text, bool *ok) {
    bool read = false;
    const int value = stripPercentText(text, kPercentPattern).toInt(&read, 10);
    setOk(ok, read);
    return read ? value : -1;
}

QString choiceTextRefusal(const QString &text) {
    return QCoreApplication::translate("", "\"%1\" is none of the choices of this field: choose one from its list.")
        .arg(text.trimmed());
}

QMap<int, QString> accrualItems() {
    return {{1, QCoreApplication::translate("", "Start")},
            {2, QCoreApplication::translate("", "End")},
            {3, QCoreApplication::translate("", "Prorated")}};
}

QMap<int, QString> constraintTypeItems() {
    static const char *const texts[] = {
        QT_TRANSLATE_NOOP("", "As Late As Possible"),   QT_TRANSLATE_NOOP("", "As Soon As Possible"),
        QT_TRANSLATE_NOOP("", "Start no earlier than"), QT_TRANSLATE_NOOP("", "Start no later than"),
        QT_TRANSLATE_NOOP("", "Finish no earlier than"), QT_TRANSLATE_NOOP("", "Finish no later than"),
        QT_TRANSLATE_NOOP("", "Must start on"),          QT_TRANSLATE_NOOP("", "Must finish on")};
    QMap<int, QString> items;
    // Keys start at 1 and the array at 0, so key 3 takes texts[2], "Start no earlier than";
    // reordering the array would change what the stored keys mean.
    for (int key = 1; key <= 8; ++key)
        items.insert(key, QCoreApplication::translate("", texts[key - 1]));
    return items;
}

QMap<int, QString> resourceTypeItems() {
    return {{1, QCoreApplication::translate("", "Work")}, {2, QCoreApplication::translate("", "Material")}};
}

std::optional<int> choiceKeyOf(const QVariant &value, const QMap<int, QString> &items) {
    if (const auto key = comboKeyOf(value))
        return key;
    // A bare number is not taken for a key: whatever is neither a combo box record nor a string
    // gives no result.
    if (value.metaType() != QMetaType::fromType<QString>())
        return std::nullopt;
    const QString text = value.toString().trimmed();
    // With accrualItems, " prorated " gives 3. If two items share a text, the lower key wins,
    // because the map is walked in key order.
    for (auto it = items.cbegin(); it != items.cend(); ++it)
        if (it.value().compare(text, Qt::CaseInsensitive) == 0)
            return it.key();
    return std::nullopt;
}

QVariant makeCellComboBoxEditorData(const QMap<int, QString> &items, int currentKey, QAbstractItemModel *model,
                                    const QModelIndex &index, bool spellCheck, bool editable, int sortMode,
                                    const QString &pattern) {
    return buildList(items, currentKey, model, index, spellCheck, editable, sortMode, pattern);
}

QVariant makeTaskTypeEditorData(ETaskType current) {
    const QMap<int, QString> items{{1, QCoreApplication::translate("", "Fixed Duration")},
                                   {3, QCoreApplication::translate("", "Fixed Units")},
                                   {5, QCoreApplication::translate("", "Fixed Work")}};
    // The list has no rows for 2 and 4, so they are folded onto 1 and 3 to find a current item.
    // The effort-driven part is lost here, which is why applyTaskTypeChoice takes it as an
    // argument.
    int key = toStored(current);
    if (key == 2)
        key = 1;
    else if (key == 4)
        key = 3;
    return buildList(items, key, nullptr, QModelIndex(), false, false, 0, QString());
}

void applyTaskTypeChoice(bool effortDriven, const CComboBoxEditorData &data, ITask *task) {
    if (!task)
        return;
    int key = data.currentValue(1).toInt();
    // Key 5 has no effort-driven partner and passes through unchanged.
    if (effortDriven && key == 1)
        key = 2;
    else if (effortDriven && key == 3)
        key = 4;
    task->SetTaskType(fromStored<ETaskType>(key));
}

QString calendarDisplayName(IProject *project, const DBOID &calendar, bool withResource) {
    if (!isValid(calendar))
        return QCoreApplication::translate("", "None");
    ICalendar *found = project ? project->GetCalendar(calendar) : nullptr;
    if (!found)
        return {};
    QString name = found->GetName();
    // The project cannot be null here, since the calendar came from it. The loop goes on after a
    // hit, so the last matching resource gives the name.
    if (name.isEmpty() && withResource)
        for (IResource *resource : project->GetResourcesList())
            if (resource && resource->GetCalendarID() == calendar)
                name = resource->GetName() + QCoreApplication::translate("", " (calendar for resource %1)")
                                                 .arg(resource->GetNumber());
    return name;
}

QVariant makeCalendarEditorData(IProject *project, const DBOID &current) {
    QMap<int, QString> items;
    if (project) {
        const auto range = project->GetCalendars();
        for (auto it = range.first; it != range.second; ++it) {
            ICalendar *calendar = *it;
            if (!calendar || calendar->getID() == DBOID(2))
                continue;
            // Asked without the resource naming, so a nameless calendar comes back empty and is
            // left out of the list.
            const QString name = calendarDisplayName(project, calendar->getID(), false);
            if (!name.isEmpty())
                items.insert(calendar->getID().value(), name);
        }
    }
    // Added even without a project, so the map is never empty and buildList returns a record. Its
    // row follows from its key, not from being added last.
    items.insert(INVALID_DBOID.value(), calendarDisplayName(project, INVALID_DBOID, false));
    return buildList(items, current.value(), nullptr, QModelIndex(), false, false, 0, QString());
}

QString formatNumber(double value, int decimals, bool trimZeros) {
    return formatDecimalTrimmed(value, decimals, trimZeros);
}
