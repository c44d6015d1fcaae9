// Hyperlink cells: Hyperlink, Address, SubAddress and E-mail columns; links opened once are
// drawn as visited in every sheet for the rest of the process.

#include "views/sheet/models/BaseTableModel.h"

#include "ui/HyperlinkOpener.h"

namespace {

QSet<QString> &visitedLinks() {
    static QSet<QString> links;
    return links;
}

constexpr int HyperlinkType = 0x000D, AddressType = 0x000E, SubAddressType = 0x000F, EmailType = 0x2006;

}  // namespace

bool CBaseTableModel::isHyperlinkCell(const QModelIndex &index) const {
    if (!isValidIndex(index))
        return false;
    const int type = columnType(index.column());
    return type == HyperlinkType || type == AddressType || type == SubAddressType || type == EmailType;
}

bool CBaseTableModel::isVisitedLink(const QString &text) { return visitedLinks().contains(text); }

bool CBaseTableModel::followLink(const QString &text) {
    if (text.isEmpty() || !openHyperlink(text))
        return false;
    visitedLinks().insert(text);
    return true;
}

void CBaseTableModel::followHyperlinkAt(const QModelIndex &index) {
    if (!isHyperlinkCell(index))
        return;
    const QString text = displayData(index).toString();
    if (text.isEmpty())
        return;
    const int type = columnType(index.column());
    if (followLink(text) || (type != HyperlinkType && type != AddressType))
        return;
    const int fallback = m_columns.positionOf(type == HyperlinkType ? AddressType : HyperlinkType);
    const QModelIndex other = this->index(index.row(), fallback);
    if (!other.isValid())
        return;
    const QString otherText = displayData(other).toString();
    if (!otherText.isEmpty())
        followLink(otherText);
}
