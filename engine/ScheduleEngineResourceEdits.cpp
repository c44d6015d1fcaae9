// The engine's single-column resource edits: each names its column, its undo text and the
// CResource member, and hands over to the resource edit routines of the command library.

#include "engine/ScheduleEngine.h"

#include "commands/ResourceFieldEdits.h"
#include "model/Project.h"

#include <cmath>
#include <stdexcept>

namespace {
using F = CResource::Fields;
}  // namespace

// The calendar has a routine of its own: unlike the other edits here, this one passes neither a
// column name nor a member pointer, only the two identifiers and the undo text.
void CScheduleEngine::editResourceCalendar(const DBOID &resource, const DBOID &calendar) {
    editResourceCalendarField(editContext(), resource, calendar, tr("Edit Resource Calendar"));
}

// The pattern for the text edits below: the column name says where the value is stored, the member
// pointer which field of the model holds it. The column is a plain string, so the compiler can't
// tell when it doesn't match the member; change both together. The text is handed on as given,
// without the null-to-empty step that editRateGroupName makes.
void CScheduleEngine::editResourceName(const DBOID &resource, const QString &value) {
    editResourceField(editContext(), resource, "Resource_Name", value, &F::name, tr("Edit Resource Name"));
}

// Set separately from the name: editResourceName passes only its own column, so neither edit
// derives one value from the other here.
void CScheduleEngine::editResourceInitials(const DBOID &resource, const QString &value) {
    editResourceField(editContext(), resource, "Resource_Initials", value, &F::initials, tr("Edit Resource Initials"));
}

void CScheduleEngine::editResourceMaterialLabel(const DBOID &resource, const QString &value) {
    editResourceField(editContext(), resource, "Resource_MaterialLabel", value, &F::materialLabel,
                      tr("Edit Resource Material Label"));
}

void CScheduleEngine::editResourceEmail(const DBOID &resource, const QString &value) {
    editResourceField(editContext(), resource, "Resource_Email", value, &F::email, tr("Edit Resource Email"));
}

void CScheduleEngine::editResourceDepartment(const DBOID &resource, const QString &value) {
    editResourceField(editContext(), resource, "Resource_Department", value, &F::department,
                      tr("Edit Resource Department"));
}

void CScheduleEngine::editResourceRole(const DBOID &resource, const QString &value) {
    editResourceField(editContext(), resource, "Resource_Role", value, &F::role, tr("Edit Resource Role"));
}

void CScheduleEngine::editResourceJobTitle(const DBOID &resource, const QString &value) {
    editResourceField(editContext(), resource, "Resource_JobTitle", value, &F::jobTitle, tr("Edit Resource JobTitle"));
}

// The group is free text kept on the resource, not an identifier, and has no tie here to the rate
// groups, which are edited by DBOID.
void CScheduleEngine::editResourceGroup(const DBOID &resource, const QString &value) {
    editResourceField(editContext(), resource, "Resource_Group", value, &F::group, tr("Edit Resource Group"));
}

void CScheduleEngine::editResourceCode(const DBOID &resource, const QString &value) {
    editResourceField(editContext(), resource, "Resource_Code", value, &F::code, tr("Edit Resource Code"));
}

void CScheduleEngine::editResourceNotes(const DBOID &resource, const QString &value) {
    editResourceField(editContext(), resource, "Resource_Notes", value, &F::notes, tr("Edit Resource Notes"));
}

void CScheduleEngine::editResourceHyperlink(const DBOID &resource, const QString &value) {
    editResourceField(editContext(), resource, "Resource_Hyperlink", value, &F::hyperlink,
                      tr("Edit Resource Hyperlink"));
}

// The column is Resource_Address, without the word hyperlink that the member carries. Hyperlink,
// address and subaddress are three separate edits, so replacing a whole link takes three calls.
void CScheduleEngine::editResourceHyperlinkAddress(const DBOID &resource, const QString &value) {
    editResourceField(editContext(), resource, "Resource_Address", value, &F::hyperlinkAddress,
                      tr("Edit Resource Hyperlink Address"));
}

void CScheduleEngine::editResourceHyperlinkSubaddress(const DBOID &resource, const QString &value) {
    editResourceField(editContext(), resource, "Resource_SubAddress", value, &F::hyperlinkSubAddress,
                      tr("Edit Resource Hyperlink Subaddress"));
}

void CScheduleEngine::editResourceAccrueType(const DBOID &resource, EAccrueAtType accrual) {
    editResourceField(editContext(), resource, "Resource_Accrue_Type", accrual, &F::accrueAt,
                      tr("Edit Resource Accrue At Type"));
}

void CScheduleEngine::editResourceMaxUnits(const DBOID &resource, double units) {
    // The finite test is needed beside the sign test because NaN < 0 is false and would pass it.
    // So -0.5, NaN and infinity throw before any edit is started, while 0 and 2.5 go through;
    // there is no upper limit here.
    if (!std::isfinite(units) || units < 0)
        throw std::invalid_argument(tr("The maximum units must be a number of at least 0.").toStdString());
    editResourceField(editContext(), resource, "Max_Units", units, &F::maxUnits, tr("Edit Resource Max. Units"));
}

// The external identifier is handed on without a lookup here, and its column, like Max_Units and
// External_Path, lacks the Resource_ prefix.
void CScheduleEngine::editResourceExternalId(const DBOID &resource, const DBOID &externalId) {
    editResourceField(editContext(), resource, "External_ID", externalId, &F::externalId,
                      tr("Edit Resource External Id"));
}

void CScheduleEngine::editResourceExternalPath(const DBOID &resource, const QString &path) {
    editResourceField(editContext(), resource, "External_Path", path, &F::externalPath,
                      tr("Edit Resource External Path"));
}
