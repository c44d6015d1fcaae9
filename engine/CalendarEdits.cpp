// The ICalendar edits of a stored calendar. Each edit runs inside a named storage transaction:
// the rows are written first (through the engine's calendar accessor), then the in-memory
// calendar is changed, which checks the records, then the transaction commits with change
// notification and becomes one undoable step under its name. A refused edit rolls its
// transaction back and leaves the calendar exactly as it was. A calendar without rows writer or
// storage ignores every edit.
//
// What leaves a failed edit depends on the edit (the EditFailure rules below): some pass every
// error on unchanged, others replace some kinds by a CCalendarRecordError naming the edit.

#include "engine/Calendar.h"

#include "engine/CalendarErrors.h"
#include "engine/CalendarTrace.h"
#include "engine/ICalendarAccessor.h"
#include "storage/SqlStorageTransaction.h"

#include <QCoreApplication>
#include <QDebug>

#include <optional>
#include <stdexcept>

namespace {

// The kinds of error an edit tells apart.
enum ErrorKind : unsigned {
    RuntimeError = 1,  // std::runtime_error
    LogicError = 2,    // std::logic_error
    QStringError = 4,  // a CMessageError (a text for the user)
    CStringError = 8,  // a CCalendarRecordError (the record checks)
    OtherError = 16,   // anything else
    AnyError = 31,
};

struct CaughtError {
    ErrorKind kind;
    QString text;  // empty when the error carries none
};

CaughtError classify(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const CCalendarRecordError &e) {
        return {CStringError, QString::fromUtf8(e.what())};
    } catch (const CMessageError &e) {
        return {QStringError, e.message()};
    } catch (const std::logic_error &e) {
        return {LogicError, QString::fromLocal8Bit(e.what())};
    } catch (const std::runtime_error &e) {
        return {RuntimeError, QString::fromLocal8Bit(e.what())};
    } catch (const std::exception &e) {
        return {OtherError, QString::fromLocal8Bit(e.what())};
    } catch (...) {
        return {OtherError, QString()};
    }
}

} // namespace

struct Calendar::EditFailure {
    const char *debugLine;    // written to the debug channel with the error's text; null: nothing
    unsigned passed;          // kinds that leave unchanged
    const char *replacement;  // text of the CCalendarRecordError thrown instead of every other kind
    const char *traceLine;    // trace-log line written when the error is replaced; null: none

    [[noreturn]] void raise(const std::exception_ptr &error) const
    {
        const CaughtError caught = classify(error);
        if (debugLine)
            qDebug().noquote() << debugLine << caught.text;
        if (caught.kind & passed)
            std::rethrow_exception(error);
        if (traceLine)
            CalendarTrace::write(QString::fromLatin1(traceLine));
        throw CCalendarRecordError(replacement);
    }
};

// --- running an edit ---------------------------------------------------------------------------

Calendar::Snapshot Calendar::snapshot() const
{
    return {m_baseId, m_stdWeek, m_weeks, m_weekRecords, m_exceptionsAdded, m_exceptionRecords};
}

void Calendar::restore(const Snapshot &state)
{
    m_baseId = state.baseId;
    m_stdWeek = state.stdWeek;
    m_weeks = state.weeks;
    m_weekRecords = state.weekRecords;
    m_exceptionsAdded = state.exceptions;
    m_exceptionRecords = state.exceptionRecords;
    rerankExceptions();
}

void Calendar::runEdit(const char *undoText, const EditFailure &failure, const std::function<void()> &edit)
{
    if (!m_rows || !m_storage)
        return;
    const Snapshot before = snapshot();
    std::optional<CSqlStorageTransaction> transaction;
    try {
        transaction.emplace(m_storage, QCoreApplication::translate("Calendar", undoText));
        edit();
        transaction->commit(true);
        return;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        restore(before);
        try {
            if (transaction)
                transaction->rollback();
        } catch (const std::exception &e) {
            qWarning().noquote() << "Calendar: rollback of a failed edit failed:" << e.what();
        }
        failure.raise(error);
    }
}

