#pragma once
// The spelling check of a whole project: every misspelled word in the text fields of every task
// and resource, walked through one by one in the spelling dialog.

#include "fields/ColumnTypes.h"
#include "widgets/Misspelling.h"

#include <array>

class IDocument;
class QWidget;

// The checked fields, in the order they are walked: Name, Hyperlink, Address, SubAddress,
// Notes, then the resource fields Initials, Material Label, E-mail, Department, Role, Job Title,
// Group and Code (a task's text of those is empty).
extern const std::array<e_ColumnType, 13> SpellCheckedFields;

// The misspelled words of the document's project: tasks in list order, then resources, each
// object field by field, each field's words as the spell checker reports them.
CMisspellings collectMisspellings(IDocument *document);

// Collects under a wait cursor on parent and runs the spelling dialog; without misspelled words
// shows "Project has finished checking the spelling in this project.". Nothing without a
// document, a project or a loaded dictionary.
void checkDocumentSpelling(IDocument *document, QWidget *parent);
