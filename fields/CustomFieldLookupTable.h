#pragma once
// CustomFieldLookupTable: the value list of a custom column whose values come from a table: rows
// of value and description, an optional default row and whether users may type other values.
// Plain copyable value; copying drops the rows without a value. Owned by CustomFieldAttributes.
//
// Row indexes outside 0..count-1 change nothing. The default row follows its entry through
// inserts, removals, moves and sorts; removing it or emptying its value leaves no default (-1).

#include <QList>
#include <QString>

struct CustomFieldLookupEntry {
    QString value;
    QString description;
};

class CustomFieldLookupTable {
public:
    CustomFieldLookupTable() = default;
    CustomFieldLookupTable(const CustomFieldLookupTable &other);
    CustomFieldLookupTable &operator=(const CustomFieldLookupTable &other);

    bool setEntryValue(int index, const QString &value);
    bool setEntryDescription(int index, const QString &description);
    QString entryValue(int index) const;
    QString entryDescription(int index) const;
    // Inserts count empty rows before index, or appends them when index is past the end.
    void insertEntries(int index, int count);
    // Removes up to count rows from index; false when index is past the end.
    bool removeEntries(int index, int count);
    void moveEntryUp(int index);
    void moveEntryDown(int index);
    void removeEmptyEntries();
    // 0 ascending, 1 descending, by value and then description (UTF-16 code units).
    void sortEntries(int order);
    // True when a row's value equals the text exactly.
    bool containsValue(const QString &value) const;

    QList<CustomFieldLookupEntry> entries;
    int defaultIndex = -1;         // the default row, -1 for none
    bool allowUserValues = false;  // values outside the table may be typed

private:
    bool isValidIndex(int index) const { return index >= 0 && index < entries.size(); }
};
