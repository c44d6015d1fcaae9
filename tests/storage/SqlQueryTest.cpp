// Prepared queries: binding by name, stored text forms, tolerant and checked execution.

#include "SqlTestSupport.h"

#include "storage/SqlException.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace kvt::test;

TEST(SqlQuery, BindingsGoToTheirPlaceholdersByName) {
    auto storage = newDocument();
    CSqlQueryPtr q = storage->GetQuery("INSERT INTO Project_Config (Property_Name, Property_Value) VALUES (:Property_Name, :Property_Value);");
    q->bindValue("Property_Value", QStringLiteral("v1"));  // opposite order of the text
    q->bindValue("Unknown", 42);                           // not in the text: ignored
    q->bindValue(":Property_Name", QStringLiteral("a"));
    q->bindValue("Property_Name", QStringLiteral("b"));    // the same placeholder again: replaces
    q->execute();
    EXPECT_GT(q->lastInsertRowId(), 0);
    EXPECT_EQ(rows(*storage, "SELECT Property_Name, Property_Value FROM Project_Config;"), QStringList{"b|v1"});
}

TEST(SqlQuery, StoredTextForms) {
    auto storage = newDocument();
    const struct {
        QVariant value;
        const char *stored;  // quote() of what the column holds
    } cases[] = {
        {QVariant(true), "'true'"},
        {QVariant(false), "'false'"},
        {QVariant(QString()), "NULL"},
        {QVariant(QString("")), "''"},
        {QVariant(QString("it's")), "'it''s'"},
        {QVariant(QDateTime(QDate(2024, 3, 31), QTime(2, 30), Qt::UTC)), "'2024-03-31T02:30:00'"},
        {QVariant(QDateTime()), "''"},
        {QVariant(QDate(2024, 2, 29)), "'2024-02-29'"},
        {QVariant(7), "7"},
        {QVariant(qlonglong(1) << 40), "1099511627776"},
        {QVariant(0.5), "0.5"},
        {QVariant(QByteArray("\x00\x01", 2)), "X'0001'"},
        {QVariant(), "NULL"},
    };
    for (const auto &c : cases) {
        CSqlQueryPtr q = storage->GetQuery("SELECT quote(:v);");
        q->bindValue("v", c.value);
        ASSERT_TRUE(q->next());
        EXPECT_EQ(q->value(0).toString(), QString::fromUtf8(c.stored)) << c.value.typeName();
    }
}

TEST(SqlQuery, ColumnsByNameAndIndex) {
    auto storage = newDocument();
    CSqlQueryPtr q = storage->GetQuery("SELECT ID, Name, Base_Calendar_ID AS Base FROM Calendars WHERE ID = 2;");
    EXPECT_FALSE(q->value("Name").isValid());  // before any execution
    ASSERT_TRUE(q->next());
    EXPECT_EQ(q->value("Name").toString(), "Unassigned");
    EXPECT_EQ(q->value(0).typeId(), QMetaType::LongLong);
    EXPECT_EQ(q->value("Base").toInt(), 1);
    try {
        q->value("name");
        ADD_FAILURE();
    } catch (const std::invalid_argument &e) {
        EXPECT_STREQ(e.what(), "Invalid column name.");
    }
    EXPECT_FALSE(q->next());
}

TEST(SqlQuery, FailuresAreVisibleAndCheckedExecutionThrows) {
    auto storage = newDocument();
    CSqlQueryPtr bad = storage->GetQuery("SELEKT 1;");
    EXPECT_FALSE(bad->exec());
    EXPECT_NE(bad->lastError().code, 0);

    CSqlQueryPtr insert = storage->GetQuery("INSERT INTO Tasks (Task_Number, Estimated_Flag, Milestone_Flag, Priority) VALUES (5, 'false', 'false', 1001);");
    EXPECT_TRUE(insert->exec());  // the constraint shows through next()
    EXPECT_THROW(insert->next(), CSqlException);
    EXPECT_EQ(insert->lastError().code & 0xff, 19);
    EXPECT_EQ(insert->lastInsertRowId(), 0);  // never an older row's id
    EXPECT_THROW(insert->execute(), CSqlException);
    EXPECT_EQ(insert->lastInsertRowId(), 0);

    EXPECT_FALSE(SelectScalarValue(storage.get(), "SELECT 1 WHERE 0;").isValid());
    EXPECT_FALSE(SelectScalarValue(storage.get(), QString()).isValid());
}

// A step that fails after some rows is an error, never the end of the rows.
TEST(SqlQuery, ReadErrorAfterSomeRowsThrows) {
    auto storage = newDocument();
    CSqlQueryPtr q = storage->GetQuery("SELECT CASE WHEN ID < 4 THEN ID ELSE abs(-9223372036854775807 - 1) END "
                                       "FROM Calendars ORDER BY ID;");
    q->execute();
    int rows = 0;
    try {
        while (q->next())
            ++rows;
        ADD_FAILURE() << "the error passed for the end of the rows";
    } catch (const CSqlException &e) {
        EXPECT_EQ(e.message(), "integer overflow");
    }
    EXPECT_EQ(rows, 2);  // calendars 1 and 2 come before the failing row
    EXPECT_THROW(storage->GetQuery("SELEKT 1;")->next(), CSqlException);
}

