#pragma once
// A stand-in usage sheet (rows of tasks, resources or assignments given by the test) and a real
// document with a plan imported from the shared test files, for the time-phased grid models.

#include "TestSupport.h"

#include "engine/Document.h"
#include "model/IAssignment.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "pluginhost/ProjectXmlTool.h"
#include "storage/ComObject.h"
#include "views/framework/ITableView.h"
#include "views/timephased/BaseUsageTimesModel.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace kvt::test {

// The sheet rows as the grid asks for them: kind and object of each row.
class CStandInUsageSheet : public ITableView, public IUsageModelInterface {
public:
    std::vector<std::pair<int, DBOID>> rows;

    int hiddenObjectCount() override { return 0; }
    QHeaderView *verticalHeader() const override { return nullptr; }
    QSortFilterProxyModel *proxyModel() override { return nullptr; }
    QScrollBar *verticalScrollBar() const override { return nullptr; }
    void appendRow() override {}
    int rowCount() override { return int(rows.size()); }
    const DBOID &objectIdOfRow(int row) override { return rowObjectId(row); }
    int sourceRow(int row) override { return row; }
    int rowHeight(int, bool) override { return 25; }
    const DBOID &rowObjectId(int row) override {
        static const DBOID none;
        return row >= 0 && row < int(rows.size()) ? rows[std::size_t(row)].second : none;
    }
    int rowKind(int row) override { return row >= 0 && row < int(rows.size()) ? rows[std::size_t(row)].first : 3; }
};

// The seconds behind an hours text ("8.00h" -> 28800), 0 for an empty value.
inline double secondsOf(const QVariant &value) {
    QString text = value.toString();
    if (text.isEmpty())
        return 0;
    text.chop(1);
    return text.toDouble() * 3600.0;
}

class UsageGridDocument : public ::testing::Test {
protected:
    void TearDown() override {
        if (document)
            document->GetUndoStack()->clear();
        document.reset();
    }

    // Imports the shared test file; false when it is not there (the caller skips).
    bool importPlan(const QString &file) {
        path = testDataDir() + QLatin1Char('/') + file;
        if (testDataDir().isEmpty() || !QFileInfo::exists(path))
            return false;
        document = CHeapComObject<CBaseDocument>::Create();
        document->Initialize();
        document->Open(QString());
        IETool::ProjectXmlTool(document->GetScheduleEngine(), nullptr).importFromFile(path);
        settle();
        document->GetUndoStack()->clear();
        return true;
    }
    // Saves the document and opens the file again in its place.
    void saveAndReopen() {
        const QString file = dir.file(QStringLiteral("plan.kvt"));
        document->Save(file);
        document->GetUndoStack()->clear();
        document.reset();
        document = CHeapComObject<CBaseDocument>::Create();
        document->Initialize();
        document->Open(file);
        settle();
    }
    static void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    IProject &project() { return *document->GetProject(); }
    QUndoStack &undoStack() { return *document->GetUndoStack(); }

    // Every task with its assignments beneath it, in number order (task usage rows).
    std::vector<std::pair<int, DBOID>> taskUsageRows() {
        std::vector<std::pair<int, DBOID>> rows;
        for (int number = 1, last = project().GetLastTaskNumber(); number <= last; ++number)
            if (const ITask *task = project().GetTaskByNumber(number)) {
                rows.emplace_back(UsageTaskRow, task->GetID());
                for (const IAssignment *assignment : task->GetAssignments())
                    rows.emplace_back(UsageAssignmentRow, assignment->GetID());
            }
        return rows;
    }
    // Every resource with its assignments beneath it (resource usage rows).
    std::vector<std::pair<int, DBOID>> resourceUsageRows() {
        std::vector<std::pair<int, DBOID>> rows;
        for (int number = 1, last = project().GetLastResourceNumber(); number <= last; ++number)
            if (const IResource *resource = project().GetResourceByNumber(number)) {
                rows.emplace_back(UsageResourceRow, resource->GetID());
                for (const IAssignment *assignment : resource->GetAssignments())
                    rows.emplace_back(UsageAssignmentRow, assignment->GetID());
            }
        return rows;
    }
    // Binds the model to a new stand-in sheet of the rows.
    std::shared_ptr<CStandInUsageSheet> bind(CBaseUsageTimesModel &model, std::vector<std::pair<int, DBOID>> rows) {
        auto sheet = std::make_shared<CStandInUsageSheet>();
        sheet->rows = std::move(rows);
        model.setSheetTableView(sheet);
        model.setUsageInterface(sheet);
        return sheet;
    }
    // The first grid row of a sheet row.
    static int gridRow(const CBaseUsageTimesModel &model, int sheetRow) { return sheetRow * model.visibleDetailCount(); }

    TempDir dir;
    QString path;
    std::shared_ptr<CBaseDocument> document;
};

}  // namespace kvt::test
