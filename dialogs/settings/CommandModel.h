#pragma once
// CCommandModel: the leveller's command list as the levelling dialog shows it. Every command of
// every resource is listed; only the selected resource's commands can be edited: the kind
// ("Move to the right" or "Split"), the length in hours and, for a split, where the gap begins.
// Edits go straight into the leveller's list, which the engine applies after OK.

#include "engine/ResourceLeveler.h"

#include <QAbstractTableModel>
#include <QMap>

#include <functional>

class CCommandModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    // clock: the program's wall clock (null: the local wall clock, as a zone-less date).
    explicit CCommandModel(QObject *parent = nullptr, Clock clock = Clock());

    // Shows the list (not owned; null: none) with the resource's commands editable.
    void setCommands(CResourceLeveler::Commands *commands, int resourceId);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    bool hasCommands() const { return m_commands && !m_commands->empty(); }
    QDateTime now() const;

    CResourceLeveler::Commands *m_commands = nullptr;  // the leveller's, not owned
    int m_resourceId = 0;                              // the selected resource
    QMap<int, QString> m_kinds;                        // command kind -> its text
    Clock m_clock;
};
