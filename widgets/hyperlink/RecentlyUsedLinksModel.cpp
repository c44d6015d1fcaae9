#include "widgets/hyperlink/RecentlyUsedLinksModel.h"

#include "engine/IDocument.h"
#include "fields/FieldDocumentAdapter.h"
#include "fields/ResourceFieldAccess.h"
#include "fields/TaskFieldText.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "ui/LinkTexts.h"

#include <array>

CRecentlyUsedLinksModel::CRecentlyUsedLinksModel(const std::set<QString> &texts, QObject *parent)
    : QAbstractListModel(parent), m_texts(texts.begin(), texts.end()) {}

int CRecentlyUsedLinksModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_texts.size());
}

QVariant CRecentlyUsedLinksModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.column() != 0 || index.row() < 0 || index.row() >= m_texts.size())
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return m_texts.at(index.row());
}

namespace {
// Hyperlink, address, sub-address, e-mail.
constexpr std::array<e_ColumnType, 4> LinkFields = {0x000D, 0x000E, 0x000F, 0x2006};

void addLink(std::set<QString> &found, int kinds, const QString &text) {
    if (text.isEmpty())
        return;
    if ((kinds & RecentEmailLinks) && isEmailAddress(nullptr, text))
        found.insert(text);
    else if ((kinds & RecentWebLinks) && isWebAddress(text, nullptr))
        found.insert(text);
    else if ((kinds & RecentDocumentLinks) && parseDocumentLink(text, nullptr, nullptr))
        found.insert(text);
}
}  // namespace

CRecentlyUsedLinksModel *collectRecentLinks(IDocument *document, int kinds, QObject *parent) {
    IProject *project = document && document->GetScheduleEngine() ? document->GetProject() : nullptr;
    if (!project)
        return nullptr;
    CFieldDocumentAdapter fields(document);
    const QVariant noOption;
    std::set<QString> found;
    for (ITask *task : project->GetTasksList())
        for (const e_ColumnType field : LinkFields)
            addLink(found, kinds, taskFieldText(field, task, &fields, false, &noOption, false));
    for (IResource *resource : project->GetResourcesList())
        for (const e_ColumnType field : LinkFields)
            addLink(found, kinds, resourceFieldText(field, resource, &fields));
    return found.empty() ? nullptr : new CRecentlyUsedLinksModel(found, parent);
}
