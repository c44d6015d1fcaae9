/*
 * Inserts and deletes rows of the resource sheet by changing two things in one undo step: the
 * model's rows, through CInsertDeleteRowsCmd, and the resource numbers, through the engine. Source
 * row r stands for number r + 1, and view rows are mapped to source rows first. Identifiers are
 * collected by number up front, so the later moves do not depend on numbers that are already
 * changing.
 */
#include "views/sheet/resource/ResourceRowEdits.h"

#include "commands/UndoStackMacroGuard.h"
#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "views/framework/InsertDeleteRowsCmd.h"

#include <QAbstractProxyModel>
#include <QCoreApplication>
#include <QUndoStack>

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

// The resource with this identifier is left out of resourcesByNumber, so it is neither moved nor
// deleted here.
constexpr int PlaceholderResourceId = 1;

// Borrowed pointers, to be used only after contextOf returned true.
struct Context {
    IScheduleEngine *engine = nullptr;
    IProject *project = nullptr;
    QUndoStack *undoStack = nullptr;
    QAbstractItemModel *sourceModel = nullptr;
};

// Everything an edit needs, or nothing.
bool contextOf(IDocument *document, QAbstractItemModel *viewModel, Context &context) {
    if (!document || !viewModel)
        return false;
    context.engine = document->GetScheduleEngine();
    context.project = context.engine ? document->GetProject() : nullptr;
    context.undoStack = document->GetUndoStack();
    // Unwraps a single proxy; the model behind it is taken as the source.
    const auto *proxy = qobject_cast<const QAbstractProxyModel *>(viewModel);
    context.sourceModel = proxy ? proxy->sourceModel() : viewModel;
    return context.project && context.undoStack && context.sourceModel && document->GetConfig();
}

// The numbers and identifiers of the real resources (the placeholder left out), by number.
std::map<int, DBOID> resourcesByNumber(const IProject &project) {
    // If two resources had the same number, emplace would keep the first.
    std::map<int, DBOID> byNumber;
    for (const IResource *resource : project.GetResourcesList())
        if (resource && resource->GetID().value() != PlaceholderResourceId)
            byNumber.emplace(resource->GetNumber(), resource->GetID());
    return byNumber;
}

}  // namespace

// Answers -1 for a row outside the view; without a proxy, view and source rows are the same.
int resourceSheetSourceRow(const QAbstractItemModel *viewModel, int viewRow) {
    if (!viewModel || viewRow < 0 || viewRow >= viewModel->rowCount())
        return -1;
    if (const auto *proxy = qobject_cast<const QAbstractProxyModel *>(viewModel))
        return proxy->mapToSource(proxy->index(viewRow, 0)).row();
    return viewRow;
}

// Searches the displayed row headers instead of calculating the row, so it also holds when the
// view is sorted or filtered. A number that is not shown gives -1.
int resourceSheetRowShowing(const QAbstractItemModel *viewModel, int number) {
    if (!viewModel)
        return -1;
    for (int row = 0; row < viewModel->rowCount(); ++row) {
        const QVariant shown = viewModel->headerData(row, Qt::Vertical, Qt::DisplayRole);
        if (shown.isValid() && shown.toInt() == number)
            return row;
    }
    return -1;
}

void insertResourceRows(IDocument *document, QAbstractItemModel *viewModel, int firstViewRow, int count) {
    Context context;
    if (count < 1 || firstViewRow == -1 || !contextOf(document, viewModel, context))
        return;
    const int firstSourceRow = resourceSheetSourceRow(viewModel, firstViewRow);
    if (firstSourceRow < 0)
        return;
    CUndoStackMacroGuard macro(context.undoStack,
                               QCoreApplication::translate("CResourceSheetView", "Insert Row(s)"));
    const int rows = context.sourceModel->rowCount();
    const int last = context.project->GetLastResourceNumber();
    // One row is held back so that an empty one remains below the last resource. With 10 rows and
    // last number 8, one is free; inserting 3 adds 2 rows, and the last number 11 then sits in 12
    // rows.
    const int freeRows = rows - last - 1;
    if (freeRows < count)
        context.undoStack->push(
            new CInsertDeleteRowsCmd(CInsertDeleteRowsCmd::InsertMode, viewModel, firstViewRow, count - freeRows));
    // The resource of the first row and every later one move up by count, the highest first, so
    // that each new number is free.
    const std::map<int, DBOID> byNumber = resourcesByNumber(*context.project);
    // Inserting 2 rows at source row 3 gives first number 4: of the resources 3, 4 and 6, number 6
    // moves to 8, then 4 to 6, and 3 stays.
    const int firstNumber = firstSourceRow + 1;
    for (auto it = byNumber.crbegin(); it != byNumber.crend() && it->first >= firstNumber; ++it)
        context.engine->moveResource(it->second, it->first + count);
}

void deleteResourceRows(IDocument *document, QAbstractItemModel *viewModel, const QList<int> &viewRows) {
    Context context;
    if (!contextOf(document, viewModel, context))
        return;
    const int last = context.project->GetLastResourceNumber();
    // The set drops rows selected twice and puts the numbers in ascending order, which the walk
    // below relies on. Rows past the last resource number are ignored.
    std::set<int> numbers;
    for (int viewRow : viewRows) {
        const int sourceRow = resourceSheetSourceRow(viewModel, viewRow);
        if (sourceRow >= 0 && sourceRow + 1 <= last)
            numbers.insert(sourceRow + 1);
    }
    if (numbers.empty())
        return;
    CUndoStackMacroGuard macro(context.undoStack, QStringLiteral("Delete Resource(s)"));
    const std::map<int, DBOID> byNumber = resourcesByNumber(*context.project);
    std::vector<int> removedRows;
    std::vector<std::pair<DBOID, int>> renumbering;  // ascending by old number
    int deleted = 0;
    // Deletes and notes the new numbers in one ascending walk. With resources 1 to 6 and 2 and 4
    // selected, 3 becomes 2, 5 becomes 3 and 6 becomes 4, each lowered by the count deleted so
    // far.
    for (int i = *numbers.begin(); i <= last;) {
        if (numbers.count(i)) {
            const auto found = byNumber.find(i);
            if (found != byNumber.end())
                context.engine->deleteResource(found->second);
            removedRows.push_back(i - 1);
            ++deleted;
            ++i;
            continue;
        }
        // The next resource at or above i; the walk ends after the last one.
        const auto next = byNumber.lower_bound(i);
        if (next == byNumber.end())
            break;
        i = next->first;
        if (!numbers.count(i)) {
            renumbering.emplace_back(next->second, i - deleted);
            ++i;
        }
    }
    // One row out per deleted number; each removal counts the rows taken out before it.
    for (std::size_t k = 0; k < removedRows.size(); ++k)
        context.undoStack->push(new CInsertDeleteRowsCmd(CInsertDeleteRowsCmd::DeleteMode, context.sourceModel,
                                                         removedRows[k] - int(k), 1));
    // Lowest first, so each target number has been vacated by a deletion or an earlier move.
    for (const auto &[resource, number] : renumbering)
        context.engine->moveResource(resource, number);
}
