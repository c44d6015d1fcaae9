#pragma once
// Documents for the resource graph and task usage form tests: a live document with tasks and
// resources made by the test (the standard calendar gives eight working hours a day on
// weekdays here; Monday 4 January 2027 starts ISO week 1), and plans imported from the shared files.

#include "LiveDocumentFixture.h"
#include "TestSupport.h"

#include "engine/Document.h"
#include "engine/IScheduleEngine.h"
#include "model/IAssignment.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "pluginhost/ProjectXmlTool.h"
#include "storage/ComObject.h"
#include "views/timephased/graph/DelegatData.h"
#include "views/timephased/graph/ResourceGraphTableModel.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUndoStack>

#include <gtest/gtest.h>

namespace kvt::test {

inline QDateTime graphAt(const char *text) {
    QDateTime t = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd hh:mm"));
    if (!t.isValid())
        t = QDateTime(QDate::fromString(QString::fromLatin1(text), Qt::ISODate), QTime(0, 0));
    return QDateTime(t.date(), t.time(), Qt::UTC);
}

inline DelegatData cell(const QAbstractItemModel &model, int row, int column) {
    return DelegatData::fromVariant(model.index(row, column).data(Qt::DisplayRole));
}

struct GraphDocument : LiveDocument {
    // A task of the working hours that starts no earlier than the date-time.
    ITask *task(const char *name, int hours, const char *start) {
        ITask *added = engine().addTask(-1);
        engine().editTaskName(added->GetID(), QString::fromLatin1(name));
        engine().editTaskDuration(added->GetID(), Duration(qint64(hours) * 3600), false);
        engine().editTaskStartDate(added->GetID(), graphAt(start));
        settle();
        return added;
    }
    IResource *resource(const char *name) {
        IResource *added = engine().addResource(-1);
        engine().editResourceName(added->GetID(), QString::fromLatin1(name));
        settle();
        return added;
    }
    void assign(ITask *task, IResource *resource, double units = 100.0) {
        engine().assignResourceWithUnits(task->GetID(), resource->GetID(), QString(), units, true);
        settle();
    }
};

// A plan imported from the shared test files.
class ImportedPlan : public ::testing::Test {
protected:
    void TearDown() override {
        if (document)
            document->GetUndoStack()->clear();
        document.reset();
    }
    // False when the file is not there (the caller skips).
    bool importPlan(const QString &file) {
        const QString path = testDataDir() + QLatin1Char('/') + file;
        if (testDataDir().isEmpty() || !QFileInfo::exists(path))
            return false;
        document = CHeapComObject<CBaseDocument>::Create();
        document->Initialize();
        document->Open(QString());
        IETool::ProjectXmlTool(document->GetScheduleEngine(), nullptr).importFromFile(path);
        LiveDocument::settle();
        document->GetUndoStack()->clear();
        return true;
    }
    IProject &project() { return *document->GetProject(); }
    IResource *resourceNamed(const QString &name) { return project().FindResourceByName(name); }

    std::shared_ptr<CBaseDocument> document;
};

#define SKIP_WITHOUT_PLAN(file)                                                                       \
    if (!importPlan(QStringLiteral(file)))                                                           \
    GTEST_SKIP() << "the shared test files are missing: " << testDataDir().toStdString() << "/" << file

}  // namespace kvt::test
