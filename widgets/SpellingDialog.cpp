#include "widgets/SpellingDialog.h"

#include "engine/IDocument.h"
#include "fields/FieldDocumentAdapter.h"
#include "fields/ResourceFieldAccess.h"
#include "fields/TaskFieldEditing.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "ui/ExceptionReport.h"
#include "ui/GuiHelpers.h"
#include "ui/MessageBox.h"
#include "widgets/HunSpellChecker.h"
#include "widgets/InstalledDictionary.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CSpellingDialog::CSpellingDialog(QWidget *parent, CMisspellings misspellings, IDocument *document)
    : CKvtModalDialog(parent), m_document(document), m_misspellings(std::move(misspellings)),
      m_done(m_misspellings.size(), false) {
    buildForm();
    connect(m_ignore, &QPushButton::clicked, this, &CSpellingDialog::onIgnoreClicked);
    connect(m_ignoreAll, &QPushButton::clicked, this, &CSpellingDialog::onIgnoreAllClicked);
    connect(m_change, &QPushButton::clicked, this, &CSpellingDialog::onChangeClicked);
    connect(m_changeAll, &QPushButton::clicked, this, &CSpellingDialog::onChangeAllClicked);
    connect(m_add, &QPushButton::clicked, this, &CSpellingDialog::onAddClicked);
    connect(m_suggestions, &QListWidget::currentRowChanged, this, &CSpellingDialog::onSuggestionSelected);
    layout()->activate();
    setFixedSize(minimumSizeHint());
    showMisspelling(0);
}

