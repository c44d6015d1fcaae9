/*
 * Builds the engine fixture for structure tests and gives it a working calendar insert when the
 * base engine refuses one. SetUp creates undo stack, storage and engine in that order, since each
 * later object takes the earlier ones, then wires storage and macro signals to the engine before
 * initializing it. The fallback insert writes through the same storage, and dump() reads that
 * storage back as text lines for comparison.
 */
#include "StructureFixture.h"

#include "model/ICalendar.h"
#include "storage/ComObject.h"
#include "storage/NotSupportedException.h"
#include "storage/SqlStorageTransaction.h"

#include <QRegularExpression>

namespace kvt::test {
namespace {

class CalendarStandInEngine : public CScheduleEngine {
public:
    using CScheduleEngine::CScheduleEngine;

    ICalendar *addCalendar(const QString &name, const DBOID &baseCalendar) override {
        try {
            // Just a CNotSupportedException leads to the SQL below; any other exception leaves the
            // method unchanged.
            return CScheduleEngine::addCalendar(name, baseCalendar);
        } catch (const CNotSupportedException &) {
        }
        ISqlStorage *rows = storage();
        CSqlStorageTransaction transaction(rows, QStringLiteral("Add Calendar"));
        CSqlQueryPtr query =
            rows->GetQuery(QStringLiteral("INSERT INTO Calendars (Base_Calendar_ID, Name) VALUES (:base, :name);"));
        query->bindValue("base", baseCalendar.value());
        query->bindValue("name", name);
        query->execute();
        const int calendar = int(query->lastInsertRowId());
        query->prepare(QStringLiteral("INSERT INTO Work_Weeks (Calendar_ID) VALUES (:calendar);"));
        query->bindValue("calendar", calendar);
        query->execute();
        // Read before the next prepare(), because the day rows need this ID and the same query
        // object is reused for them.
        const int week = int(query->lastInsertRowId());
        for (int day = 1; day <= 7; ++day) {
            query->prepare(QStringLiteral(
                "INSERT INTO Day_Calendars (Work_Week_ID, Use_Base, Day_Number) VALUES (:week, 1, :day);"));
            query->bindValue("week", week);
            query->bindValue("day", day);
            query->execute();
        }
        transaction.commit(true);
        return project()->GetCalendar(DBOID(calendar));
    }
};

}  // namespace

void StructureFixture::SetUp() {
    m_undoStack = std::make_unique<CKvtUndoStack>();
    m_storage = newDocument(stack());
    m_engine = CHeapComObject<CalendarStandInEngine>::Create(nullptr, m_storage.get(), stack());
    QObject::connect(m_storage.get(), &CSqlStorage::OnStorageModified, m_engine.get(),
                     &CScheduleEngine::onDatabaseModified);
    QObject::connect(m_undoStack.get(), &CKvtUndoStack::onBeginMacro, m_engine.get(),
                     &CScheduleEngine::disableProjectUpdate);
    QObject::connect(m_undoStack.get(), &CKvtUndoStack::onEndMacro, m_engine.get(),
                     &CScheduleEngine::enableProjectUpdate);
    m_engine->initialize(false);
    m_engine->markProjectModified(true);
    settle();
}

QStringList StructureFixture::dump() {
    // The lookahead drops each line that starts with two underscores and keeps the rest.
    return dumpTables(*m_storage).filter(QRegularExpression(QStringLiteral("^(?!__)")));
}

}  // namespace kvt::test
