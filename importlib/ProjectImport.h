#pragma once
// CProjectImport: the project-import library's handle on a second project document, and the
// operations that copy tasks and resources between such a document and any schedule engine.
// Only the resource refresh that the program's Shared Resources commands need is here so far.

class IResource;
class IScheduleEngine;

class CProjectImport {
public:
    // Copies the fixed resource fields of source into the target engine's resource with that
    // identifier, each as an undoable edit of the target that does nothing when the value is
    // unchanged: name, type, accrual, notes, hyperlink with address and sub-address, group, code,
    // initials, then for a work resource its maximum units and overtime rate or for a material
    // resource its label, then cost per use, standard rate, department, role and job title.
    // A field the target refuses (a type change while assigned) is reported by the engine and
    // the others are still copied.
    static void UpdateFixedResourceFields(IScheduleEngine *target, int resourceId, const IResource *source);
};