// A broken CHECK or UNIQUE rule names the field and the value bound for it, not SQLite's wording.
TEST(SqlQuery, ConstraintFailuresNameTheFieldAndValue) {
    auto storage = newDocument();
    const struct {
        const char *sql;
        const char *name;
        QVariant value;
        const char *message;
    } cases[] = {
        {"UPDATE Assignments SET Units = :Units WHERE ID = 1;", "Units", -5.5, "The value \"-5.5\" is not allowed for Units."},
        {"UPDATE Tasks SET Priority = :Priority WHERE ID = 1;", "Priority", 1001, "The value \"1001\" is not allowed for Priority."},
        {"UPDATE Tasks SET Priority = :p WHERE ID = 1;", "p", 1001, "The value entered for Priority is not allowed."},
        {"INSERT INTO Issues (Issue_Number, Title) VALUES (:Issue_Number, 'b');", "Issue_Number", 7,
         "Another row already holds the value \"7\" of Issue_Number."},
        {"INSERT INTO Tasks_Linkage (Predecessor_Task_ID, Successor_Task_ID) VALUES (1, 1);", "", QVariant(),
         "The value entered for Predecessor_Task_ID is not allowed."},
    };
    storage->ExecuteScript("INSERT INTO Issues (Issue_Number, Title) VALUES (7, 'a');");
    for (const auto &c : cases) {
        CSqlQueryPtr q = storage->GetQuery(c.sql);
        q->bindValue(c.name, c.value);
        try {
            q->execute();
            ADD_FAILURE() << c.sql;
        } catch (const CSqlException &e) {
            EXPECT_EQ(e.message(), c.message) << c.sql;
            EXPECT_EQ(e.code() & 0xff, 19);
        }
    }
    try {
        storage->ExecuteScript("UPDATE Assignments SET Units = -1;");
        ADD_FAILURE();
    } catch (const CSqlException &e) {
        EXPECT_EQ(e.message(), "The value entered for Units is not allowed.");
    }
}

TEST(SqlQuery, ReusedQueryRunsEachBinding) {
    auto storage = newDocument();
    CSqlQueryPtr q = storage->GetQuery("INSERT INTO Issues (Issue_Number, Title) VALUES (:n, :t);");
    for (int i = 1; i <= 3; ++i) {
        q->bindValue("n", i);
        q->bindValue("t", QStringLiteral("issue %1").arg(i));
        q->execute();
    }
    EXPECT_EQ(rows(*storage, "SELECT group_concat(Title) FROM Issues;"), QStringList{"issue 1,issue 2,issue 3"});
}

// Queries of one text share compiled statements through the storage's cache: a statement taken
// again starts without the values of its former use, two live queries of one text each step
// their own rows, and the storage closes and reopens with statements still cached.
TEST(SqlQuery, CachedStatementsStartClean) {
    auto storage = newDocument();
    const QString text = QStringLiteral("SELECT quote(:v), ID FROM Calendars ORDER BY ID;");
    const QStringList unbound = rows(*storage, text);
    ASSERT_GE(unbound.size(), 2);
    {
        CSqlQueryPtr first = storage->GetQuery(text);
        first->bindValue("v", 42);
        ASSERT_TRUE(first->next());
        EXPECT_EQ(first->value(0).toString(), "42");
    }
    CSqlQueryPtr again = storage->GetQuery(text);  // takes the statement the first query gave back
    ASSERT_TRUE(again->next());
    EXPECT_EQ(again->value(0).toString(), "NULL");

    CSqlQueryPtr other = storage->GetQuery(text);  // the same text while `again` is mid-rows
    other->bindValue("v", QStringLiteral("x"));
    ASSERT_TRUE(other->next());
    ASSERT_TRUE(other->next());
    EXPECT_EQ(other->value(1).toInt(), 2);
    EXPECT_EQ(again->value(1).toInt(), 1);  // still on its own first row
    EXPECT_EQ(other->value(0).toString(), "'x'");
    again.reset();
    other.reset();

    storage->Close();  // idle statements are finalized, so the connection closes
    EXPECT_FALSE(storage->IsOpen());
    storage->Open(QString());
    EXPECT_EQ(rows(*storage, text), unbound);
}

