#pragma once
// CMoveObjectToCmdBase and CMoveObjectToCmdBase2: the undo command that gives one numbered
// object (a task or a resource) another number. redo writes the new number, undo the old one;
// each is one unnamed storage transaction that updates the number column of the object's row,
// then files the object under its number in the container (updateObjectNumber) and reports the
// changed tables without a recalculation request: renumbering moves no date.
//
// The number column is UNIQUE: a number that another object holds makes the UPDATE fail with
// CSqlException; the transaction rolls back and the model keeps the old number. Callers make
// room first, moving from the highest number down. Nothing passed in is owned.

#include "commands/CommandSupport.h"
#include "model/DBOID.h"
#include "storage/SqlQuery.h"

#include <QObject>
#include <QString>
#include <QUndoCommand>

template <class Container, class Object>
class CMoveObjectToCmdBase : public QUndoCommand {
public:
    // sqlTemplate holds %1 for the column and the placeholders :number and :ID.
    CMoveObjectToCmdBase(QObject *engine, ISqlStorage *storage, Container *container, const QString &sqlTemplate,
                         const QString &column, const DBOID &id, int oldNumber, int newNumber)
        : m_engine(engine), m_storage(storage), m_container(container), m_sqlTemplate(sqlTemplate),
          m_column(column), m_id(id), m_oldNumber(oldNumber), m_newNumber(newNumber) {}

    void undo() override { moveTo(m_oldNumber); }
    void redo() override { moveTo(m_newNumber); }

    const DBOID &objectId() const { return m_id; }
    int oldNumber() const { return m_oldNumber; }
    int newNumber() const { return m_newNumber; }

protected:
    virtual void moveTo(int number) = 0;
    // Gives the model object the number and files it under that number in the container.
    virtual void updateObjectNumber(int number) = 0;

    QObject *m_engine;        // receives emitOnProjectModified; may be null
    ISqlStorage *m_storage;   // null: the command does nothing
    Container *m_container;   // the container that holds the object
    QString m_sqlTemplate;    // the UPDATE statement
    QString m_column;         // the number column
    DBOID m_id;               // the object's identifier
    int m_oldNumber;          // the number before the move
    int m_newNumber;          // the number after the move
};

template <class Container, class Object>
class CMoveObjectToCmdBase2 : public CMoveObjectToCmdBase<Container, Object> {
public:
    using CMoveObjectToCmdBase<Container, Object>::CMoveObjectToCmdBase;

protected:
    void moveTo(int number) override {
        if (!this->m_storage)
            return;
        const ChangedTablesMap tables = kvt::commands::inTransaction(this->m_storage, [&] {
            CSqlQueryPtr query = this->m_storage->GetQuery(this->m_sqlTemplate.arg(this->m_column));
            query->bindValue(QStringLiteral(":number"), number);
            query->bindValue(QStringLiteral(":ID"), this->m_id.value());
            query->execute();
        });
        this->updateObjectNumber(number);
        if (this->m_engine)
            QMetaObject::invokeMethod(this->m_engine, "emitOnProjectModified", Qt::DirectConnection,
                                      Q_ARG(bool, false), Q_ARG(ChangedTablesMap, tables));
    }

    // The object with the command's identifier in the container, or null.
    Object *findObject() const {
        return this->m_container ? dynamic_cast<Object *>(this->m_container->findById(this->m_id)) : nullptr;
    }
    // Sets the number through setNumber and tells the container, which keeps its number caches.
    void renumber(int number) {
        Object *object = findObject();
        if (!object)
            return;
        const int old = object->GetNumber();
        object->setNumber(number);
        this->m_container->NumberChanged(object, old);
    }
};