void CSpellingDialog::buildForm() {
    setObjectName(QStringLiteral("dlgSpelling"));
    setWindowTitle(tr("Spelling"));
    auto *grid = new QGridLayout(this);

    const auto label = [this](const char *name, const QString &text) {
        auto *widget = new QLabel(text, this);
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    const auto lineEdit = [this](const char *name) {
        auto *widget = new QLineEdit(this);
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    const auto button = [this](const char *name, const QString &text) {
        auto *widget = new QPushButton(text, this);
        widget->setObjectName(QLatin1String(name));
        widget->setAutoDefault(false);
        return widget;
    };

    QLabel *notInDictionaryLabel = label("lbNotInDict", tr("Not in dictionary:"));
    m_notInDictionary = lineEdit("edNotInDict");
    QLabel *changeToLabel = label("lbChangeTo", tr("Change to:"));
    m_changeTo = lineEdit("edChangeTo");
    m_suggestionsLabel = label("lbSuggestions", tr("Suggestions:"));
    m_suggestionsLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_suggestions = new QListWidget(this);
    m_suggestions->setObjectName(QStringLiteral("lwSuggestions"));
    m_suggestions->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_suggestions->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_suggestions->setDropIndicatorShown(false);
    m_suggestions->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_suggestions->setSelectionRectVisible(true);
    setInactiveHighlightFromActive(m_suggestions);
    QLabel *foundInLabel = label("lbFoundIn", tr("Found in:"));
    m_foundIn = lineEdit("edFoundIn");
    m_foundIn->setReadOnly(true);

    notInDictionaryLabel->setBuddy(m_notInDictionary);
    changeToLabel->setBuddy(m_changeTo);
    m_suggestionsLabel->setBuddy(m_suggestions);
    foundInLabel->setBuddy(m_foundIn);

    // The middle column is wide enough for a sentence of suggestions and "Notes from Task 1234".
    grid->setColumnMinimumWidth(1, 260);
    m_suggestions->setMinimumHeight(140);

    grid->addWidget(notInDictionaryLabel, 0, 0);
    grid->addWidget(m_notInDictionary, 0, 1);
    grid->addWidget(changeToLabel, 1, 0);
    grid->addWidget(m_changeTo, 1, 1);
    grid->addWidget(m_suggestionsLabel, 2, 0);
    grid->addWidget(m_suggestions, 2, 1);
    grid->addWidget(foundInLabel, 3, 0);
    grid->addWidget(m_foundIn, 3, 1);

    auto *buttons = new QVBoxLayout;
    m_ignore = button("btnIgnore", tr("I&gnore"));
    m_ignoreAll = button("btnIgnoreAll", tr("Ig&nore All"));
    m_change = button("btnChange", tr("&Change"));
    m_changeAll = button("btnChangeAll", tr("Chang&e All"));
    m_add = button("btnAdd", tr("&Add"));
    m_close = new QDialogButtonBox(QDialogButtonBox::Close, Qt::Vertical, this);
    m_close->setObjectName(QStringLiteral("bbCancel"));
    for (QWidget *widget : {static_cast<QWidget *>(m_ignore), static_cast<QWidget *>(m_ignoreAll),
                            static_cast<QWidget *>(m_change), static_cast<QWidget *>(m_changeAll),
                            static_cast<QWidget *>(m_add), static_cast<QWidget *>(m_close)})
        buttons->addWidget(widget);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 2, 4, 1);
    // Which dictionary the words are checked against.
    QLabel *dictionary = label("lbDictionary", tr("Dictionary: %1").arg(dictionaryDisplayName(
                                                   CHunSpellChecker::instance().dictionaryPath())));
    grid->addWidget(dictionary, 4, 0, 1, 3);
    connect(m_close, &QDialogButtonBox::rejected, this, &QDialog::reject);

    QWidget::setTabOrder(m_changeTo, m_suggestions);
    QWidget::setTabOrder(m_suggestions, m_ignore);
    QWidget::setTabOrder(m_ignore, m_ignoreAll);
    QWidget::setTabOrder(m_ignoreAll, m_change);
    QWidget::setTabOrder(m_change, m_changeAll);
    QWidget::setTabOrder(m_changeAll, m_add);
    QWidget::setTabOrder(m_add, m_close);
    QWidget::setTabOrder(m_close, m_notInDictionary);
    QWidget::setTabOrder(m_notInDictionary, m_foundIn);
}

void CSpellingDialog::showMisspelling(int index) {
    if (index < 0 || index >= int(m_misspellings.size()))
        return;
    const CMisspelling &record = m_misspellings[std::size_t(index)];
    const QString word = record.word();
    m_notInDictionary->setText(word);
    m_changeTo->clear();
    m_foundIn->clear();
    m_suggestions->clear();

    const QStringList suggestions = CHunSpellChecker::instance().suggestions(word);
    m_suggestions->addItems(suggestions);
    const bool any = !suggestions.isEmpty();
    for (QWidget *widget : {static_cast<QWidget *>(m_suggestions), static_cast<QWidget *>(m_suggestionsLabel),
                            static_cast<QWidget *>(m_change), static_cast<QWidget *>(m_changeAll)})
        widget->setEnabled(any);

    runReportingExceptions([&] {
        IProject *project = m_document ? m_document->GetProject() : nullptr;
        if (!project)
            return;
        const QString fieldTitle = getColumnName(record.field, true);
        if (record.kind == CMisspelling::Task)
            m_foundIn->setText(tr("%1 from Task %2").arg(fieldTitle).arg(project->GetTask(record.object)->GetNumber()));
        else
            m_foundIn->setText(
                tr("%1 from Resource %2").arg(fieldTitle).arg(project->GetResource(record.object)->GetNumber()));
    });
    if (any)
        m_suggestions->setCurrentRow(0);
    m_current = index;
}

void CSpellingDialog::moveOn() {
    const CHunSpellChecker &checker = CHunSpellChecker::instance();
    for (int next = m_current + 1; next < int(m_misspellings.size()); ++next) {
        // Words changed or ignored with "Ignore All", and words learned meanwhile, are done.
        if (!m_done[std::size_t(next)] && !checker.isCorrect(m_misspellings[std::size_t(next)].word())) {
            showMisspelling(next);
            return;
        }
    }
    finish();
}

void CSpellingDialog::finish() {
    m_current = int(m_misspellings.size());
    showInformationMessage(tr("Project has finished checking the spelling in this project."));
    reject();
}

void CSpellingDialog::correct(int index, const QString &text) {
    CMisspelling &record = m_misspellings[std::size_t(index)];
    const int oldEnd = record.start + record.length;
    const int shift = record.length - int(text.size());
    QString fieldText = record.fieldText;
    fieldText.replace(record.start, record.length, text);
    for (std::size_t other = 0; other < m_misspellings.size(); ++other) {
        CMisspelling &sibling = m_misspellings[other];
        if (int(other) == index || !sibling.sameFieldAs(record))
            continue;
        sibling.fieldText = fieldText;
        if (sibling.start >= oldEnd)
            sibling.start -= shift;
    }
    record.fieldText = fieldText;
    record.length = int(text.size());
    m_done[std::size_t(index)] = true;
    writeField(record);
}

void CSpellingDialog::writeField(const CMisspelling &record) {
    runReportingExceptions([&] {
        IProject *project = m_document ? m_document->GetProject() : nullptr;
        if (!project)
            return;
        CFieldDocumentAdapter fields(m_document);
        if (record.kind == CMisspelling::Task)
            setTaskFieldValue(record.field, project->GetTask(record.object), &fields, QVariant(record.fieldText));
        else
            setResourceFieldValue(record.field, project->GetResource(record.object), &fields,
                                  QVariant(record.fieldText));
    });
}

void CSpellingDialog::markLaterDone(const QString &word) {
    for (std::size_t later = std::size_t(m_current) + 1; later < m_misspellings.size(); ++later)
        if (m_misspellings[later].word() == word)
            m_done[later] = true;
}

void CSpellingDialog::onIgnoreClicked() {
    moveOn();
}

void CSpellingDialog::onIgnoreAllClicked() {
    if (m_current < int(m_misspellings.size()))
        markLaterDone(m_misspellings[std::size_t(m_current)].word());
    moveOn();
}

void CSpellingDialog::onChangeClicked() {
    if (m_current >= int(m_misspellings.size()) || m_changeTo->text().isEmpty())
        return;
    correct(m_current, m_changeTo->text());
    moveOn();
}

void CSpellingDialog::onChangeAllClicked() {
    if (m_current >= int(m_misspellings.size()) || m_changeTo->text().isEmpty())
        return;
    const QString word = m_misspellings[std::size_t(m_current)].word();
    const QString text = m_changeTo->text();
    correct(m_current, text);
    for (std::size_t later = std::size_t(m_current) + 1; later < m_misspellings.size(); ++later)
        if (!m_done[later] && m_misspellings[later].word() == word)
            correct(int(later), text);
    moveOn();
}

void CSpellingDialog::onAddClicked() {
    const QString word = m_notInDictionary->text();
    if (word.isEmpty())
        return;
    CHunSpellChecker::instance().addWord(word);
    moveOn();
}

void CSpellingDialog::onSuggestionSelected(int row) {
    const QListWidgetItem *item = row >= 0 ? m_suggestions->item(row) : nullptr;
    if (!item)
        return;
    m_changeTo->setText(item->text());
    m_changeTo->setFocus();
}
