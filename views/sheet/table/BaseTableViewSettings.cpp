// CBaseTableView: the sheet's layout in its View_Settings row (header states and the view state
// stream) and the named column tables beside it.
//
// The stream in Hidden_Objects is ViewStateStream.h's.

#include "views/sheet/table/BaseTableView.h"

#include "engine/IDocument.h"
#include "storage/ISqlStorage.h"
#include "storage/SqlQuery.h"
#include "views/sheet/models/BaseProxyModel.h"
#include "views/sheet/models/BaseTableModel.h"
#include "views/sheet/table/BaseTableViewHeader.h"
#include "views/sheet/table/ViewStateStream.h"


namespace {
const QString kInsertSql = QStringLiteral("INSERT INTO View_Settings (View_ID) VALUES (:View_ID);");
// Settings stored as they are now are not written again: the window stores them before every
// save and auto-save, and each write is logged for undo.
const QString kUpdateSql = QStringLiteral(
    "UPDATE View_Settings SET Vertical_Header = :Vertical_Header, Horizontal_Header = :Horizontal_Header, "
    "Hidden_Objects = :Hidden_Objects WHERE View_ID = :View_ID AND (Vertical_Header IS NOT :Vertical_Header OR "
    "Horizontal_Header IS NOT :Horizontal_Header OR Hidden_Objects IS NOT :Hidden_Objects);");
const QString kSelectSql = QStringLiteral(
    "SELECT Vertical_Header, Horizontal_Header, Hidden_Objects FROM View_Settings WHERE (View_ID = :View_ID);");

}  // namespace

void CBaseTableView::insertViewSettingsRow() {
    const QUuid id = getViewClassId();
    ISqlStorage *storage = m_document ? m_document->GetStorage() : nullptr;
    if (id.isNull() || !storage)
        return;
    CSqlQueryPtr query = storage->GetQuery(kInsertSql);
    query->bindValue(QStringLiteral(":View_ID"), id.toString());
    query->execute();
}

QByteArray CBaseTableView::viewStateBlob() const {
    auto *self = const_cast<CBaseTableView *>(this);
    return writeViewState(
        {&self->m_hiddenObjects, &self->m_findSettings, m_tableModel, m_proxyModel, &self->m_userSizedColumns});
}

bool CBaseTableView::readViewStateBlob(const QByteArray &blob) {
    return readViewState(blob, {&m_hiddenObjects, &m_findSettings, m_tableModel, m_proxyModel, &m_userSizedColumns});
}

void CBaseTableView::saveViewState() {
    const QUuid id = getViewClassId();
    ISqlStorage *storage = m_document ? m_document->GetStorage() : nullptr;
    if (id.isNull() || !storage)
        return;
    CSqlQueryPtr query = storage->GetQuery(kUpdateSql);
    query->bindValue(QStringLiteral(":View_ID"), id.toString());
    query->bindValue(QStringLiteral(":Vertical_Header"), verticalHeader()->saveState());
    query->bindValue(QStringLiteral(":Horizontal_Header"), horizontalHeader()->saveState());
    query->bindValue(QStringLiteral(":Hidden_Objects"), viewStateBlob());
    query->execute();
    CBaseTableViewHeader *header = columnHeader();
    if (header && header->columnContainer())
        header->columnContainer()->saveTables(id, storage);
}

void CBaseTableView::restoreViewState() {
    const QUuid id = getViewClassId();
    ISqlStorage *storage = m_document ? m_document->GetStorage() : nullptr;
    if (id.isNull() || !storage)
        return;
    QByteArray vertical, horizontal, state;
    try {
        CSqlQueryPtr query = storage->GetQuery(kSelectSql);
        query->bindValue(QStringLiteral(":View_ID"), id.toString());
        if (!query->exec() || !query->next())
            return;
        vertical = query->value(0).toByteArray();
        horizontal = query->value(1).toByteArray();
        state = query->value(2).toByteArray();
    } catch (const std::exception &) {
        return;  // a failed read leaves the default layout
    }
    if (!vertical.isEmpty())
        verticalHeader()->restoreState(vertical);
    if (!horizontal.isEmpty())
        horizontalHeader()->restoreState(horizontal);
    if (CBaseTableViewHeader *header = columnHeader())
        header->syncWithContainer();
    // The widths the user set come back as stored; the others (kept with the document or the
    // defaults the header went back to) widen to the texts the sheet shows now, as on a new sheet.
    m_userSizedColumns.clear();
    if (!readViewStateBlob(state) && !horizontal.isEmpty())
        takeRestoredWidthsAsSized();
    fitColumnsToTexts();
    viewport()->update();
}
