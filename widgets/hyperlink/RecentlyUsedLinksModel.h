#pragma once
// CRecentlyUsedLinksModel: one column of distinct link texts, the addresses already used in a
// document's tasks and resources; the hyperlink panel's address lists and the hyperlink cell
// editor's completer show it.

#include <QAbstractListModel>
#include <QStringList>

#include <set>

class IDocument;

class CRecentlyUsedLinksModel : public QAbstractListModel {
    Q_OBJECT

public:
    CRecentlyUsedLinksModel(const std::set<QString> &texts, QObject *parent);

    int rowCount(const QModelIndex &parent = {}) const override;
    // Display and edit roles give the row's text; anything else an invalid value.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QStringList m_texts;  // distinct, in ascending order
};

// Kinds of links collectRecentLinks gathers (flags).
enum ERecentLinkKinds { RecentEmailLinks = 1, RecentWebLinks = 2, RecentDocumentLinks = 4 };

// A new model, child of parent, over the texts of the asked kinds found in the hyperlink,
// address, sub-address and e-mail fields of every task and resource; null without a document or
// project and when nothing was found.
CRecentlyUsedLinksModel *collectRecentLinks(IDocument *document, int kinds, QObject *parent);
