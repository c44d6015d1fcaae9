/*
 * Fills a task's custom costs, dates, durations, starts, finishes, texts and numbers from its row
 * in the variable data, and picks the indicator shown for each. A Reader is built for one task and
 * row, and readAll drives it through the fields in a fixed order. For each field a value list
 * entry is tried first, then the row's own value, and the result is stored in the task. The
 * field's criteria are then tested against the value read back from the task, and the first that
 * matches sets the indicator. The reader remembers the current field, so that a failed read can be
 * reported by name.
 */
#include "plugins/foreignimport/TaskCustomFields.h"

#include "plugins/foreignimport/CustomFieldTables.h"
#include "plugins/foreignimport/FileDates.h"
#include "plugins/foreignimport/IndicatorFieldValues.h"
#include "plugins/foreignimport/IoException.h"
#include "plugins/foreignimport/TextConverters.h"
#include "plugins/foreignimport/VarDataMap.h"
#include "plugins/foreignimport/model/Project.h"
#include "plugins/foreignimport/model/Task.h"

#include <algorithm>
#include <vector>

// A named namespace: the import library is built in batches that share one translation unit.
namespace taskcustomfields {

// Added to a format 12 field type to form the identifier used for definitions and indicators: type
// 106 gives 0x0B40006A.
constexpr quint32 TaskFieldPrefix = 0x0B400000;
constexpr FPM::TTime Day = 86400;

// Field types of format 12 (also the low bits of the identifiers of both formats), in the order of N.
const int CostTypes[10] = {106, 107, 108, 258, 259, 260, 261, 262, 263, 264};
// Runs parallel to DurationUnitTypes: entry i there holds the unit of the amount in entry i here,
// so both must keep the same order.
const int DurationTypes[10] = {103, 104, 105, 275, 276, 277, 278, 279, 280, 281};
const int DurationUnitTypes[10] = {183, 184, 185, 337, 338, 339, 340, 341, 342, 343};
const int StartTypes[10] = {52, 55, 58, 61, 64, 282, 284, 286, 288, 290};
const int FinishTypes[10] = {53, 56, 59, 62, 65, 283, 285, 287, 289, 291};
const int TextTypes[10] = {51, 54, 57, 60, 63, 66, 67, 68, 69, 70};
const int NumberTypes[5] = {87, 88, 89, 90, 91};

// The first ten types are scattered and need the table; the rest are consecutive, 11 giving 317
// and 30 giving 336. Numbering starts at 1, so n = 0 would read before the table.
int textType(int n) { return n <= 10 ? TextTypes[n - 1] : 317 + n - 11; }
// Consecutive from the sixth on: 6 gives 302 and 20 gives 316.
int numberType(int n) { return n <= 5 ? NumberTypes[n - 1] : 302 + n - 6; }

// The second remainder keeps the offset into the day non-negative, so times before zero also round
// down: 90000 gives 86400 and -1 gives -86400.
FPM::TTime midnight(FPM::TTime t) { return t - ((t % Day) + Day) % Day; }

// Reads the custom fields of one row into one task. It holds references to everything it is given,
// so those objects must outlive it. In the reading methods, type is the format 12 field type that
// forms the identifier, and stored is the type under which the row keeps the value; the two differ
// in format 9.
class Reader {
public:
    Reader(FPM::CProject &project, FPM::CTask &task, int key, CVVDataMap &rows, CCustomFieldTables &tables)
        : m_project(project), m_task(task), m_key(key), m_rows(rows), m_tables(tables) {
        // Fetched once per row, so that has() can answer by binary search; the list must stay in
        // ascending order for that.
        rows.GetFieldTypes(key, m_present);
    }

    // The field being read, named only when a read fails: most rows hold few custom values.
    void at(const wchar_t *family, int n) {
        // Only the pointer is kept, so the family must be a string literal or live as long as the
        // reader.
        m_family = family;
        m_n = n;
    }
    QString fieldName() const { return QString::fromWCharArray(m_family) + QString::number(m_n); }

