#pragma once
// CHyperLinkEditPanel: builds a hyperlink text by kind of target. Four place buttons on the left
// (existing file, place in this document, e-mail, web page) switch a page stack on the right: a
// file tree, a view list with an object number, and e-mail and web address edits with the
// addresses already used in the document. An outside address edit may mirror the text: what the
// user types there reaches the panel (textEdited only), and the panel writes the text it builds
// into it. The hyperlink dialog and the hyperlink cell editor's browse pop-up show the panel.

#include "widgets/hyperlink/HyperLinkPlace.h"

#include <QFrame>
#include <QString>
#include <QUuid>

class IDocument;
class QAbstractButton;
class QButtonGroup;
class QFileSystemModel;
class QLineEdit;
class QListView;
class QListWidget;
class QStackedWidget;
class QTreeView;

class CHyperLinkEditPanel : public QFrame {
    Q_OBJECT

public:
    CHyperLinkEditPanel(IDocument *document, const QString &hyperLink, QWidget *parent = nullptr);

    // The outside edit that mirrors the text (null: none).
    void setAddressEdit(QLineEdit *edit);
    QLineEdit *addressEdit() const { return m_addressEdit; }

    const QString &hyperLink() const { return m_hyperLink; }
    int currentPlace() const { return m_place; }
    // A document link rewritten with the view identifier in braces; the text is returned.
    QString normalizeDocumentLinkText();

public slots:
    // Classifies the text, checks its place button and shows its page.
    void setHyperLink(const QString &text);

private slots:
    void setHyperLinkStr(const QString &text);
    void onAddrTextChanged(const QString &text);
    void onPlaceButtonClicked(int id);
    void onFileSelectionChanged();
    void onViewSelectionChanged();
    void onRecentlyEmailSelected();
    void onRecentlyWwwSelected();

private:
    QWidget *createFilePage();
    QWidget *createDocumentPage();
    QWidget *createAddressPage(const QString &label, const QString &listLabel, QLineEdit *&edit, QListView *&list,
                               bool email);
    void setPlace(int place);
    void refreshCurrentPage();
    void loadUsedAddresses();
    void selectView(const QUuid &viewId);
    void putIntoAddressEdit();

    QLineEdit *m_addressEdit = nullptr;  // outside, not owned; may be null
    QButtonGroup *m_placeButtons;        // ids 0-3
    QStackedWidget *m_pages;
    QTreeView *m_fileTree = nullptr;
    QFileSystemModel *m_files = nullptr;
    QLineEdit *m_numberEdit = nullptr;   // task or resource number
    QListWidget *m_viewList = nullptr;   // view kinds; Qt::UserRole holds the identifier text
    QLineEdit *m_emailEdit = nullptr;
    QListView *m_emailList = nullptr;
    QLineEdit *m_webEdit = nullptr;
    QListView *m_webList = nullptr;
    QString m_hyperLink;                 // the text being built
    int m_place = ExistingFilePlace;     // the page shown
    IDocument *m_document;               // not owned; may be null
    bool m_usedAddressesLoaded = false;  // the address lists are built once
};
