/*
 * Supplies the built-in looks and cell grids of the descriptive network boxes. The style object
 * fills its styles once in the constructor and later picks one per task, while a separate factory
 * builds the templates for a document from short cell lists. A style carries the name of a
 * template, and both sides translate the same English text in the same context, so the names agree
 * as long as the language does not change between the two steps. A name edited on one side has to
 * be edited on the other.
 */
#include "views/network/DescriptiveNetworkBoxes.h"

#include "model/ITask.h"

#include <QCoreApplication>

#include <initializer_list>

namespace {
const char *const kContext = "CDescriptiveNetworkTaskView";

// The lookup runs at each call with the translators installed at that moment; QT_TRANSLATE_NOOP
// further down only marks the texts for extraction and leaves them in English.
QString translated(const char *text) { return QCoreApplication::translate(kContext, text); }

void nameStyle(CNetworkDiagramRenderInfo &style, const char *name, int shape) {
    style.setTemplateName(translated(name));
    style.setCaption(translated(name));
    style.setBorderShape(shape);
}

// One cell of a template: row, column, field, label mode, blank negative.
struct DescriptiveCell {
    int row, column, field, mode;
    bool blank;
};

// Fills only the listed cells, so the others keep the state the template gives them at
// construction. Rows run from 0 to 3 and columns from 0 to 1 in the lists below; a row named in
// fullRows lists only its column 0, as its one cell takes the whole width.
std::unique_ptr<CNetworkTaskItemModelTemplate> descriptiveTemplate(IDocument *document, const char *name,
                                                                   std::initializer_list<DescriptiveCell> cells,
                                                                   std::initializer_list<int> fullRows) {
    auto made = std::make_unique<CNetworkTaskItemModelTemplate>(document, translated(name), 4);
    for (const DescriptiveCell &spec : cells) {
        CNetworkTaskItemModelCell &cell = made->cell(spec.row, spec.column);
        cell.field = spec.field;
        cell.labelMode = spec.mode;
        cell.blankNegative = spec.blank;
    }
    for (int row : fullRows)
        made->setFullWidthRow(row, 1);
    return made;
}

// The first row of the six kind templates: the name in bold on the left under the title, the ID
// on the right.
void kindHeader(CNetworkTaskItemModelTemplate &cells, const QString &title) {
    // Label mode 1 puts the title and ": " before the value, so the title "Critical Task" and a
    // task named Build read "Critical Task: Build".
    CNetworkTaskItemModelCell &name = cells.cell(0, 0);
    name.field = 3;
    name.labelMode = 1;
    // Qt flags: 0x80 centres vertically, and 0x01 here aligns left while 0x02 in the ID cell
    // aligns right.
    name.alignment = 0x81;
    name.title = title;
    name.font.setBold(true);
    CNetworkTaskItemModelCell &id = cells.cell(0, 1);
    id.field = 1;
    id.labelMode = 1;
    id.alignment = 0x82;
}

// The cell list starts at row 1 because kindHeader fills row 0 afterwards. A null title lets the
// name serve as the title too: "Critical Summary" heads its own box, while the template "Critical"
// is headed "Critical Task".
std::unique_ptr<CNetworkTaskItemModelTemplate> taskKind(IDocument *document, const char *name, const char *title) {
    auto made = descriptiveTemplate(document, name,
                                    {{1, 0, 24, 1, true}, {1, 1, 4117, 1, true}, {2, 0, 22, 1, true},
                                     {2, 1, 23, 1, true}, {3, 0, 4138, 1, false}},
                                    {3});
    kindHeader(*made, translated(title ? title : name));
    return made;
}

// Rows 1 to 3 hold one value each and so span both columns; row 0 stays split for the name and the
// ID.
std::unique_ptr<CNetworkTaskItemModelTemplate> milestoneKind(IDocument *document, const char *name) {
    auto made = descriptiveTemplate(document, name, {{1, 0, 22, 1, true}, {2, 0, 4099, 1, true}, {3, 0, 4138, 1, false}},
                                    {1, 2, 3});
    kindHeader(*made, translated(name));
    return made;
}
}  // namespace

