// Prepared queries: binding by name, stored text forms, tolerant and checked execution.

#include "SqlTestSupport.h"

#include "storage/SqlException.h"

#include <QDateTime>

#include <gtest/gtest.h>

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

    CSqlQueryPtr insert = storage->GetQuery("INSERT INTO Tasks (Task_Number, Estimated_Flag, Milestone_Flag) VALUES (0, 'false', 'false');");
    EXPECT_TRUE(insert->exec());  // the constraint shows through next()
    EXPECT_FALSE(insert->next());
    EXPECT_EQ(insert->lastError().code, 19);
    EXPECT_EQ(insert->lastInsertRowId(), 0);  // never an older row's id
    EXPECT_THROW(insert->execute(), CSqlException);
    EXPECT_EQ(insert->lastInsertRowId(), 0);

    EXPECT_FALSE(SelectScalarValue(storage.get(), "SELECT 1 WHERE 0;").isValid());
    EXPECT_FALSE(SelectScalarValue(storage.get(), QString()).isValid());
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
