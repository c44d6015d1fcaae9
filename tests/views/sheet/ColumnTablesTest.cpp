// The column tables of a sheet model: tables and their columns, header apply and capture, the
// formats stream and the View_Tables rows of a real document.

#include "views/sheet/TablesColumnContainerEx.h"

#include "SqlTestSupport.h"

#include "fields/ColumnCatalogue.h"
#include "fields/FieldNames.h"
#include "storage/ComObject.h"
#include "storage/SqlStorage.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QDataStream>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kvt::test;

namespace {

// Task name, duration, start, finish, predecessors, resource names: six task columns.
const QList<int> SheetTypes = {0x0001, 0x1003, 0x0004, 0x0005, 0x1028, 0x1024};

// A model's container over a table view whose header shows the model's columns.
class ColumnTables : public ::testing::Test {
protected:
    void SetUp() override {
        for (int type : SheetTypes)
            container.appendColumnType(type);
        container.setTextData(&catalogue);
        model.setColumnCount(int(SheetTypes.size()));
        model.setRowCount(3);
        view.setModel(&model);
        container.setHeader(view.horizontalHeader());
        auto *entry = container.addTable("Entry");
        for (int type : {0x0001, 0x1003, 0x0004})
            entry->addColumn(type);
        auto *schedule = container.addTable("Schedule");
        for (int type : {0x0004, 0x0005, 0x1028})
            schedule->addColumn(type);
    }

    QStringList shownOrder() const {
        QHeaderView *header = view.horizontalHeader();
        QStringList order;
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            if (!header->isSectionHidden(logical))
                order << QString::number(logical);
        }
        return order;
    }

    static std::vector<int> positions(const CTableModelColumnsCollection *table) {
        return table ? table->positions() : std::vector<int>();
    }

    CModelColumnsTextData catalogue;
    CTablesColumnContainerEx container;
    QStandardItemModel model;
    QTableView view;
};

}  // namespace

