/*
 * Turns a column type number into the title or description text shown for it. The titles sit in
 * one constant table as untranslated English; getColumnName finds the entry by binary search and
 * translates the chosen form at the moment of the call. Custom columns have no entry, so their
 * name is computed from the number before the table is consulted. getColumnDescription has a few
 * fixed sentences of its own and, for a set of common fields, goes back through getColumnName for
 * the long title. The table is the sole shared state and is read-only; a type that neither path
 * knows ends in an empty string.
 */
#include "fields/ColumnCatalogue.h"

#include <QCoreApplication>

#include <algorithm>
#include <iterator>

namespace {

// The context under which translations are looked up at run time. It has to stay equal, letter for
// letter, to the one written out in the QT_TRANSLATE_NOOP entries below: lupdate files a title
// under the context in the macro, while translate searches under this one. If the two differ,
// translate finds nothing and returns the English source text without reporting an error. The
// entries repeat the literal because lupdate reads the source text and cannot follow a variable.
const char *const kColumnContext = "CModelColumnsTextData";

// One row of the table. Both titles are plain pointers to string literals, so a row owns nothing
// and the whole table can be built at compile time; QString members would rule out constexpr.
struct ColumnTitles {
    // The search key, which must occur once in the table: the search stops at the first of two
    // equal types, so a second entry for the same type could not be reached.
    e_ColumnType type;
    // English text and translation key in one, so rewording it detaches the translations made for
    // the old wording. Titles are not unique: 0x1017 and 0x2002 both carry "% Work Completed" and
    // so share one translation. A type can therefore not be recovered from its title.
    const char *shortTitle;
    // Must be filled in even where there is nothing to spell out, because getColumnName does not
    // fall back from one form to the other; "Cost" (0x0004) is therefore written twice. For some
    // types this text is also the description.
    const char *longTitle;
};

// Sorted by type.
constexpr ColumnTitles kTitles[] = {
    {0x0001, QT_TRANSLATE_NOOP("CModelColumnsTextData", "ID"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "ID")},
    {0x0002, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Ind."), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Ind.")},
    {0x0003, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Name"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Name")},
    {0x0004, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Cost"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Cost")},
    {0x0005, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Rem. Cost"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Remaining Cost")},
    {0x0006, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Actual Cost"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Actual Cost")},
    {0x0007, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Actual Work"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Actual Work")},
    {0x0008, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Rem. Work"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Remaining Work")},
    {0x0009, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Ovt. Cost"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Overtime Cost")},
    {0x000A, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Act. Ovt. Cost"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Actual Overtime Cost")},
    {0x000B, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Rem. Ovt. Cost"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Remaining Overtime Cost")},
    {0x000C, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Regular Work"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Regular Work")},
    {0x000D, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Hyperlink"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Hyperlink")},
    {0x000E, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Address"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Address")},
    {0x000F, QT_TRANSLATE_NOOP("CModelColumnsTextData", "SubAddress"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "SubAddress")},
    {0x0010, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Notes"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Notes")},
    {0x0011, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Rem. Dur."), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Remaining Duration")},
    {0x0012, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Actual Dur."), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Actual Duration")},
    {0x0013, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Accrue"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Fixed Cost Accrual")},
    {0x0014, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Rem. Ovt. Work"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Remaining Overtime Work")},
    {0x0015, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Act. Ovt. Work"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Actual Overtime Work")},
    {0x0016, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Start"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Start")},
    {0x0017, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Finish"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Finish")},
    {0x0018, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Dur."), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Duration")},
    {0x0019, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Ovt. W."), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Overtime Work")},
    {0x001A, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Work"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Work")},
    {0x001B, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Planned Ovt. W."), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Planned Overtime Work")},
    {0x1001, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Effort Dr."), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Effort Driven")},
    {0x1002, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Constr. Type"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Constraint Type")},
    {0x1003, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Constr. Date"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Constraint Date")},
    {0x1004, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Prior."), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Priority")},
    {0x1005, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Estimated"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Estimated")},
    {0x1006, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Milestone"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Milestone")},
    {0x1007, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Parent ID"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Parent Task ID")},
    {0x1008, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Rolled Up"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Rolled Up")},
    {0x1009, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Ign.Res.Cal."), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Ignore Res.Calendar")},
    {0x100A, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Fix. Cost"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Fixed Cost")},
    {0x100B, QT_TRANSLATE_NOOP("CModelColumnsTextData", "B-line Start"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Baseline Start")},
    {0x100C, QT_TRANSLATE_NOOP("CModelColumnsTextData", "B-line Finish"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Baseline Finish")},
    {0x100D, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Var. Start"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Variance Start")},
    {0x100E, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Var. Finish"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Variance Finish")},
    {0x100F, QT_TRANSLATE_NOOP("CModelColumnsTextData", "B-line Work"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Baseline Work")},
    {0x1010, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Var. Work"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Variance Work")},
    {0x1011, QT_TRANSLATE_NOOP("CModelColumnsTextData", "B-line Cost"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Baseline Cost")},
    {0x1012, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Var. Cost"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Variance Cost")},
    {0x1013, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Max Assign. Dur."), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Max Assignment Duration")},
    {0x1014, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Total Dur."), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Total Duration")},
    {0x1015, QT_TRANSLATE_NOOP("CModelColumnsTextData", "% Completed"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "% Completed")},
    {0x1016, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Total Load"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Total Load")},
    {0x1017, QT_TRANSLATE_NOOP("CModelColumnsTextData", "% Work Completed"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "% Work Completed")},
    {0x1018, QT_TRANSLATE_NOOP("CModelColumnsTextData", "% Phys. Completed"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "% Physical Completed")},
    {0x1019, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Unassigned"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Unassigned")},
    {0x101A, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Single Assign."), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Single Assignment")},
    {0x101B, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Act. Cost With Child."), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Actual Cost With Children")},
    {0x101C, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Rem. Cost With Child."), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Remaining Cost With Children")},
    {0x101D, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Cost With Child."), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Cost With Children")},
    {0x101E, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Early Start"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Early Start Date")},
    {0x101F, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Early Finish"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Early Finish Date")},
    {0x1020, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Late Start"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Late Start Date")},
    {0x1021, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Late Finish"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Late Finish Date")},
    {0x1022, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Start Slack"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Start Slack")},
    {0x1023, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Finish Slack"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Finish Slack")},
    {0x1024, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Free Slack"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Free Slack")},
    {0x1025, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Total Slack"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Total Slack")},
    {0x1026, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Critical"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Critical")},
    {0x1027, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Progr. Dt."), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Progress DateTime")},
    {0x1028, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Predecess."), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Predecessors")},
    {0x1029, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Succ."), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Successors")},
    {0x102A, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Res."), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Resource Names")},
    {0x102B, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Pred. ID"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Predecessor ID")},
    {0x102C, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Pred. Name"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Predecessor Name")},
    {0x102D, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Pred. Type"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Predecessor Type")},
    {0x102E, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Pred. Lag"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Predecessor Lag")},
    {0x102F, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Succ. ID"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Successor ID")},
    {0x1030, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Succ. Name"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Successor Name")},
    {0x1031, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Succ. Type"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Successor Type")},
    {0x1032, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Succ. Lag"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Successor Lag")},
    {0x1033, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Act. St."), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Actual Start")},
    {0x1034, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Act. Fn."), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Actual Finish")},
    {0x2001, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Type"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Type")},
    {0x2002, QT_TRANSLATE_NOOP("CModelColumnsTextData", "% Work Completed"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "% Work Completed")},
    {0x2003, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Base Calendar"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Base Calendar")},
    {0x2004, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Initials"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Initials")},
    {0x2005, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Material"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Material Label")},
    {0x2006, QT_TRANSLATE_NOOP("CModelColumnsTextData", "E-mail"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "E-mail")},
    {0x2007, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Department"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Department")},
    {0x2008, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Role"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Role")},
    {0x2009, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Job Title"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Job Title")},
    {0x200A, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Group"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Group")},
    {0x200B, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Code"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Code")},
    {0x200C, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Max Units"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Max Units")},
    {0x200D, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Std. Rate"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Standard Rate")},
    {0x200E, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Ovt. Rate"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Overtime Rate")},
    {0x200F, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Cost/Use"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Cost/Use")},
    {0x2010, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Peak Units"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Peak Units")},
    {0x2011, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Def. Rate Gr."), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Default Rate Group")},
    {0x2012, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Rate Groups"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Rate Groups")},
    {0x3001, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Units"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Units")},
    {0x3002, QT_TRANSLATE_NOOP("CModelColumnsTextData", "R/D"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Request Demand")},
    {0x3003, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Task Number"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Task Number")},
    {0x3004, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Resource Number"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Resource Number")},
    {0x3005, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Rate Gr."), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Rate Group")},
    {0x3006, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Ovr. Dur."), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Overall Duration")},
    {0x3007, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Rem. Ovt. Dur."), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Remaining Overtime Duration")},
    {0x3008, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Ovr. Ovt. Dur."), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Overall Overtime Duration")},
    {0x6000, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Cr. Date."), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Creation Date")},
    {0x6001, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Def. Start Tm."), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Default Start Time")},
    {0x6002, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Def. End Tm."), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Default End Time")},
    {0x6003, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Prj. Start Dt."), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Project Start Date")},
    {0x6004, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Project Finish Date"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Project Finish Date")},
    {0x6005, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Res. Count"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Resource Count")},
    {0x6006, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Task Count"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Task Count")},
    {0x6007, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Project Calendar"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Project Calendar")},
    {0x6008, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Project Title"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Project Title")},
    {0x7000, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Current Date"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Current Date")},
    {0x7001, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Minutes Per Day"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Minutes Per Day")},
    {0x7002, QT_TRANSLATE_NOOP("CModelColumnsTextData", "Minutes Per Week"), QT_TRANSLATE_NOOP("CModelColumnsTextData", "Minutes Per Week")},
};

