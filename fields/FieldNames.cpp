/*
 * Translates between field identifiers, the bracketed names formulas use and the stored column
 * numbers. One constant table feeds two hashes, one keyed by lower-cased name and one by
 * identifier, each built when first asked for and shared by later calls. The stored columns use a
 * separate array indexed by position. Look-ups that find nothing give 0 or an empty text instead
 * of failing, so callers must check for these.
 */
#include "fields/FieldNames.h"

#include <QHash>

#include <iterator>
#include <set>

namespace {

// One row of the name table. The name is a string literal, so the pointer stays valid for the
// whole run.
struct FieldName {
    e_ColumnType field;
    const char *name;
};

// The names formulas use, in their fixed order. Where two fields share a name (4119 and 8194)
// the later one wins the look-up by name. The spelling "Planed" is the stored one.
constexpr FieldName kFieldNames[] = {
    {1, "ID"},
    {3, "Name"},
    {4, "Cost"},
    {5, "Remaining Cost"},
    {6, "Actual Cost"},
    {7, "Actual Work"},
    {8, "Remaining Work"},
    {9, "Overtime Cost"},
    {10, "Actual Overtime Cost"},
    {11, "Remaining Overtime Cost"},
    {12, "Regular Work"},
    {13, "Hyperlink"},
    {14, "Hyperlink Address"},
    {15, "Hyperlink SubAddress"},
    {16, "Notes"},
    {17, "Remaining Duration"},
    {18, "Actual Duration"},
    {19, "Fixed Cost Accrual"},
    {20, "Remaining Overtime Work"},
    {21, "Actual Overtime Work"},
    {22, "Start"},
    {23, "Finish"},
    {24, "Duration"},
    {25, "Overtime Work"},
    {26, "Work"},
    {27, "Planed Overtime Work"},
    {4097, "Effort Driven"},
    {4098, "Constraint Type"},
    {4099, "Constraint Date"},
    {4100, "Priority"},
    {4101, "Estimated"},
    {4102, "Milestone"},
    {4103, "Parent Task ID"},
    {4104, "Rolled Up"},
    {4105, "Ignore Resource Calendar"},
    {4106, "Fixed Cost"},
    {4107, "Baseline Start"},
    {4108, "Baseline Finish"},
    {4109, "Variance Start"},
    {4110, "Variance Finish"},
    {4111, "Baseline Work"},
    {4112, "Variance Work"},
    {4113, "Baseline Cost"},
    {4114, "Variance Cost"},
    {4115, "Max Assignment Duration"},
    {4116, "Total Duration"},
    {4117, "% Completed"},
    {4118, "Total Load"},
    {4119, "% Work Completed"},
    {8194, "% Work Completed"},
    {4120, "% Physical Completed"},
    {4121, "Unassigned"},
    {4122, "Single Assignment"},
    {4123, "Actual Cost With Children"},
    {4124, "Remaining Cost With Children"},
    {4125, "Cost With Children"},
    {4126, "Early Start Date"},
    {4127, "Early Finish Date"},
    {4128, "Late Start Date"},
    {4129, "Late Finish Date"},
    {4130, "Start Slack"},
    {4131, "Finish Slack"},
    {4132, "Free Slack"},
    {4133, "Total Slack"},
    {4134, "Critical"},
    {4135, "Progress DateTime"},
    {4136, "Predecessors"},
    {4137, "Successors"},
    {4138, "Resource Names"},
    {4139, "Predecessor ID"},
    {4140, "Predecessor Name"},
    {4141, "Predecessor Type"},
    {4142, "Predecessor Lag"},
    {4143, "Successor ID"},
    {4144, "Successor Name"},
    {4145, "Successor Type"},
    {4146, "Successor Lag"},
    {4147, "Actual Start"},
    {4148, "Actual Finish"},
    {8193, "Type"},
    {8195, "Base Calendar"},
    {8196, "Initials"},
    {8197, "Material Label"},
    {8198, "E-mail"},
    {8199, "Department"},
    {8200, "Role"},
    {8201, "Job Title"},
    {8202, "Group"},
    {8203, "Code"},
    {8204, "Max Units"},
    {8205, "Standard Rate"},
    {8206, "Overtime Rate"},
    {8207, "Cost Per Use"},
    {8208, "Peak Units"},
    {8209, "Default Rate Group"},
    {8210, "Rate Groups"},
    {12289, "Units"},
    {12290, "Request Demand"},
    {12291, "Task ID"},
    {12292, "Resource ID"},
    {12293, "Rate Group"},
    {12294, "Overall Duration"},
    {12295, "Remaining Overtime Duration"},
    {12296, "Overall Overtime Duration"},
    {0x6000, "Creation Date"},
    {0x6001, "Default Start Time"},
    {0x6002, "Default End Time"},
    {0x6003, "Project Start Date"},
    {0x6004, "Project Finish Date"},
    {0x6005, "Resource Count"},
    {0x6006, "Task Count"},
    {0x6007, "Project Calendar"},
    {0x6008, "Project Title"},
    {0x7000, "Current Date"},
    {0x7001, "Minutes Per Day"},
    {0x7002, "Minutes Per Week"},
};

// Keys are lower-cased here and fieldIdFromReference lower-cases its text in the same way; both
// must change together or look-ups miss.
const QHash<QString, e_ColumnType> &fieldsByName() {
    static const QHash<QString, e_ColumnType> table = [] {
        QHash<QString, e_ColumnType> hash;
        // Inserting an existing key replaces its value, so the order of the table decides: "% work
        // completed" ends at 8194, the later entry.
        for (const FieldName &entry : kFieldNames)
            hash.insert(QString::fromUtf8(entry.name).toLower(), entry.field);
        return hash;
    }();
    return table;
}

// Keyed by identifier, this hash keeps both fields that share a name. The way back is therefore
// not exact: 4119 gives "[% Work Completed]", and reading that text gives 8194.
const QHash<e_ColumnType, QString> &namesByField() {
    static const QHash<e_ColumnType, QString> table = [] {
        QHash<e_ColumnType, QString> hash;
        for (const FieldName &entry : kFieldNames)
            hash.insert(entry.field, QString::fromUtf8(entry.name));
        return hash;
    }();
    return table;
}

// Field identifiers of the stored column identifiers 100001 to 100077, in that order.
constexpr e_ColumnType kStoredColumns[] = {2, 3, 4, 5, 6, 7, 8, 9, 4114, 4113, 10, 11, 4112, 22, 23, 12, 4107, 4108, 25, 27, 20, 21, 4111, 13, 14, 15, 8208, 8194, 8193, 8197, 8198, 8199, 8200, 8201, 8196, 8202, 8204, 8205, 8206, 8207, 19, 8195, 8203, 4102, 4106, 19, 4117, 4119, 4120, 4147, 4148, 18, 17, 4109, 4110, 24, 4136, 4138, 4130, 4131, 4132, 4133, 4126, 4127, 4128, 4129, 4139, 4140, 4141, 4142, 4143, 4144, 4145, 4146, 12292, 12289, 12290};
// Subtracted from a stored identifier to get the array index: 100009 gives index 8, which is field
// 4114. Adding or removing an entry before the end would shift the meaning of all later
// identifiers. Field 19 stands twice, for 100041 and 100046, so a field does not always lead back
// to a single stored identifier.
constexpr int kFirstStoredColumn = 100001;

}  // namespace

