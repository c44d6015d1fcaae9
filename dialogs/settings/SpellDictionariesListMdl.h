#pragma once
// CSpellDictionariesListMdl: one row per language, or per language and country, that the
// toolkit has locales for, each with the Hunspell dictionary file the user attached to it (none
// by default). Row 0 is the Default entry, which carries the dictionary the spell checker has
// loaded when the stored list names none of it. The list never grows or shrinks; saveList stores
// the rows that have a file in "@spell_checker_dict_list".
//
// Column 0 shows the language (and the country in brackets), column 1 the file's name. The
// current row (CurrentDictionaryRole) is bold; rows without a file are grey.

#include "dialogs/settings/SpellDictionaryList.h"

#include <QAbstractTableModel>

class CSpellDictionariesListMdl : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Roles {
        DictionaryPathRole = Qt::UserRole + 1,     // the full path, on column 1
        CurrentDictionaryRole = Qt::UserRole + 2,  // the current row, on column 0 of any row
    };

    // loadedDictionary: the path of the dictionary the spell checker has loaded (empty: none).
    explicit CSpellDictionariesListMdl(QObject *parent = nullptr);
    CSpellDictionariesListMdl(const QString &loadedDictionary, QObject *parent);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Stores the entries that have a file, in list order, in "@spell_checker_dict_list".
    void saveList() const;

    const std::vector<SpellDictionaryEntry> &entries() const { return m_entries; }
    int currentRow() const { return m_current; }

    // Default, then every language Qt has locales for in ascending number: one entry for a
    // language with fewer than two countries, else one per country in the locales' order.
    static std::vector<SpellDictionaryEntry> buildEntries();

private:
    void load(const QString &loadedDictionary);

    std::vector<SpellDictionaryEntry> m_entries;  // built once
    int m_current = -1;                           // -1 until loaded
};