TEST_F(ColumnTables, TablesHoldPositionsOfKnownTypesOnce) {
    CTableModelColumnsCollection *entry = container.table("Entry");
    EXPECT_EQ(positions(entry), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(entry->containsColumn(0x1003));
    EXPECT_FALSE(entry->containsColumn(0x1028));
    EXPECT_FALSE(entry->containsColumn(0x2001));
    try {
        entry->addColumn(0x2001);
        FAIL();
    } catch (const std::invalid_argument &error) {
        EXPECT_STREQ(error.what(), "Column with given type is not resolved");
    }
    try {
        entry->addColumn(0x1003);
        FAIL();
    } catch (const std::invalid_argument &error) {
        EXPECT_STREQ(error.what(), "Column with given type is already present in collection");
    }
    entry->removeColumn(0x1003);
    entry->removeColumn(0x2001);  // not in the model: nothing
    entry->removeColumn(0x1028);  // not in the table: nothing
    EXPECT_EQ(positions(entry), (std::vector<int>{0, 2}));

    EXPECT_EQ(container.addTable(QString()), nullptr);
    EXPECT_EQ(container.addTable("Entry"), entry);
    EXPECT_EQ(container.tableNames().size(), 2);
    EXPECT_EQ(container.columnTypeAt(4), 0x1028);
    EXPECT_EQ(container.columnTypeAt(-1), 0);
    EXPECT_EQ(container.columnTypeAt(6), 0);
}

TEST_F(ColumnTables, TitlesAndAlignmentsFallBackToTheCatalogue) {
    EXPECT_EQ(container.columnTitle(0x1003), catalogue.getColumnName(0x1003, true));
    EXPECT_EQ(container.columnAlignment(0x1003), 132);
    container.setColumnTitle(0x1003, "Length");
    EXPECT_EQ(container.columnTitle(0x1003), "Length");
    EXPECT_EQ(container.columnAlignment(0x1003), 132);
    container.setColumnAlignment(0x0004, Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(container.columnFormats().value(0x0004).title, catalogue.getColumnName(0x0004, true));
    container.setColumnTitle(0x2001, "Not mine");  // outside the model's columns
    EXPECT_FALSE(container.columnFormats().contains(0x2001));

    CTablesColumnContainerEx bare;
    bare.appendColumnType(0x0001);
    EXPECT_EQ(bare.columnTitle(0x0001), QString());  // no text data
}

TEST_F(ColumnTables, ActivatingATableOrdersShowsAndHidesSections) {
    container.setActiveTable("Schedule");
    EXPECT_EQ(container.activeTableName(), "Schedule");
    EXPECT_EQ(shownOrder(), QStringList({"2", "3", "4"}));
    container.setActiveTable("Entry");
    EXPECT_EQ(shownOrder(), QStringList({"0", "1", "2"}));
    container.setActiveTable("Nothing");  // unknown: no change
    EXPECT_EQ(container.activeTableName(), "Entry");

    // The user drags the start column to the front; switching away keeps that order.
    QHeaderView *header = view.horizontalHeader();
    header->moveSection(header->visualIndex(2), 0);
    container.setActiveTable("Schedule");
    EXPECT_EQ(positions(container.table("Entry")), (std::vector<int>{2, 0, 1}));
    container.setActiveTable("Entry");
    EXPECT_EQ(shownOrder(), QStringList({"2", "0", "1"}));
}

TEST_F(ColumnTables, CaptureKeepsTheTableWhenTheHeaderShowsOtherColumns) {
    container.setActiveTable("Entry");
    view.horizontalHeader()->showSection(5);  // four shown, the table holds three
    container.setActiveTable("Schedule");
    EXPECT_EQ(positions(container.table("Entry")), (std::vector<int>{0, 1, 2}));
}

TEST_F(ColumnTables, FormatsStreamRoundTripAndDamagedStreams) {
    container.setColumnTitle(0x0004, "Begins");
    container.setColumnAlignment(0x0001, 129);
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_4_8);
        container.writeColumnFormats(out);
    }
    // Tag, count, then (1, 129, title) first: ascending by type.
    QDataStream peek(bytes);
    peek.setVersion(QDataStream::Qt_4_8);
    qint32 tag = 0, count = 0, firstType = 0, firstAlignment = 0;
    peek >> tag >> count >> firstType >> firstAlignment;
    EXPECT_EQ(tag, 4660);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(firstType, 1);
    EXPECT_EQ(firstAlignment, 129);

    CTablesColumnContainerEx copy;
    for (int type : SheetTypes)
        copy.appendColumnType(type);
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_4_8);
    copy.readColumnFormats(in);
    EXPECT_EQ(copy.columnTitle(0x0004), "Begins");
    EXPECT_EQ(copy.columnAlignment(0x0001), 129);

    // Each damaged form keeps what the container has.
    const auto readBack = [&copy](const QByteArray &data) {
        QDataStream stream(data);
        stream.setVersion(QDataStream::Qt_4_8);
        copy.readColumnFormats(stream);
        return stream.device() ? stream.device()->pos() : -1;
    };
    QByteArray wrongTag = bytes;
    wrongTag[3] = 0x35;
    EXPECT_EQ(readBack(wrongTag), 4);  // left unread after the tag
    EXPECT_EQ(readBack(bytes.left(bytes.size() - 3)), bytes.size() - 3);  // truncated
    QByteArray zero;
    {
        QDataStream out(&zero, QIODevice::WriteOnly);
        out << qint32(4660) << qint32(0);
    }
    readBack(zero);
    EXPECT_EQ(copy.columnTitle(0x0004), "Begins");
    EXPECT_EQ(copy.columnAlignment(0x0001), 129);

    // Entries of types the model does not list are read and dropped.
    QByteArray foreign;
    {
        QDataStream out(&foreign, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_4_8);
        out << qint32(4660) << qint32(2) << qint32(0x0001) << qint32(130) << QString("Name")
            << qint32(0x2001) << qint32(130) << QString("Resource");
    }
    readBack(foreign);
    EXPECT_EQ(copy.columnFormats().keys(), QList<int>({1}));
    EXPECT_EQ(copy.columnTitle(0x0001), "Name");

    // Formats only of types the model lacks keep what it has (an empty set would not read back).
    QByteArray onlyForeign;
    {
        QDataStream out(&onlyForeign, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_4_8);
        out << qint32(4660) << qint32(1) << qint32(0x2001) << qint32(130) << QString("Resource");
    }
    readBack(onlyForeign);
    EXPECT_EQ(copy.columnFormats().keys(), QList<int>({1}));
}