// The typed column reads give what value() converted by QVariant gives, for every storage class
// and for the values where the two could part (ints out of range, texts that look like numbers).
TEST(SqlQuery, TypedColumnReadsAgreeWithTheVariantConversions) {
    auto storage = newDocument();
    CSqlQueryPtr q = storage->GetQuery(
        "SELECT NULL, 0, 7, -3, 4294967296, -9223372036854775807, 0.5, -2.75, 1e300, '', '12', ' 12', 'abc', "
        "'true', 'false', '0', 'Na\u00efve', X'0001', X'', 2.5, 'False', 'FALSE', 'True', ' false', 'false ', 'falsy', "
        "'00', '\u00c0';");
    ASSERT_TRUE(q->next());
    ASSERT_EQ(q->columnCount(), 28);
    for (int i = -1; i <= q->columnCount(); ++i) {  // both ends out of range as well
        const QVariant value = q->value(i);
        SCOPED_TRACE(testing::Message() << "column " << i << " " << value.toString().toStdString());
        EXPECT_EQ(q->intAt(i), value.toInt());
        EXPECT_EQ(q->int64At(i), value.toLongLong());
        EXPECT_EQ(q->doubleAt(i), value.toDouble());
        EXPECT_EQ(q->boolAt(i), value.toBool());
        EXPECT_EQ(q->textAt(i), value.toString());
        EXPECT_EQ(q->textAt(i).isNull(), value.toString().isNull());
    }
    EXPECT_EQ(q->utf8At(16), QByteArrayView("Na\xc3\xafve"));
    EXPECT_TRUE(q->utf8At(0).isEmpty());
}

// Values bound by number store what the same values bound by name store; a run starts from NULL
// for every parameter it is not given, and a failed run leaves the query usable.
TEST(SqlQuery, TypedBindingStoresWhatBindingByNameStores) {
    auto storage = newDocument();
    const QDateTime date(QDate(2024, 3, 31), QTime(2, 30), Qt::UTC);
    CSqlQueryPtr byName = storage->GetQuery("SELECT quote(:v);");
    CSqlQueryPtr typed = storage->GetQuery("SELECT quote(:v), quote(:w);");
    const int v = typed->parameterIndex(":v");
    EXPECT_EQ(typed->parameterIndex(":absent"), 0);
    const struct {
        QVariant value;
        std::function<void()> bind;
    } cases[] = {
        {QVariant(true), [&] { typed->bindBoolAt(v, true); }},
        {QVariant(false), [&] { typed->bindBoolAt(v, false); }},
        {QVariant(QString()), [&] { typed->bindTextAt(v, QString()); }},
        {QVariant(QString("")), [&] { typed->bindTextAt(v, QString("")); }},
        {QVariant(QString("it's")), [&] { typed->bindTextAt(v, QString("it's")); }},
        {QVariant(date), [&] { typed->bindDateTimeAt(v, date); }},
        {QVariant(QDateTime(QDate(1957, 1, 9), QTime(23, 59, 58, 999), Qt::LocalTime)),
         [&] { typed->bindDateTimeAt(v, QDateTime(QDate(1957, 1, 9), QTime(23, 59, 58, 999), Qt::LocalTime)); }},
        {QVariant(QDateTime(QDate(999, 12, 31), QTime(0, 0))),
         [&] { typed->bindDateTimeAt(v, QDateTime(QDate(999, 12, 31), QTime(0, 0))); }},
        {QVariant(QDateTime(QDate(10000, 1, 1), QTime(1, 2, 3), Qt::OffsetFromUTC, 3600)),
         [&] { typed->bindDateTimeAt(v, QDateTime(QDate(10000, 1, 1), QTime(1, 2, 3), Qt::OffsetFromUTC, 3600)); }},
        {QVariant(QDateTime()), [&] { typed->bindDateTimeAt(v, QDateTime()); }},
        {QVariant(7), [&] { typed->bindIntAt(v, 7); }},
        {QVariant(qlonglong(1) << 40), [&] { typed->bindIntAt(v, qlonglong(1) << 40); }},
        {QVariant(0.5), [&] { typed->bindDoubleAt(v, 0.5); }},
        {QVariant(), [&] { typed->bindNullAt(v); }},
    };
    for (const auto &c : cases) {
        byName->bindValue("v", c.value);
        ASSERT_TRUE(byName->exec());
        ASSERT_TRUE(byName->next());
        typed->bindIntAt(typed->parameterIndex(":w"), 1);
        c.bind();
        typed->executeBound();
        ASSERT_TRUE(typed->next());
        EXPECT_EQ(typed->value(0).toString(), byName->value(0).toString()) << c.value.typeName();
        EXPECT_EQ(typed->value(1).toString(), "1");
        typed->executeBound();  // nothing bound this time
        ASSERT_TRUE(typed->next());
        EXPECT_EQ(typed->value(0).toString() + typed->value(1).toString(), "NULLNULL");
    }

    CSqlQueryPtr insert = storage->GetQuery(
        "INSERT INTO Tasks (Task_Number, Estimated_Flag, Milestone_Flag, Priority) VALUES (?1, 'false', 'false', ?2);");
    insert->bindIntAt(1, 5);
    insert->bindIntAt(2, 1001);
    EXPECT_THROW(insert->executeBound(), CSqlException);
    insert->bindIntAt(1, 5);
    insert->bindIntAt(2, 1000);
    insert->executeBound();
    EXPECT_EQ(insert->changes(), 1);
    EXPECT_EQ(rows(*storage, QString("SELECT Priority FROM Tasks WHERE ID = %1;").arg(insert->lastInsertRowId())),
              QStringList{"1000"});
}
