#include "dialogs/settings/SpellCustomDictionaries.h"

#include "dialogs/settings/SpellDictionariesListMdl.h"
#include "ui/ExceptionReport.h"
#include "ui/FileDialogs.h"
#include "ui/MessageBox.h"
#include "widgets/HunSpellChecker.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSpacerItem>
#include <QTableView>

namespace {
QString customDictsFormText(const char *text) { return QCoreApplication::translate("dlgCusomDictionaries", text); }
QString customDictsText(const char *text) { return QCoreApplication::translate("CSpellCustomDictionaries", text); }
}  // namespace

CSpellCustomDictionaries::CSpellCustomDictionaries(QWidget *parent, QAbstractItemModel *model)
    : CKvtModalDialog(parent) {
    setObjectName(QStringLiteral("dlgCusomDictionaries"));
    setWindowTitle(customDictsFormText("Custom Dictionaries"));
    setLayoutDirection(Qt::LeftToRight);
    resize(384, 241);
    auto *grid = new QGridLayout(this);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("tvDictsList"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setDropIndicatorShown(false);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_edit = new QPushButton(customDictsFormText("E&dit Word List..."), this);
    m_edit->setObjectName(QStringLiteral("btnEdit"));
    // Editing a dictionary's word list has no behaviour: the button is not offered.
    m_edit->setVisible(false);
    m_add = new QPushButton(customDictsFormText("&Add.."), this);
    m_add->setObjectName(QStringLiteral("btnAdd"));
    m_remove = new QPushButton(customDictsFormText("&Remove"), this);
    m_remove->setObjectName(QStringLiteral("btnRemove"));
    m_pathLabel = new QLabel(customDictsFormText("File path:"), this);
    m_pathLabel->setObjectName(QStringLiteral("lbFilePath"));
    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("edFilePath"));
    m_path->setReadOnly(true);
    m_pathLabel->setBuddy(m_path);
    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, Qt::Horizontal, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    buttons->setStyleSheet(QStringLiteral("QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 1; }"));
    grid->addWidget(m_table, 0, 0, 4, 2);
    grid->addWidget(m_edit, 0, 2);
    grid->addWidget(m_add, 1, 2);
    grid->addWidget(m_remove, 2, 2);
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 2);
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(m_pathLabel);
    pathRow->addWidget(m_path);
    grid->addLayout(pathRow, 4, 0, 1, 3);
    grid->addWidget(line, 5, 0, 1, 3);
    grid->addWidget(buttons, 7, 2);
    for (QWidget *widget : {static_cast<QWidget *>(m_edit), static_cast<QWidget *>(m_add),
                            static_cast<QWidget *>(m_remove), static_cast<QWidget *>(m_pathLabel),
                            static_cast<QWidget *>(m_path)})
        widget->setEnabled(false);
    setTabOrder(m_table, m_add);
    setTabOrder(m_add, m_remove);
    setTabOrder(m_remove, m_edit);
    setTabOrder(m_edit, buttons);
    setTabOrder(buttons, m_path);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    m_proxy = new QSortFilterProxyModel(this);
    m_proxy->setSourceModel(model);
    m_table->setModel(m_proxy);
    m_table->sortByColumn(0, Qt::AscendingOrder);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(20);
    m_table->resizeColumnToContents(0);

    connect(m_add, &QPushButton::clicked, this, &CSpellCustomDictionaries::onAddAddClicked);
    connect(m_edit, &QPushButton::clicked, this, &CSpellCustomDictionaries::onEditClicked);
    connect(m_remove, &QPushButton::clicked, this, &CSpellCustomDictionaries::onRemoveClicked);
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CSpellCustomDictionaries::onSelect);

    const QVariant current =
        model ? model->index(0, 0).data(CSpellDictionariesListMdl::CurrentDictionaryRole) : QVariant();
    if (current.typeId() == QMetaType::Int) {
        const QModelIndex row = m_proxy->mapFromSource(model->index(current.toInt(), 0));
        m_table->selectionModel()->setCurrentIndex(
            row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_table->scrollTo(row);
    }
}

void CSpellCustomDictionaries::onSelect(const QItemSelection &selected, const QItemSelection &) {
    runReportingExceptions([&] {
        m_add->setEnabled(!selected.indexes().isEmpty());
        if (!m_add->isEnabled())
            return;
        const int row = selected.indexes().first().row();
        const QModelIndex file = m_proxy->index(row, 1);
        const bool hasFile = !file.data(Qt::DisplayRole).toString().isEmpty();
        m_edit->setEnabled(hasFile);
        m_remove->setEnabled(hasFile);
        m_add->setText(hasFile ? customDictsText("Ch&ange...") : customDictsText("&Add..."));
        m_pathLabel->setEnabled(hasFile);
        m_path->setEnabled(hasFile);
        m_path->setText(file.data(CSpellDictionariesListMdl::DictionaryPathRole).toString());
    });
}

void CSpellCustomDictionaries::setFirstSelectedPath(const QVariant &path) {
    const QModelIndexList rows = m_table->selectionModel()->selectedIndexes();
    m_proxy->setData(m_proxy->index(rows.first().row(), 1), path, Qt::EditRole);
    onSelect(m_table->selectionModel()->selection(), QItemSelection());
    m_table->setFocus();
}

void CSpellCustomDictionaries::onAddAddClicked() {
    runReportingExceptions([this] {
        if (m_table->selectionModel()->selectedIndexes().isEmpty())
            return;
        const QString path = chooseDictionaryFile();
        if (path.isEmpty())
            return;
        setFirstSelectedPath(path);
    });
}

void CSpellCustomDictionaries::onEditClicked() {}

void CSpellCustomDictionaries::onRemoveClicked() {
    runReportingExceptions([this] {
        if (m_table->selectionModel()->selectedIndexes().isEmpty())
            return;
        setFirstSelectedPath(QVariant());
    });
}

QString CSpellCustomDictionaries::chooseDictionaryFile() {
    const QStringList chosen = getOpenFileNamesInLastDir(nullptr, QString(), lastDirectory(),
                                                         customDictsText("Hunspell dictionaries (*.dic)"), false,
                                                         nullptr, QFileDialog::DontResolveSymlinks);
    const QString path = chosen.value(0);
    if (path.isEmpty())
        return QString();
    QString error;
    if (!CHunSpellChecker::instance().checkDictionary(path, &error)) {
        showWarningMessage(error);
        return QString();
    }
    return path;
}
