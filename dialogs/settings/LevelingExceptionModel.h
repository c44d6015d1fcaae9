#pragma once
// CLevelingExceptionModel: the project's levelling exceptions, a row per resource (name, first
// start, last finish) with a mark in column 0. A click anywhere on a row toggles its mark;
// marked entries are kept as exceptions when the dialog is accepted.

#include "model/LevelingException.h"

#include <QAbstractTableModel>

class CLevelingExceptionModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit CLevelingExceptionModel(LevelingExceptionMap *exceptions, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The entry of a row; null beyond the rows.
    LevelingException *entry(int row) const;
    // The resource identifier of a row; invalid beyond the rows.
    DBOID resourceOf(int row) const;

public slots:
    void itemClicked(const QModelIndex &index);

private:
    LevelingExceptionMap *m_exceptions;  // the project's, not owned
};
