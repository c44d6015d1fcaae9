#include "views/sheet/models/BaseResourceModelImpl.h"
#include "fields/ColumnTypes.h"

#include "views/sheet/models/IndicatorPixmap.h"

#include "fields/FieldDocumentAdapter.h"
#include "fields/ResourceFieldAccess.h"
#include "model/IResource.h"

#include <QPainter>
#include <QTextDocument>

namespace {


}  // namespace

CBaseResourceModelImpl::CIndicatorsHolder::CIndicatorsHolder() {
    for (int i = 0; i < Count; ++i) {
        pixmaps[i] = indicatorPixmap(path(i));
        maxHeight = std::max(maxHeight, pixmaps[i].height());
    }
}

QString CBaseResourceModelImpl::CIndicatorsHolder::path(int index) {
    static const char *const paths[Count] = {":/GUI/Icons/notes.png", ":/GUI/Icons/hyperlink.png",
                                             ":/GUI/Icons/share_res.png"};
    return QString::fromLatin1(paths[index]);
}

CBaseResourceModelImpl::CBaseResourceModelImpl() : m_indicators(CIndicatorsHolder::instance()) {}

CBaseResourceModelImpl::~CBaseResourceModelImpl() = default;

QString CBaseResourceModelImpl::getResourceFieldText(IResource *resource, e_ColumnType type) const {
    CFieldDocumentAdapter document(getDocument());
    return resourceFieldText(type, resource, &document);
}

QVariant CBaseResourceModelImpl::getResourceFieldEditorData(const QModelIndex &index, IResource *resource,
                                                            e_ColumnType type, QAbstractItemModel *model) const {
    CFieldDocumentAdapter document(getDocument());
    return resourceFieldData(&document, resource, type, model, index);
}

QString CBaseResourceModelImpl::getResourceToolTip(e_ColumnType type, const IModelColumnsTextData *texts,
                                                   IResource *resource) const {
    if (!texts || !resource)
        return {};
    if (type != ColumnType::Indicators)
        return texts->getColumnDescription(type);
    if (resource->GetNotes().isEmpty())
        return {};
    const QString text = texts->getColumnName(ColumnType::Notes, true) + QStringLiteral(": ") + resource->GetNotes();
    // Notes are user text: a note that a tool tip would take for markup is shown as written.
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

void CBaseResourceModelImpl::setResourceFieldData(const QVariant &value, e_ColumnType type, IResource *resource) {
    if (type == 0 || !resource || !value.isValid())
        return;
    CFieldDocumentAdapter document(getDocument());
    setResourceFieldValue(type, resource, &document, value);
}

bool CBaseResourceModelImpl::isPoolResource(const IResource *resource) {
    return resource && !resource->GetExternalPath().isEmpty() && resource->GetExternalID().value() != 0;
}

int CBaseResourceModelImpl::indicatorFlags(const IResource *resource) {
    if (!resource)
        return 0;
    int flags = 0;
    if (!resource->GetNotes().isEmpty())
        flags |= CIndicatorsHolder::Notes;
    if (!resource->GetHyperlink().isEmpty() || !resource->GetHyperlinkAddress().isEmpty() ||
        !resource->GetHyperlinkSubAddress().isEmpty())
        flags |= CIndicatorsHolder::Hyperlink;
    if (isPoolResource(resource))
        flags |= CIndicatorsHolder::PoolResource;
    return flags;
}

QPixmap CBaseResourceModelImpl::getIndicatorsPixmap(IResource *resource) const {
    const int flags = indicatorFlags(resource);
    if (flags == 0)
        return {};
    CIndicatorsHolder &holder = *m_indicators;
    if (flags == holder.lastFlags)
        return holder.lastComposite;
    // Bit 2 is the first pixmap: flag of pixmap i is 2 << i.
    int width = 0;
    for (int i = 0; i < CIndicatorsHolder::Count; ++i)
        if (flags & (2 << i))
            width += holder.pixmaps[i].width();
    QPixmap composite;
    if (width > 0 && holder.maxHeight > 0) {
        composite = QPixmap(width, holder.maxHeight);
        composite.fill(Qt::transparent);
        QPainter painter(&composite);
        int x = 0;
        for (int i = 0; i < CIndicatorsHolder::Count; ++i) {
            if (!(flags & (2 << i)))
                continue;
            painter.drawPixmap(x, 0, holder.pixmaps[i]);
            x += holder.pixmaps[i].width();
        }
    }
    holder.lastFlags = flags;
    holder.lastComposite = composite;
    return composite;
}
