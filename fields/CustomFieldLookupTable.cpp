/*
 * Keeps a list of value and description rows together with the index of one default row, and keeps
 * that index on the same entry whenever rows shift. Each operation that inserts, removes, swaps or
 * sorts rows changes the list and then recomputes the index, so the two have to be changed
 * together. Rows without a value may exist while the table is being edited; copying and assignment
 * both end in removeEmptyEntries, so a copy can have fewer rows and a smaller default index than
 * its source.
 */
#include "fields/CustomFieldLookupTable.h"

#include <algorithm>

namespace {

// Value first, then description; plain UTF-16 comparison, case-sensitive.
bool entryLess(const CustomFieldLookupEntry &a, const CustomFieldLookupEntry &b) {
    const int byValue = QString::compare(a.value, b.value, Qt::CaseSensitive);
    if (byValue != 0)
        return byValue < 0;
    return QString::compare(a.description, b.description, Qt::CaseSensitive) < 0;
}

}  // namespace

CustomFieldLookupTable::CustomFieldLookupTable(const CustomFieldLookupTable &other)
    : entries(other.entries), defaultIndex(other.defaultIndex), allowUserValues(other.allowUserValues) {
    // Runs after the index is copied, because the index still counts the source's rows, empty ones
    // included, and is corrected as they go.
    removeEmptyEntries();
}

CustomFieldLookupTable &CustomFieldLookupTable::operator=(const CustomFieldLookupTable &other) {
    // Without this check, assigning a table to itself would drop its own empty rows.
    if (this == &other)
        return *this;
    entries = other.entries;
    defaultIndex = other.defaultIndex;
    allowUserValues = other.allowUserValues;
    removeEmptyEntries();
    return *this;
}

bool CustomFieldLookupTable::setEntryValue(int index, const QString &value) {
    if (!isValidIndex(index))
        return false;
    entries[index].value = value;
    // A default row must have a value; other rows may be left empty here and stay until the next
    // pruning.
    if (index == defaultIndex && value.isEmpty())
        defaultIndex = -1;
    return true;
}

bool CustomFieldLookupTable::setEntryDescription(int index, const QString &description) {
    if (!isValidIndex(index))
        return false;
    entries[index].description = description;
    return true;
}

QString CustomFieldLookupTable::entryValue(int index) const {
    return isValidIndex(index) ? entries.at(index).value : QString();
}

QString CustomFieldLookupTable::entryDescription(int index) const {
    return isValidIndex(index) ? entries.at(index).description : QString();
}

void CustomFieldLookupTable::insertEntries(int index, int count) {
    if (count <= 0)
        return;
    // An index equal to the size, or a negative one, takes the append branch, where no existing
    // row shifts. Inserting 3 rows at 2 with the default at 2 moves the default to 5.
    if (index >= 0 && index < entries.size()) {
        entries.insert(index, count, CustomFieldLookupEntry());
        if (defaultIndex >= index)
            defaultIndex += count;
    } else {
        entries.append(QList<CustomFieldLookupEntry>(count));
    }
}

bool CustomFieldLookupTable::removeEntries(int index, int count) {
    if (!isValidIndex(index))
        return false;
    // Limits the count to the rows that exist: 10 rows from index 3 of 5 removes 2. A negative
    // count removes nothing, yet the result is still true.
    const int removed = std::clamp(count, 0, int(entries.size()) - index);
    entries.remove(index, removed);
    // A default inside the removed range is lost, one behind it slides forward: removing 2 rows at
    // 1 turns default 4 into 2.
    if (defaultIndex >= index && defaultIndex < index + removed)
        defaultIndex = -1;
    else if (defaultIndex >= index + removed)
        defaultIndex -= removed;
    return true;
}

void CustomFieldLookupTable::moveEntryUp(int index) {
    if (index <= 0 || index >= entries.size())
        return;
    entries.swapItemsAt(index, index - 1);
    if (defaultIndex == index)
        defaultIndex = index - 1;
    else if (defaultIndex == index - 1)
        defaultIndex = index;  // the default row moved down by the swap
}

void CustomFieldLookupTable::moveEntryDown(int index) {
    if (index < 0 || index >= entries.size() - 1)
        return;
    entries.swapItemsAt(index, index + 1);
    if (defaultIndex == index)
        defaultIndex = index + 1;
    else if (defaultIndex == index + 1)
        defaultIndex = index;  // the default row moved up by the swap
}

void CustomFieldLookupTable::removeEmptyEntries() {
    // The index advances only past kept rows, since removal brings the next row to the same
    // position. With values "", "A", "" and default 1, the first removal makes the default 0 and
    // the last leaves it there.
    for (int index = 0; index < entries.size();) {
        if (!entries.at(index).value.isEmpty()) {
            ++index;
            continue;
        }
        entries.removeAt(index);
        if (defaultIndex == index)
            defaultIndex = -1;
        else if (defaultIndex > index)
            --defaultIndex;
    }
}

void CustomFieldLookupTable::sortEntries(int order) {
    if (entries.isEmpty() || (order != 0 && order != 1))
        return;
    const auto compare = [order](const CustomFieldLookupEntry &a, const CustomFieldLookupEntry &b) {
        // Descending order swaps the arguments instead of negating the result, so equal rows still
        // compare as not less, which the sort algorithms require.
        return order == 0 ? entryLess(a, b) : entryLess(b, a);
    };
    // With no default to follow, an unstable sort is enough: rows that compare equal have the same
    // value and description.
    if (defaultIndex < 0 || defaultIndex >= entries.size()) {
        std::sort(entries.begin(), entries.end(), compare);
        return;
    }
    const CustomFieldLookupEntry defaultEntry = entries.at(defaultIndex);
    // Each row carries a flag for being the default, because duplicates could not be told apart by
    // their content after sorting.
    QList<std::pair<CustomFieldLookupEntry, bool>> rows;
    for (int index = 0; index < entries.size(); ++index)
        rows.append({entries.at(index), index == defaultIndex});
    std::stable_sort(rows.begin(), rows.end(),
                     [&compare](const auto &a, const auto &b) { return compare(a.first, b.first); });
    entries.clear();
    defaultIndex = -1;
    // The list is rebuilt in sorted order; its size just before the flagged row is appended is
    // that row's new index.
    for (const auto &[entry, isDefault] : rows) {
        if (isDefault && defaultIndex < 0)
            defaultIndex = int(entries.size());
        entries.append(entry);
    }
}

bool CustomFieldLookupTable::containsValue(const QString &value) const {
    // An empty text matches a row whose value has not been filled in yet.
    return std::any_of(entries.cbegin(), entries.cend(),
                       [&value](const CustomFieldLookupEntry &entry) { return entry.value == value; });
}
