#include "widgets/hyperlink/HyperLinkEditPanel.h"

#include "ui/GuiHelpers.h"
#include "ui/LinkTexts.h"
#include "widgets/hyperlink/RecentlyUsedLinksModel.h"

#include <QButtonGroup>
#include <QCompleter>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {
QVBoxLayout *pageLayout(QWidget *page) {
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

QLabel *addBuddyLabel(QVBoxLayout *layout, const QString &text, QWidget *buddy) {
    auto *label = new QLabel(text, buddy->parentWidget());
    label->setBuddy(buddy);
    layout->addWidget(label);
    layout->addWidget(buddy);
    return label;
}
}  // namespace

CHyperLinkEditPanel::CHyperLinkEditPanel(IDocument *document, const QString &hyperLink, QWidget *parent)
    : QFrame(parent), m_placeButtons(new QButtonGroup(this)), m_pages(new QStackedWidget(this)), m_document(document) {
    initHyperLinkResources();
    m_pages->setObjectName(QStringLiteral("pages"));
    struct Place {
        QString text;
        QIcon icon;
    };
    const Place places[] = {
        {tr("Existing File"), style()->standardIcon(QStyle::SP_FileLinkIcon)},
        {tr("Place In This Document"), QIcon(QStringLiteral(":/GUI/Icons/Task Sheet.png"))},
        {tr("E-mail"), QIcon(QStringLiteral(":/GUI/Icons/e_mail.png"))},
        {tr("Web Page"), QIcon(QStringLiteral(":/GUI/Icons/web_page.png"))},
    };
    auto *buttons = new QVBoxLayout;
    buttons->setSpacing(6);
    m_placeButtons->setExclusive(true);
    for (int id = 0; id < 4; ++id) {
        auto *button = new QToolButton(this);
        button->setObjectName(QStringLiteral("placeButton%1").arg(id));
        button->setText(places[id].text);
        button->setIcon(places[id].icon);
        button->setIconSize(QSize(32, 32));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setArrowType(Qt::NoArrow);
        button->setCheckable(true);
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        m_placeButtons->addButton(button, id);
        if (id > 0)
            buttons->addStretch();
        buttons->addWidget(button);
    }

    m_pages->addWidget(createFilePage());
    m_pages->addWidget(createDocumentPage());
    m_pages->addWidget(createAddressPage(tr("E-mail address:"), tr("Recently used e-mail addresses:"), m_emailEdit,
                                         m_emailList, true));
    m_pages->addWidget(createAddressPage(tr("Http address:"), tr("Recently used http addresses:"), m_webEdit,
                                         m_webList, false));

    auto *grid = new QGridLayout(this);
    grid->addLayout(buttons, 0, 0);
    grid->addWidget(m_pages, 0, 1, 1, 2);
    setMinimumWidth(grid->minimumSize().width() + 20);

    connect(m_placeButtons, &QButtonGroup::idClicked, this, &CHyperLinkEditPanel::onPlaceButtonClicked);
    connect(m_fileTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &CHyperLinkEditPanel::onFileSelectionChanged);
    connect(m_numberEdit, &QLineEdit::textEdited, this, &CHyperLinkEditPanel::onViewSelectionChanged);
    connect(m_viewList, &QListWidget::itemSelectionChanged, this, &CHyperLinkEditPanel::onViewSelectionChanged);
    connect(m_emailEdit, &QLineEdit::textChanged, this, &CHyperLinkEditPanel::setHyperLinkStr);
    connect(m_webEdit, &QLineEdit::textChanged, this, &CHyperLinkEditPanel::setHyperLinkStr);

    if (!hyperLink.isEmpty()) {
        setHyperLink(hyperLink);
    } else {
        m_placeButtons->button(ExistingFilePlace)->setChecked(true);
        m_pages->setCurrentIndex(ExistingFilePlace);
    }
}