    // The row's own value of a field, positioned at its start; null when absent.
    CVIStream *own(int v) {
        if (!has(v))
            return nullptr;
        CVIStream *value = m_rows.GetItem(m_key, v);
        if (!value->IsOpen())
            return nullptr;
        // An earlier read may have left the shared stream further on.
        value->Seek(CVIStream::FromBegin, 0);
        return value;
    }
    // Whether the row has a value of the field type: rows hold few of the hundred fields, and
    // most need no lookup in the whole table.
    bool has(int v) const { return std::binary_search(m_present.begin(), m_present.end(), v); }
    // Whether fields may take their value from a value list; only a row's own value names an entry.
    bool listed(int type) const {
        // Also guards the callers' dereference of OutlineCodes(): they test this first and &&
        // stops there when it is false.
        return m_tables.OutlineCodes() && m_tables.Definitions().fieldCount > 0 && has(type);
    }
    // Null for a field without criteria as well as for an empty list, so callers can stop at once.
    // The pointer refers into the shared definitions and is not owned.
    const std::vector<IndicatorCriterion> *criteria(quint32 id) const {
        const auto &fields = m_tables.Definitions().fields;
        const auto found = fields.find(id);
        return found == fields.end() || found->second.empty() ? nullptr : &found->second;
    }
    // Replaces an indicator the task already has under this identifier.
    void mark(quint32 id, const IndicatorCriterion &c, const std::wstring &text) {
        m_task.GetCustomFieldIndicators()[id] = {c.imageIndex, text};
    }

    // Shows the pattern that real, date and duration follow: value list, own value, store, then
    // criteria.
    void text(int n, int type, int stored) {
        const quint32 id = TaskFieldPrefix + quint32(type);
        at(L"Text", n);
        QString value;
        short index = -1;
        bool found = listed(type) && ReadIndicatorFieldText(m_tables.Definitions(), m_tables.DefinitionsStream(), m_rows,
                                                        *m_tables.OutlineCodes(), id, m_key, type, value, index, false);
        if (!found)
            if (CVIStream *stream = own(stored)) {
                stream->ReadString(value);
                found = true;
            }
        // When neither source has a value the task's text is left alone, and the criteria below
        // still run against it.
        if (found)
            m_task.SetText(n - 1, value.toStdWString());
        const auto *list = criteria(id);
        if (!list)
            return;
        const QString current = QString::fromStdWString(m_task.GetText(n - 1));
        QString first, second;
        // The operands are declared outside the loop: a criterion that names a field sets only the
        // first and is tested with the second as the previous criterion left it.
        for (const IndicatorCriterion &c : *list) {
            // A criterion that names a field compares with the empty text.
            first = c.operandIsField ? QString() : c.text1;
            if (!c.operandIsField)
                second = c.text2;
            if (TestIndicatorText(c.testCode, current, first, second, c.text1, current)) {
                mark(id, c, current.toStdWString());
                // The order of the list is the priority, as only the first match gives an
                // indicator.
                break;
            }
        }
    }

    // Costs (hundredths) and numbers.
    void real(int n, int type, int stored, bool cost) {
        const quint32 id = TaskFieldPrefix + quint32(type);
        at(cost ? L"Cost" : L"Number", n);
        double value = 0;
        short index = -1;
        bool found = listed(type) && ReadIndicatorFieldDouble(m_tables.Definitions(), m_tables.DefinitionsStream(), m_rows,
                                                          *m_tables.OutlineCodes(), id, m_key, type, value, index, false);
        if (!found)
            if (CVIStream *stream = own(stored)) {
                *stream >> value;
                found = true;
            }
        if (found) {
            // A stored cost of 12345 becomes 123.45, while a number is kept as it is.
            if (cost)
                m_task.SetCost(n - 1, value / 100.0);
            else
                m_task.SetNumber(n - 1, value);
        }
        const auto *list = criteria(id);
        if (!list)
            return;
        // Read back from the task, so the criteria see the scaled value, or the one the task
        // already had when nothing was found.
        const double current = cost ? m_task.GetCost(n - 1) : m_task.GetNumber(n - 1);
        std::wstring valueText;
        if (cost)
            FormatCurrencyText(valueText, current, m_project);
        else
            FormatNumberText(valueText, current, false, m_project);
        // Brings the operands of a cost criterion to the unit of the stored cost: a number1 of
        // 5000 is compared as 50.
        const float scale = cost ? 100.0f : 1.0f;
        float second = 0;
        for (const IndicatorCriterion &c : *list) {
            // A criterion that names a field compares with the task's plain cost, or with its
            // first custom number. Both sides are narrowed to float, so that equal values remain
            // equal after rounding.
            const float first = c.operandIsField ? float(cost ? m_task.GetCost() : m_task.GetNumber(0))
                                                 : float(c.number1 / scale);
            if (!c.operandIsField)
                second = float(c.number2 / scale);
            // Costs use the criterion's text as stored, whereas numbers format it in the same way
            // as valueText, so that the two texts can be compared.
            std::wstring criterionText;
            if (cost)
                criterionText = c.text1.toStdWString();
            else
                FormatNumberText(criterionText, c.number1, false, m_project);
            if (TestIndicatorNumber(c.testCode, float(current), first, second, QString::fromStdWString(criterionText),
                                    QString::fromStdWString(valueText))) {
                mark(id, c, valueText);
                break;
            }
        }
    }

