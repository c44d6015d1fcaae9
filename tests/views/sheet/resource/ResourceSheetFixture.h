#pragma once
// A resource sheet model with its proxy over the test plan (or a new, empty document), both under
// QAbstractItemModelTester in fatal mode, and a dispatcher for the deferred cell writes.

#include "ResourcePlan.h"
#include "TestSupport.h"

#include "engine/ScheduleEngine.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "storage/ComObject.h"
#include "views/sheet/models/ResourceSheetModel.h"
#include "views/sheet/models/ResourceSheetProxyModel.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <memory>

namespace kvt::test {

class ResourceSheetFixture : public ::testing::Test {
protected:
    void SetUp() override { open(QString::fromUtf8(kResourcePlanSql)); }
    void TearDown() override { close(); }

    // Opens the plan of the SQL (an empty text: a new document with no resources).
    void open(const QString &sql) {
        close();
        if (sql.isEmpty()) {
            document = CHeapComObject<CBaseDocument>::Create();
            document->Initialize();
            document->Open(QString());
        } else {
            document = sheetDocumentFromSql(dir.file(QStringLiteral("plan%1.kvt").arg(++opened)), sql);
        }
        model = std::make_unique<CResourceSheetModel>(nullptr, document.get());
        modelTester = std::make_unique<QAbstractItemModelTester>(
            model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        model->initCustomColumns();
        proxy = std::make_unique<CResourceSheetProxyModel>();
        proxy->setDocument(document.get());
        proxy->setSourceModel(model.get());
        proxyTester = std::make_unique<QAbstractItemModelTester>(
            proxy.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    void close() {
        proxyTester.reset();
        proxy.reset();
        modelTester.reset();
        model.reset();
        if (document)
            document->GetUndoStack()->clear();
        document.reset();
    }

    IProject &project() { return *document->GetProject(); }
    IResource *resource(int number) { return project().GetResourceByNumber(number); }
    QUndoStack &undoStack() { return *document->GetUndoStack(); }
    CScheduleEngine &engine() { return *static_cast<CScheduleEngine *>(document->GetScheduleEngine()); }
    int column(int type) const { return model->columns().positionOf(type); }
    QModelIndex cell(int row, int type) const { return model->index(row, column(type)); }

    // The names of the resources numbered 1 to the last, "-" for a free number.
    QString names() {
        QStringList list;
        for (int number = 1; number <= project().GetLastResourceNumber(); ++number)
            list << (resource(number) ? resource(number)->GetName() : QStringLiteral("-"));
        return list.join(QLatin1Char(' '));
    }

    // The resource names the proxy shows, in its order, then "-" when it shows empty rows.
    QString shown() const {
        QStringList list;
        bool empty = false;
        for (int row = 0; row < proxy->rowCount(); ++row) {
            if (IResource *shownResource = proxy->resourceAtProxyRow(row))
                list << shownResource->GetName();
            else
                empty = true;
        }
        if (empty)
            list << QStringLiteral("-");
        return list.join(QLatin1Char(' '));
    }

    static void turn() { QCoreApplication::processEvents(); }

    TempDir dir;
    int opened = 0;
    CTestCallDispatcher dispatcher;
    std::shared_ptr<CBaseDocument> document;
    std::unique_ptr<CResourceSheetModel> model;
    std::unique_ptr<QAbstractItemModelTester> modelTester;
    std::unique_ptr<CResourceSheetProxyModel> proxy;
    std::unique_ptr<QAbstractItemModelTester> proxyTester;
};

}  // namespace kvt::test
