#pragma once
// A task table on a real document, shown offscreen in a QTableView with the task-table delegate:
// tasks "A" (with children "B" and "C"), two resources, and the columns Name, Duration, Start,
// Resource Names, Hyperlink and Fixed Cost Accrual.

#include "LiveDocumentFixture.h"
#include "TaskFieldTableModel.h"
#include "tests/support/RecordingSinks.h"

#include "model/IResource.h"
#include "views/sheet/editing/TableDelegate.h"

#include <QApplication>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace kvt::test {

enum TestColumn { NameColumn, DurationColumn, StartColumn, ResourcesColumn, HyperlinkColumn, AccrualColumn };

class CellEditingTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc.addTasks(3);
        doc.engine().editTaskParent(doc.id(2), doc.id(1));
        doc.engine().editTaskParent(doc.id(3), doc.id(1));
        doc.engine().addResource(1)->SetName(QStringLiteral("Anna"));
        doc.engine().addResource(2)->SetName(QStringLiteral("Bob"));
        LiveDocument::settle();
        model = std::make_unique<TaskFieldTableModel>(doc.document.get(),
                                                      std::vector<e_ColumnType>{3, 24, 22, 4138, 13, 19});
        view = std::make_unique<QTableView>();
        delegate = new CTableDelegate(doc.document->GetConfig(), &showSymbols, view.get());
        view->setItemDelegate(delegate);
        view->setModel(model.get());
        view->resize(900, 260);
        view->setColumnWidth(NameColumn, 160);
        view->setColumnWidth(StartColumn, 170);
        view->setColumnWidth(HyperlinkColumn, 200);
        view->show();
        view->activateWindow();
        QApplication::setActiveWindow(view.get());
    }

    QModelIndex cell(int row, int column) const { return model->index(row, column); }
    // Opens the editor of the cell as the view does; the delegate's open editor.
    QWidget *open(int row, int column) {
        view->setCurrentIndex(cell(row, column));
        view->edit(cell(row, column));
        return delegate->currentEditor();
    }
    // Runs the queued commits, closes and reopenings.
    static void settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    LiveDocument doc;
    MessageBoxRecorder boxes;
    bool showSymbols = true;
    std::unique_ptr<TaskFieldTableModel> model;
    std::unique_ptr<QTableView> view;
    CTableDelegate *delegate = nullptr;  // child of the view
};

}  // namespace kvt::test