    // The values index the names array in date(), so both must keep the same order.
    enum class DateKind { Date, Start, Finish };
    void date(int n, int type, int stored, DateKind kind) {
        const quint32 id = TaskFieldPrefix + quint32(type);
        static const wchar_t *const names[] = {L"Date", L"Start", L"Finish"};
        at(names[int(kind)], n);
        FPM::TTime value = 0;
        short index = -1;
        bool found = listed(type) && ReadIndicatorFieldDate(m_tables.Definitions(), m_tables.DefinitionsStream(), m_rows,
                                                        *m_tables.OutlineCodes(), id, m_key, type, value, index, false);
        // ReadFileDate converts the stored form, unlike the value list, which delivers a time
        // directly.
        if (!found)
            if (CVIStream *stream = own(stored)) {
                value = ReadFileDate(*stream);
                found = true;
            }
        if (found) {
            if (kind == DateKind::Date)
                m_task.SetDate(n - 1, value);
            else if (kind == DateKind::Start)
                m_task.SetStart(n - 1, value);
            else
                m_task.SetFinish(n - 1, value);
        }
        const auto *list = criteria(id);
        if (!list)
            return;
        FPM::TTime current = kind == DateKind::Date    ? m_task.GetDate(n - 1)
                             : kind == DateKind::Start ? m_task.GetStart(n - 1)
                                                       : m_task.GetFinish(n - 1);
        // What a criterion that names a field compares with: the first custom date, or the task's
        // own start or finish. It is taken once and never cut to midnight.
        const FPM::TTime named = kind == DateKind::Date    ? m_task.GetDate(0)
                                 : kind == DateKind::Start ? m_task.GetStart()
                                                           : m_task.GetFinish();
        FPM::TTime second = 0;
        for (const IndicatorCriterion &c : *list) {
            FPM::TTime first = c.operandIsField ? named : c.date1;
            if (!c.operandIsField) {
                second = c.date2;
                // A unit of -1 compares whole days; the value, once cut, stays cut.
                if (c.marker1 == -1) {
                    first = midnight(first);
                    current = midnight(current);
                }
                if (c.marker2 == -1) {
                    second = midnight(second);
                    current = midnight(current);
                }
            }
            if (TestIndicatorDate(c.testCode, current, first, second, c.text1, QString())) {
                // Date and duration indicators carry an empty text; text, cost and number
                // indicators carry the value's text.
                mark(id, c, std::wstring());
                break;
            }
        }
    }