CDescriptiveNetworkBoxStyles::CDescriptiveNetworkBoxStyles() {
    nameStyle(criticalMilestoneStyle, QT_TRANSLATE_NOOP("CDescriptiveNetworkTaskView", "Critical Milestone"), 4);
    nameStyle(noncriticalMilestoneStyle, QT_TRANSLATE_NOOP("CDescriptiveNetworkTaskView", "Noncritical Milestone"), 4);
    nameStyle(criticalSummaryStyle, QT_TRANSLATE_NOOP("CDescriptiveNetworkTaskView", "Critical Summary"), 5);
    nameStyle(noncriticalSummaryStyle, QT_TRANSLATE_NOOP("CDescriptiveNetworkTaskView", "Noncritical Summary"), 5);
    nameStyle(criticalStandardStyle, QT_TRANSLATE_NOOP("CDescriptiveNetworkTaskView", "Critical"), 2);
    nameStyle(noncriticalStandardStyle, QT_TRANSLATE_NOOP("CDescriptiveNetworkTaskView", "Noncritical"), 2);
}

CNetworkDiagramRenderInfo *CDescriptiveNetworkBoxStyles::styleForTask(const ITask *task) const {
    if (!task)
        return nullptr;
    // The styles are members, so the pointers handed out are not the caller's to delete and last
    // only as long as this object. The cast lets a const query return styles that can still be
    // edited.
    auto *self = const_cast<CDescriptiveNetworkBoxStyles *>(this);
    if (task->IsCritical()) {
        if (task->IsSummary())
            return &self->criticalSummaryStyle;
        return task->IsMilestone() ? &self->criticalMilestoneStyle : &self->criticalStandardStyle;
    }
    if (task->IsSummary())
        return &self->noncriticalSummaryStyle;
    return task->IsMilestone() ? &self->noncriticalMilestoneStyle : &self->noncriticalStandardStyle;
}

QList<CNetworkDiagramRenderInfo *> CDescriptiveNetworkBoxStyles::legendStyles() const {
    auto *self = const_cast<CDescriptiveNetworkBoxStyles *>(this);
    return {&self->criticalMilestoneStyle, &self->noncriticalMilestoneStyle, &self->criticalSummaryStyle,
            &self->noncriticalSummaryStyle, &self->criticalStandardStyle,    &self->noncriticalStandardStyle};
}

std::vector<std::unique_ptr<CNetworkTaskItemModelTemplate>> createDescriptiveNetworkBoxTemplates(IDocument *document) {
    std::vector<std::unique_ptr<CNetworkTaskItemModelTemplate>> made;
    // This template names no kind of task, so it goes without kindHeader: the name spans row 0 in
    // label mode 2, which drops the title when the value is empty, and the ID moves to row 1,
    // column 1.
    auto standard = descriptiveTemplate(document, QT_TRANSLATE_NOOP("CDescriptiveNetworkTaskView", "Standard"),
                                        {{0, 0, 3, 2, false}, {1, 0, 22, 1, true}, {1, 1, 1, 1, false},
                                         {2, 0, 23, 1, true}, {2, 1, 24, 1, true}, {3, 0, 4138, 1, false}},
                                        {0, 3});
    // The bold name that kindHeader gives the other templates has to be set separately here.
    standard->setFirstCellBold();
    made.push_back(std::move(standard));
    made.push_back(taskKind(document, QT_TRANSLATE_NOOP("CDescriptiveNetworkTaskView", "Critical"),
                            QT_TRANSLATE_NOOP("CDescriptiveNetworkTaskView", "Critical Task")));
    made.push_back(milestoneKind(document, QT_TRANSLATE_NOOP("CDescriptiveNetworkTaskView", "Critical Milestone")));
    made.push_back(taskKind(document, QT_TRANSLATE_NOOP("CDescriptiveNetworkTaskView", "Critical Summary"), nullptr));
    made.push_back(taskKind(document, QT_TRANSLATE_NOOP("CDescriptiveNetworkTaskView", "Noncritical"),
                            QT_TRANSLATE_NOOP("CDescriptiveNetworkTaskView", "Noncritical Task")));
    made.push_back(milestoneKind(document, QT_TRANSLATE_NOOP("CDescriptiveNetworkTaskView", "Noncritical Milestone")));
    made.push_back(taskKind(document, QT_TRANSLATE_NOOP("CDescriptiveNetworkTaskView", "Noncritical Summary"), nullptr));
    return made;
}