// --- the edits ---------------------------------------------------------------------------------

void Calendar::setBaseCalendarID(const DBOID &id)
{
    static constexpr EditFailure failure{nullptr, AnyError, nullptr, nullptr};
    runEdit(QT_TRANSLATE_NOOP("Calendar", "Edit base calendar"), failure, [&] {
        m_baseId = id;  // the row is written from the calendar's values
        m_rows->updateCalendar(this);
    });
}

void Calendar::setStdWeek(const WorkWeek &week)
{
    static constexpr EditFailure failure{"Calendar::setStdWeek failed",
                                     RuntimeError | LogicError | QStringError | CStringError,
                                     "Calendar::setStdWeek failed", nullptr};
    runEdit(QT_TRANSLATE_NOOP("Calendar", "Update calendar default work week"), failure, [&] {
        WorkWeek stored = week;
        // A week not stored yet gets its rows here and becomes the standard week under its new
        // ID; it never joins the dated work weeks.
        if (isValid(week.id))
            m_rows->updateWorkWeek(week);
        else
            stored.id = m_rows->addWorkWeek(week, m_id);
        assignStdWeek(stored);
    });
}

void Calendar::removeException(const DBOID &id)
{
    static constexpr EditFailure failure{nullptr, AnyError, nullptr, nullptr};
    runEdit(QT_TRANSLATE_NOOP("Calendar", "Remove calendar exception"), failure, [&] {
        m_rows->removeCalendarException(id);
        eraseException(id);
    });
}

void Calendar::removeWorkWeek(const DBOID &id)
{
    static constexpr EditFailure failure{"Calendar::removeWorkWeek failed: ", 0, "Calendar::removeWorkWeek", nullptr};
    runEdit(QT_TRANSLATE_NOOP("Calendar", "Remove calendar work week"), failure, [&] {
        m_rows->removeWorkWeek(id);
        eraseWorkWeek(id);
    });
}

void Calendar::setException(const CalendarException &exception)
{
    static constexpr EditFailure failure{nullptr, AnyError, nullptr, nullptr};
    runEdit(QT_TRANSLATE_NOOP("Calendar", "Update calendar exception"), failure, [&] {
        m_rows->updateCalendarException(exception);
        replaceException(exception);
    });
}

void Calendar::setWorkWeek(const WorkWeek &week)
{
    static constexpr EditFailure failure{"Calendar::setWorkWeek failed", QStringError | CStringError,
                                     "Calendar::setWorkWeek", nullptr};
    runEdit(QT_TRANSLATE_NOOP("Calendar", "Update calendar work week"), failure, [&] {
        m_rows->updateWorkWeek(week);
        replaceWorkWeek(week);
    });
}

void Calendar::addException(const CalendarException &exception)
{
    static constexpr EditFailure failure{"Calendar::addException failed", LogicError, "Calendar::addException",
                                     "\t\t\t Calendar::addException failed"};
    runEdit(QT_TRANSLATE_NOOP("Calendar", "Add new calendar exception"), failure, [&] {
        CalendarTrace::write(QStringLiteral("\t\t\t Calendar::addException start"));
        const DBOID id = m_rows->addCalendarException(exception, m_id);
        // A new row is a new exception: it replaces none the calendar holds, whatever ID the
        // argument carried.
        CalendarException added = exception;
        added.id = DBOID();
        appendException(added, id);
    });
}

void Calendar::addWorkWeek(const WorkWeek &week)
{
    static constexpr EditFailure failure{"Calendar::addWorkWeek failed: ", 0, "Calendar::addWorkWeek", nullptr};
    runEdit(QT_TRANSLATE_NOOP("Calendar", "Add new calendar work week"), failure, [&] {
        const DBOID id = m_rows->addWorkWeek(week, m_id);
        appendWorkWeek(week, id);
    });
}
