#pragma once
// CSpellCustomDictionaries: the Custom Dictionaries dialog. It lists every entry of the Options
// dialog's dictionary list, with or without a file, and attaches a Hunspell dictionary file to
// the selected entry (Add or Change), or takes it off (Remove). A file is attached only after the
// spell checker could load it. The edits stay in the list model; the Options dialog's OK stores
// them. "Edit Word List" has no behaviour and stays hidden.

#include "widgets/KvtModalDialog.h"

class QAbstractItemModel;
class QItemSelection;
class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

class CSpellCustomDictionaries : public CKvtModalDialog {
    Q_OBJECT

public:
    // model: the Options dialog's CSpellDictionariesListMdl, not owned.
    CSpellCustomDictionaries(QWidget *parent, QAbstractItemModel *model);

    // Asks for a .dic file; its path when the spell checker accepts it, else empty (a rejected
    // file is named in a warning box).
    QString chooseDictionaryFile();

private slots:
    void onAddAddClicked();
    void onEditClicked();
    void onRemoveClicked();
    void onSelect(const QItemSelection &selected, const QItemSelection &deselected);

private:
    void setFirstSelectedPath(const QVariant &path);

    QSortFilterProxyModel *m_proxy = nullptr;  // every entry, sorted by language
    QTableView *m_table = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_remove = nullptr;
    QLabel *m_pathLabel = nullptr;
    QLineEdit *m_path = nullptr;
};