// Returns the entry for exactly this type, or nullptr when there is none. The pointer leads into
// kTitles, which lives as long as the program, so it may be kept and must not be freed. An entry
// out of ascending order can make the search miss it or others, with no compile error or message
// at run time. A new type therefore goes in at its numeric place: 0x001C, for example, would
// belong between 0x001B and 0x1001.
const ColumnTitles *findTitles(e_ColumnType type) {
    // Finds the first entry whose type is not less than the wanted one, in about seven comparisons
    // for the 117 entries. The comparator takes an entry on the left and a bare number on the
    // right, which is how lower_bound passes them, so no dummy ColumnTitles has to be built for
    // the search.
    const auto it = std::lower_bound(std::begin(kTitles), std::end(kTitles), type,
                                     [](const ColumnTitles &entry, e_ColumnType t) { return entry.type < t; });
    // The search gives a position even for a type that is not there, so the match has to be
    // checked. For 0x001C it stops at 0x1001, the types differ and the result is nullptr. For
    // 0x7003 it runs to the end, and testing for the end first keeps that position from being
    // dereferenced.
    return it != std::end(kTitles) && it->type == type ? it : nullptr;
}

}  // namespace

// Nothing is cached: the text is translated again on each call, so after a change of the installed
// translators the next call gives the new language. Text fetched earlier does not change, and
// callers that hold on to it have to ask again.
QString CModelColumnsTextData::getColumnName(e_ColumnType type, bool longForm) const {
    // Without this branch the types 0x5000-0x5FFF would come out empty. The offset makes the
    // numbering start at 1: 0x5000 gives "Column1", 0x500A gives "Column11" and the last one,
    // 0x5FFF, gives "Column4096". longForm makes no difference here. The number is put in after
    // the translation, so a translated text has to keep the %1.
    if (isCustomColumn(type))
        return QCoreApplication::translate(kColumnContext, "Column%1").arg(type - 0x4FFF);
    // Needs no range check beforehand: None (0), gaps such as 0x001C and bare kinds such as 0x1000
    // are simply not found.
    const ColumnTitles *titles = findTitles(type);
    // Has to come before titles is dereferenced. The result is a null QString and not a
    // placeholder text, so a caller can recognise an unknown type with isEmpty().
    if (!titles)
        return {};
    // For 0x0005 this picks "Remaining Cost" when longForm is set and "Rem. Cost" otherwise. The
    // two forms are translated independently, so one can be translated while the other still shows
    // in English.
    return QCoreApplication::translate(kColumnContext, longForm ? titles->longTitle : titles->shortTitle);
}

