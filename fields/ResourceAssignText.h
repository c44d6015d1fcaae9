#pragma once
// Applying an edited Resource Names text to a task: resources no longer listed are unassigned,
// listed ones are assigned or get the units of their bracket, and names no resource has become
// new resources (a name with a bracket label such as 'Driver [3 kg]' a material resource).

#include <QString>

class IFieldEditDocument;
class ITask;

// Nothing for a null task. An empty text unassigns every resource. Otherwise nothing without a
// document and project, or when no entry of the text can be read; else one undo step
// "Assign Resource(s)". Refusals of the task and engine edits pass on after the macro closed.
void assignResourcesFromText(ITask *task, const QString &text, IFieldEditDocument *document);