QWidget *CHyperLinkEditPanel::createFilePage() {
    auto *page = new QWidget(m_pages);
    m_files = new QFileSystemModel(this);
    m_files->setRootPath(QDir::rootPath());
    m_fileTree = new QTreeView(page);
    m_fileTree->setObjectName(QStringLiteral("fileTree"));
    m_fileTree->setModel(m_files);
    setInactiveHighlightFromActive(m_fileTree);
    pageLayout(page)->addWidget(m_fileTree);
    return page;
}

QWidget *CHyperLinkEditPanel::createDocumentPage() {
    auto *page = new QWidget(m_pages);
    QVBoxLayout *layout = pageLayout(page);
    m_numberEdit = new QLineEdit(page);
    m_numberEdit->setObjectName(QStringLiteral("numberEdit"));
    m_numberEdit->setValidator(new QIntValidator(m_numberEdit));
    addBuddyLabel(layout, tr("Enter the task or resource ID:"), m_numberEdit);
    m_viewList = new QListWidget(page);
    m_viewList->setObjectName(QStringLiteral("viewList"));
    if (const std::shared_ptr<IViewNames> names = installedViewNames()) {
        for (const QUuid &id : names->viewIds()) {
            auto *item = new QListWidgetItem(names->viewIcon(id), names->viewName(id), m_viewList);
            item->setData(Qt::UserRole, id.toString(QUuid::WithBraces));
        }
    }
    m_viewList->sortItems(Qt::AscendingOrder);
    setInactiveHighlightFromActive(m_viewList);
    addBuddyLabel(layout, tr("Select a view in this project:"), m_viewList);
    return page;
}

QWidget *CHyperLinkEditPanel::createAddressPage(const QString &label, const QString &listLabel, QLineEdit *&edit,
                                                QListView *&list, bool email) {
    auto *page = new QWidget(m_pages);
    QVBoxLayout *layout = pageLayout(page);
    edit = new QLineEdit(page);
    edit->setObjectName(email ? QStringLiteral("emailEdit") : QStringLiteral("webEdit"));
    edit->setValidator(new QRegularExpressionValidator(email ? emailAddressPattern() : webAddressPattern(), edit));
    addBuddyLabel(layout, label, edit);
    list = new QListView(page);
    list->setObjectName(email ? QStringLiteral("emailList") : QStringLiteral("webList"));
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionRectVisible(true);
    list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    addBuddyLabel(layout, listLabel, list);
    layout->setStretchFactor(list, 1);
    return page;
}

void CHyperLinkEditPanel::setAddressEdit(QLineEdit *edit) {
    if (edit == m_addressEdit)
        return;
    if (m_addressEdit)
        disconnect(m_addressEdit, &QLineEdit::textEdited, this, &CHyperLinkEditPanel::onAddrTextChanged);
    m_addressEdit = edit;
    if (m_addressEdit)
        connect(m_addressEdit, &QLineEdit::textEdited, this, &CHyperLinkEditPanel::onAddrTextChanged);
}

QString CHyperLinkEditPanel::normalizeDocumentLinkText() {
    QUuid viewId;
    int number = -1;
    if (parseDocumentLink(m_hyperLink, &viewId, &number))
        m_hyperLink = formatDocumentLink(viewId, false, &number);
    return m_hyperLink;
}

void CHyperLinkEditPanel::setHyperLink(const QString &text) {
    if (text == m_hyperLink)
        return;
    const int place = classifyHyperLink(text);
    m_placeButtons->button(place)->setChecked(true);
    m_place = place;
    m_hyperLink = text;
    putIntoAddressEdit();
    setPlace(place);
}

void CHyperLinkEditPanel::setHyperLinkStr(const QString &text) {
    m_hyperLink = text;
    putIntoAddressEdit();
}

void CHyperLinkEditPanel::onAddrTextChanged(const QString &text) {
    m_hyperLink = text;
    refreshCurrentPage();
}

void CHyperLinkEditPanel::onPlaceButtonClicked(int id) {
    setPlace(id);
}