// Works in two stages: the switch answers the types that have a sentence of their own, then a
// range test answers those whose long title serves as description. The two sets do not overlap, so
// a type added to the switch from within the range would take precedence over its long title. An
// empty result does not mean that the type is unknown: 0x1002 has the name "Constraint Type" but
// no description.
QString CModelColumnsTextData::getColumnDescription(e_ColumnType type) const {
    switch (type) {
    // Lies below the range tested after the switch, so without this case the ID column would have
    // no description.
    case 0x0001:
        return QCoreApplication::translate(kColumnContext, "ID of task");
    // This type and the two below are task fields, outside the common fields handled after the
    // switch; these cases are their only source of a description.
    case 0x1001:
        return QCoreApplication::translate(kColumnContext,
                                           "Indicates whether the scheduling for the task is effort driven scheduling");
    // Covers the predecessor's ID alone. The related columns 0x102C to 0x102E (name, type and lag)
    // end with an empty description, as do 0x1030 to 0x1032 on the successor side.
    case 0x102B:
        return QCoreApplication::translate(kColumnContext, "ID of task predecessor");
    case 0x102F:
        return QCoreApplication::translate(kColumnContext, "ID of task successor");
    // Not a failure: control has to leave the switch so that the range test below can run.
    // Returning an empty string here would take the descriptions from the common fields.
    default:
        break;
    }
    // Both ends of the range are included. Of the common fields, 0x0002, 0x0019 and 0x001B are
    // left out and get no description. The long form is asked for, so 0x0018 gives "Duration" and
    // not "Dur.". The unqualified call is dispatched virtually; writing it as
    // CModelColumnsTextData::getColumnName would bypass a derived model's override, and its title
    // and description could then disagree.
    if ((type >= 0x0003 && type <= 0x0018) || type == 0x001A)
        return getColumnName(type, true);
    // Custom columns end here too: 0x5000 is named "Column1" but has no description.
    return {};
}