int fieldNameCount() { return int(std::size(kFieldNames)); }

e_ColumnType fieldIdFromReference(const QString &text) {
    if (text.isEmpty())
        return 0;
    // The view trims the brackets without copying and relies on text staying alive during the
    // call. Each bracket is removed on its own, so "[Duration" and "duration]" are found as well.
    // Blanks are not trimmed: "[ Duration ]" gives 0.
    QStringView name(text);
    if (name.startsWith(QLatin1Char('[')))
        name = name.mid(1);
    if (name.endsWith(QLatin1Char(']')))
        name.chop(1);
    return fieldsByName().value(name.toString().toLower(), 0);
}

// Measured once over the hash keys, since the table does not change at run time; the result is 28,
// from "Remaining Cost With Children". Code that works with bracketed references must add 2.
qsizetype longestFieldNameLength() {
    static const qsizetype longest = [] {
        qsizetype result = 0;
        for (auto it = fieldsByName().cbegin(); it != fieldsByName().cend(); ++it)
            result = qMax(result, it.key().size());
        return result;
    }();
    return longest;
}

QString fieldReference(e_ColumnType field) {
    if (field == 0)
        return {};
    const auto &names = namesByField();
    // Searching with constFind tells a missing field from a found one, so an unnamed field gives
    // an empty text and not "[]".
    const auto found = names.constFind(field);
    return found == names.constEnd() ? QString() : QStringLiteral("[%1]").arg(found.value());
}

void formulaFieldIds(int objectKind, QList<int> &fields) {
    // The set sorts the identifiers and drops duplicates, whatever the order of the insertions
    // below. In the result a kind's own range therefore comes before the project values, since
    // even 12296 is less than 0x6000 (24576).
    std::set<int> ids;
    ids.insert(1);
    // Starts at 3 because 2 has no entry in the name table.
    for (int id = 3; id <= 27; ++id)
        ids.insert(id);
    for (int id : {0x6000, 0x6001, 0x6002, 0x6004, 0x6005, 0x6006, 0x6007, 0x6008, 0x7000, 0x7001, 0x7002})
        ids.insert(id);
    // An empty range to begin with, so an unknown kind skips the loop below and gets just the 37
    // common and project fields. For 0x2000 the range 8193 to 8210 adds 18, which makes 55.
    int first = 0, last = -1;
    switch (objectKind) {
    case 0x1000: first = 4097; last = 4148; break;
    case 0x2000: first = 8193; last = 8210; break;
    case 0x3000: first = 12289; last = 12296; break;
    default: break;
    }
    for (int id = first; id <= last; ++id)
        ids.insert(id);
    fields.clear();
    fields.reserve(qsizetype(ids.size()));
    for (int id : ids)
        fields.append(id);
}

e_ColumnType fieldIdFromStoredColumnId(int stored) {
    // 100077 gives index 76, the last entry, field 12290; 100078 gives 77 and 100000 gives -1, and
    // both return 0.
    const int index = stored - kFirstStoredColumn;
    return index >= 0 && index < int(std::size(kStoredColumns)) ? kStoredColumns[index] : 0;
}