void CHyperLinkEditPanel::setPlace(int place) {
    m_pages->setCurrentIndex(place);
    m_place = place;
    refreshCurrentPage();
}

void CHyperLinkEditPanel::putIntoAddressEdit() {
    if (m_addressEdit && m_addressEdit->text() != m_hyperLink)
        m_addressEdit->setText(m_hyperLink);
}

void CHyperLinkEditPanel::loadUsedAddresses() {
    if (m_usedAddressesLoaded || !m_document)
        return;
    struct List {
        int kinds;
        QLineEdit *edit;
        QListView *list;
        void (CHyperLinkEditPanel::*selected)();
    };
    const List lists[] = {{RecentEmailLinks, m_emailEdit, m_emailList, &CHyperLinkEditPanel::onRecentlyEmailSelected},
                          {RecentWebLinks, m_webEdit, m_webList, &CHyperLinkEditPanel::onRecentlyWwwSelected}};
    for (const List &list : lists) {
        CRecentlyUsedLinksModel *model = collectRecentLinks(m_document, list.kinds, this);
        if (!model)
            continue;
        list.list->setModel(model);
        auto *completer = new QCompleter(model, list.edit);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        list.edit->setCompleter(completer);
        connect(list.list->selectionModel(), &QItemSelectionModel::currentChanged, this, list.selected);
    }
    m_usedAddressesLoaded = true;
}

void CHyperLinkEditPanel::selectView(const QUuid &viewId) {
    for (int row = 0; row < m_viewList->count(); ++row) {
        QListWidgetItem *item = m_viewList->item(row);
        if (QUuid(item->data(Qt::UserRole).toString()) == viewId) {
            m_viewList->setCurrentItem(item);
            item->setSelected(true);
            return;
        }
    }
    const QList<QListWidgetItem *> selected = m_viewList->selectedItems();
    if (selected.size() == 1)
        selected.first()->setSelected(false);
}

void CHyperLinkEditPanel::refreshCurrentPage() {
    if (m_place == EmailPlace || m_place == WebPagePlace)
        loadUsedAddresses();
    switch (m_place) {
    case DocumentPlace: {
        QUuid viewId;
        int number = -1;
        if (parseDocumentLink(m_hyperLink, &viewId, &number)) {
            m_numberEdit->setText(number == -1 ? QString() : QString::number(number));
            selectView(viewId);
        }
        break;
    }
    case EmailPlace:
        if (isEmailAddress(nullptr, m_hyperLink))
            m_emailEdit->setText(m_hyperLink);
        break;
    case WebPagePlace:
        if (isWebAddress(m_hyperLink, nullptr))
            m_webEdit->setText(m_hyperLink);
        break;
    default:
        break;
    }
}

void CHyperLinkEditPanel::onFileSelectionChanged() {
    const QModelIndex current = m_fileTree->currentIndex();
    if (!current.isValid())
        return;
    m_hyperLink = m_files->filePath(current);
    putIntoAddressEdit();
}

void CHyperLinkEditPanel::onViewSelectionChanged() {
    const QList<QListWidgetItem *> selected = m_viewList->selectedItems();
    if (selected.isEmpty())
        return;
    QListWidgetItem *item = selected.first();
    if (QUuid(item->data(Qt::UserRole).toString()).isNull())
        return;
    QString link = QLatin1Char('#') + item->text();
    bool ok = false;
    const int number = m_numberEdit->text().toInt(&ok, 10);
    if (ok)
        link += QLatin1Char('!') + QString::number(number);
    m_hyperLink = link;
    putIntoAddressEdit();
}

void CHyperLinkEditPanel::onRecentlyEmailSelected() {
    const QModelIndex current = m_emailList->currentIndex();
    if (current.isValid())
        m_emailEdit->setText(current.data().toString());
}

void CHyperLinkEditPanel::onRecentlyWwwSelected() {
    const QModelIndex current = m_webList->currentIndex();
    if (current.isValid())
        m_webEdit->setText(current.data().toString());
}