TEST_F(ColumnTables, SaveAndLoadThroughARealDocument) {
    TempDir dir;
    const QString path = dir.file("tables.kvt");
    const QUuid viewId = QUuid::createUuid();
    {
        auto storage = newDocument();
        storage->ExecuteScript(QString("INSERT INTO View_Settings (View_ID) VALUES ('%1');").arg(viewId.toString()));
        container.setActiveTable("Entry");
        QHeaderView *header = view.horizontalHeader();
        header->moveSection(header->visualIndex(1), 0);  // duration first
        container.saveTables(viewId, storage.get());
        EXPECT_EQ(rows(*storage, "SELECT Table_Name, Selected_Flag FROM View_Tables ORDER BY Table_Name;"),
                  QStringList({"Entry|true", "Schedule|false"}));
        EXPECT_EQ(rows(*storage, "SELECT Logical_Index, Visual_Index FROM View_Tables_Settings "
                                 "WHERE Table_Name = 'Entry' ORDER BY Visual_Index;"),
                  QStringList({"4099|0", "1|1", "4|2"}));
        storage->Save(path);
    }

    auto reopened = CHeapComObject<CSqlStorage>::Create(nullptr);
    reopened->Open(path);
    CTablesColumnContainerEx loaded;
    for (int type : SheetTypes)
        loaded.appendColumnType(type);
    loaded.addTable("Entry")->addColumn(0x0001);
    loaded.addTable("Schedule")->addColumn(0x0004);
    loaded.addTable("Cost")->addColumn(0x0001);  // not stored: keeps its defaults
    QStandardItemModel otherModel(3, int(SheetTypes.size()));
    QTableView otherView;
    otherView.setModel(&otherModel);
    loaded.setHeader(otherView.horizontalHeader());
    EXPECT_TRUE(loaded.loadTables(viewId, reopened.get()));
    EXPECT_EQ(loaded.activeTableName(), "Entry");
    EXPECT_EQ(positions(loaded.table("Entry")), (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(positions(loaded.table("Schedule")), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(positions(loaded.table("Cost")), (std::vector<int>{0}));
    const QHeaderView *header = otherView.horizontalHeader();
    EXPECT_EQ(header->logicalIndex(0), 1);
    EXPECT_TRUE(header->isSectionHidden(5));

    // A null view or no storage reads nothing.
    EXPECT_TRUE(loaded.loadTables(QUuid(), reopened.get()));
    EXPECT_TRUE(loaded.loadTables(viewId, nullptr));
}

TEST_F(ColumnTables, StoredRowsFromOlderAndDamagedDocuments) {
    auto storage = newDocument();
    const QString view = "{6f2a1c3e-0000-4000-8000-00000000abcd}";
    storage->ExecuteScript(QString(
        "INSERT INTO View_Settings (View_ID) VALUES ('%1');"
        "INSERT INTO View_Tables (View_ID, Table_Name, Selected_Flag) VALUES "
        "  ('%1', 'Entry', 'true'), ('%1', 'Schedule', 'true'), ('%1', 'Gone', 'true');"
        // Entry: a legacy number, an unknown legacy number, a custom column the model lacks.
        "INSERT INTO View_Tables_Settings (View_ID, Table_Name, Logical_Index, Visual_Index) VALUES "
        "  ('%1', 'Entry', 100003, 0), ('%1', 'Entry', 199999, 1), ('%1', 'Entry', 20510, 2),"
        // Schedule: places outside 0..n-1 and a repeated type.
        "  ('%1', 'Schedule', 4, 0), ('%1', 'Schedule', 5, 7), ('%1', 'Schedule', 4, 1),"
        "  ('%1', 'Schedule', 1, -2);").arg(view));
    EXPECT_FALSE(container.loadTables(QUuid(view), storage.get()));  // a legacy number was converted
    const QList<int> &types = container.columnTypes();
    const std::vector<int> entry = positions(container.table("Entry"));
    ASSERT_EQ(entry.size(), 2u);  // the unknown legacy number gave no column
    EXPECT_EQ(container.columnTypeAt(entry[0]), fieldIdFromStoredColumnId(100003));
    EXPECT_EQ(container.columnTypeAt(entry[1]), 20510);  // added to the model's columns
    EXPECT_EQ(types.size(), SheetTypes.size() + 1);
    EXPECT_FALSE(types.contains(0));
    // Two tables marked active: the one the query returns last ("Gone" is not the model's).
    EXPECT_EQ(container.activeTableName(), "Schedule");
    EXPECT_EQ(positions(container.table("Schedule")), (std::vector<int>{2}));
    EXPECT_EQ(container.table("Gone"), nullptr);

    // The next save forgets the unknown table.
    container.saveTables(QUuid(view), storage.get());
    EXPECT_EQ(rows(*storage, "SELECT Table_Name FROM View_Tables ORDER BY Table_Name;"),
              QStringList({"Entry", "Schedule"}));
}

TEST_F(ColumnTables, SavingWithoutTheViewRowSkipsTheColumns) {
    auto storage = newDocument();
    container.saveTables(QUuid::createUuid(), storage.get());  // no View_Settings row
    EXPECT_EQ(scalar(*storage, "SELECT COUNT(*) FROM View_Tables_Settings;").toInt(), 0);
    EXPECT_EQ(scalar(*storage, "SELECT COUNT(*) FROM View_Tables;").toInt(), 0);
}