    void duration(int n, int type, int stored, int unitField) {
        const quint32 id = TaskFieldPrefix + quint32(type);
        at(L"Duration", n);
        // The project's default unit, reduced to its low 16 bits, applies unless the row stores a
        // unit code of its own.
        int unit = int(m_project.GetDefaultDurationUnits()) & 0xFFFF;
        // Read before the amount because the duration is built from both; the row's unit also
        // applies to an amount taken from the value list.
        if (CVIStream *stream = own(unitField)) {
            short code = 0;
            *stream >> code;
            unit = code;
        }
        int amount = 0;
        short index = -1;
        bool found = listed(type) && ReadIndicatorFieldInt(m_tables.Definitions(), m_tables.DefinitionsStream(), m_rows,
                                                       *m_tables.OutlineCodes(), id, m_key, type, amount, index, false);
        if (!found)
            if (CVIStream *stream = own(stored)) {
                *stream >> amount;
                found = true;
            }
        // Assigns through the pointer, so the task's own duration object is overwritten in place.
        if (found)
            *m_task.GetDuration(n - 1) = FPM::CDuration(amount, FPM::CTimeUnit(unit), &m_project);
        const auto *list = criteria(id);
        if (!list)
            return;
        const FPM::CDuration current = *m_task.GetDuration(n - 1);
        FPM::CDuration second;
        for (const IndicatorCriterion &c : *list) {
            // Here marker1 and marker2 are the units of the operands field1 and field2, while in
            // date() the same members only tell whether to cut to whole days.
            const FPM::CDuration first = c.operandIsField
                                             ? *m_task.GetDuration()
                                             : FPM::CDuration(int(c.field1), FPM::CTimeUnit(c.marker1), &m_project);
            if (!c.operandIsField)
                second = FPM::CDuration(int(c.field2), FPM::CTimeUnit(c.marker2), &m_project);
            if (TestIndicatorDuration(c.testCode, current, first, second, c.text1, QString())) {
                mark(id, c, std::wstring());
                break;
            }
        }
    }

private:
    FPM::CProject &m_project;
    FPM::CTask &m_task;
    int m_key;
    CVVDataMap &m_rows;
    CCustomFieldTables &m_tables;
    std::vector<int> m_present;  // the row's field types, ascending
    const wchar_t *m_family = L"";
    int m_n = 0;
};

// Format 9 keeps the values under field types of its own; the identifiers are those of format 12.
void readAll(Reader &reader, bool nine) {
    // Costs are kept under 134 to 143 in format 9. In every loop below, the identifier stays the
    // format 12 one and only the storage type depends on the format.
    for (int n = 1; n <= 10; ++n)
        reader.real(n, CostTypes[n - 1], nine ? 133 + n : CostTypes[n - 1], true);
    // Field 1 goes first, which matters because criteria that name a field compare with date 1;
    // the number loop relies on the same order.
    for (int n = 1; n <= 10; ++n)
        reader.date(n, 264 + n, nine ? 79 + n : 264 + n, Reader::DateKind::Date);
    // Format 9 alternates amount and unit: 55 and 56 for the first duration, 73 and 74 for the
    // tenth.
    for (int n = 1; n <= 10; ++n)
        reader.duration(n, DurationTypes[n - 1], nine ? 53 + 2 * n : DurationTypes[n - 1],
                        nine ? 54 + 2 * n : DurationUnitTypes[n - 1]);
    // Starts and finishes also alternate in format 9: starts take the even types 24 to 42 and
    // finishes the odd types 25 to 43.
    for (int n = 1; n <= 10; ++n)
        reader.date(n, StartTypes[n - 1], nine ? 22 + 2 * n : StartTypes[n - 1], Reader::DateKind::Start);
    for (int n = 1; n <= 10; ++n)
        reader.date(n, FinishTypes[n - 1], nine ? 23 + 2 * n : FinishTypes[n - 1], Reader::DateKind::Finish);
    // Two separate runs in format 9: texts 1 to 10 lie at 14 to 23 and texts 11 to 30 at 90 to
    // 109.
    for (int n = 1; n <= 30; ++n)
        reader.text(n, textType(n), nine ? (n <= 10 ? 13 + n : 79 + n) : textType(n));
    // Again two runs in format 9: 45 to 54 for the first ten numbers and 110 to 119 for the rest.
    for (int n = 1; n <= 20; ++n)
        reader.real(n, numberType(n), nine ? (n <= 10 ? 44 + n : 99 + n) : numberType(n), false);
}

}  // namespace taskcustomfields



// Sets field only when a read throws CVException, for example to "Cost3", and passes the exception
// on. Values stored before the failure stay in the task, so a caller that catches it has a partly
// filled task.
void ReadTaskCustomFields(FPM::CProject &project, FPM::CTask &task, int key, int version, CVVDataMap &rows,
                          CCustomFieldTables &tables, QString &field) {
    // Built outside the try block, so that the handler can still ask it for the field name.
    taskcustomfields::Reader reader(project, task, key, rows, tables);
    try {
        taskcustomfields::readAll(reader, version == 9);
    } catch (const CVException &) {
        field = reader.fieldName();
        throw;
    }
}
