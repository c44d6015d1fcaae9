#include "widgets/SpellingCheck.h"

#include "engine/IDocument.h"
#include "fields/FieldDocumentAdapter.h"
#include "fields/ResourceFieldAccess.h"
#include "fields/TaskFieldText.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "ui/MessageBox.h"
#include "ui/WaitCursorGuard.h"
#include "widgets/HunSpellChecker.h"
#include "widgets/SpellingDialog.h"

#include <QCoreApplication>
#include <QCursor>
#include <QWidget>

const std::array<e_ColumnType, 13> SpellCheckedFields = {0x0003, 0x000D, 0x000E, 0x000F, 0x0010, 0x2004, 0x2005,
                                                         0x2006, 0x2007, 0x2008, 0x2009, 0x200A, 0x200B};

namespace {

void collectText(CMisspellings &found, int kind, e_ColumnType field, const DBOID &object, const QString &text) {
    if (text.isEmpty() || !isValid(object))
        return;
    for (const CHunSpellChecker::Range &range : CHunSpellChecker::instance().misspelledRanges(text))
        found.push_back({kind, field, range.first, range.second, text, object});
}

}  // namespace

CMisspellings collectMisspellings(IDocument *document) {
    CMisspellings found;
    IProject *project = document && document->GetScheduleEngine() ? document->GetProject() : nullptr;
    if (!project)
        return found;
    CFieldDocumentAdapter fields(document);
    const QVariant noOption;
    for (ITask *task : project->GetTasksList())
        for (const e_ColumnType field : SpellCheckedFields)
            collectText(found, CMisspelling::Task, field, task->GetID(),
                        taskFieldText(field, task, &fields, false, &noOption, false));
    for (IResource *resource : project->GetResourcesList())
        for (const e_ColumnType field : SpellCheckedFields)
            collectText(found, CMisspelling::Resource, field, resource->GetID(),
                        resourceFieldText(field, resource, &fields));
    return found;
}

void checkDocumentSpelling(IDocument *document, QWidget *parent) {
    if (!document || !document->GetScheduleEngine() || !document->GetProject() ||
        !CHunSpellChecker::instance().isDictionaryLoaded())
        return;
    CMisspellings found;
    {
        CWaitCursorGuard waitCursor(parent);
        found = collectMisspellings(document);
    }
    if (found.empty()) {
        showInformationMessage(CSpellingDialog::tr("Project has finished checking the spelling in this project."));
        return;
    }
    CSpellingDialog dialog(parent, std::move(found), document);
    dialog.exec();
}
