#include "dialogs/fields/FormulaDlg.h"

#include "dialogs/fields/DialogForm.h"
#include "fields/ColumnCatalogue.h"
#include "fields/FieldKinds.h"
#include "fields/FieldNames.h"
#include "fields/KvtScripter.h"
#include "fields/ScriptFormula.h"
#include "fields/UserColumnFieldDocument.h"
#include "ui/GuiHelpers.h"
#include "ui/MessageBox.h"

#include <QCoreApplication>
#include <QAction>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>
#include <array>

namespace {

QString formulaFormText(const char *text) { return QCoreApplication::translate("dlgFormula", text); }
QString formulaDialogText(const char *text) { return QCoreApplication::translate("CFormulaDlg", text); }

struct OperatorButton {
    const char *objectName;
    const char *caption;
    const char *title;
    const char *explanation;
    int minimumWidth;
};

// The operator buttons in their five groups.
const std::array<std::array<OperatorButton, 4>, 5> kOperatorGroups = {{
    {{{"tbToken_Addition", "+", "Addition", "Adds two numbers or joins two texts, e.g. [Cost] + 100.", 25},
      {"tbToken_Substract", "-", "Subtraction", "Subtracts the second number from the first, e.g. [Finish] - [Start].", 25},
      {"tbToken_Multiplication", "*", "Multiplication ", "Multiplies two numbers, e.g. [Work] * 2.", 25},
      {"tbToken_Division", "/", "Division", "Divides the first number by the second, e.g. [Duration] / 3600.", 25}}},
    {{{"tbToken_Mod", "%", "Modulus (modular division)", "The remainder of a division, e.g. [ID] % 2.", 35},
      {"tbToken_Exp", "^", "Exponentiation", "In formulas ^ combines the bits of two whole numbers (exclusive or); for powers use Math.pow( x, y ), e.g. Math.pow([Work], 2).", 25},
      {}, {}}},
    {{{"tbToken_ParenthesisOpened", "(", "Opening parenthesis", "Starts a group that is computed first, e.g. ([Cost] + 1) * 2.", 25},
      {"tbToken_ParenthesisClosed", ")", "Closing parenthesis", "Ends a group that is computed first, e.g. ([Cost] + 1) * 2.", 25},
      {}, {}}},
    {{{"tbToken_Equal", "==", "Equals", "True when both sides are equal, e.g. [Priority] == 500.", 25},
      {"tbToken_NonEqual", "!=", "Not equals", "True when the sides differ, e.g. [Priority] != 500.", 25},
      {"tbToken_Less", "<", "Less than", "True when the left side is smaller, e.g. [Cost] < 1000.", 25},
      {"tbToken_Greater", ">", "Greater than", "True when the left side is larger, e.g. [Cost] > 1000.", 25}}},
    {{{"tbToken_LogicAnd", "&&&&", "Logical AND", "True when both sides are true, e.g. [Cost] > 0 && [Work] > 0.", 35},
      {"tbToken_LogicOr", "||", "Logical OR", "True when either side is true, e.g. [Cost] > 0 || [Work] > 0.", 35},
      {"tbToken_LogicNot", "!", "Logical NOT", "True when the operand is false, e.g. !([Cost] > 0).", 35},
      {}}},
}};

// The field menu's categories in the order the menu shows them.
enum FieldCategory { Cost, Date, Duration, Flag, IdCode, Number, Project, Text, Work, Other, CategoryCount };

const char *const kCategoryTitles[CategoryCount] = {
    QT_TRANSLATE_NOOP("CFormulaDlg", "Cost"),     QT_TRANSLATE_NOOP("CFormulaDlg", "Date"),
    QT_TRANSLATE_NOOP("CFormulaDlg", "Duration"), QT_TRANSLATE_NOOP("CFormulaDlg", "Flag"),
    QT_TRANSLATE_NOOP("CFormulaDlg", "ID/Code"),  QT_TRANSLATE_NOOP("CFormulaDlg", "Number"),
    QT_TRANSLATE_NOOP("CFormulaDlg", "Project"),  QT_TRANSLATE_NOOP("CFormulaDlg", "Text"),
    QT_TRANSLATE_NOOP("CFormulaDlg", "Work"),     QT_TRANSLATE_NOOP("CFormulaDlg", "Other")};

FieldCategory categoryOf(e_ColumnType field) {
    static const int costFields[] = {4, 5, 6, 9, 10, 11, 4106, 4113, 4114, 4123, 4124, 4125, 8207};
    if (std::find(std::begin(costFields), std::end(costFields), field) != std::end(costFields))
        return Cost;
    if (isProjectValueField(field))
        return Project;
    if (isDateField(field))
        return Date;
    if (isDurationField(field) || isWorkField(field))
        return isWorkField(field) ? Work : Duration;
    if (isBooleanField(field))
        return Flag;
    if (isObjectNumberField(field))
        return IdCode;
    if (isIntegerField(field, true))
        return Number;
    if (isTextField(field))
        return Text;
    return Other;
}

QToolButton *menuButton(QWidget *parent, const QString &objectName, const QString &caption) {
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setText(caption);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumSize(75, 25);
    return button;
}

}  // namespace

CFormulaDlg::CFormulaDlg(const QString &formula, QWidget *parent, int modelKind,
                         const IModelColumnsTextData *columnsText, const QString &fieldTitle, IDocument *document)
    : CKvtModalDialog(parent), m_document(document) {
    buildForm();
    lbField->setText(formulaFormText("%1 =").arg(fieldTitle));
    teFormula->setPlainText(formula);
    buildFunctionMenu();
    buildFieldMenu(modelKind, columnsText);
    teFormula->setFocus();
}

void CFormulaDlg::buildForm() {
    setObjectName(QStringLiteral("dlgFormula"));
    resize(573, 314);
    setWindowTitle(formulaFormText("Edit formula"));
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));

    lbField = new QLabel(this);
    lbField->setObjectName(QStringLiteral("lbField"));
    lbField->setTextFormat(Qt::PlainText);
    grid->addWidget(lbField, 0, 0);
    teFormula = new QTextEdit(this);
    teFormula->setObjectName(QStringLiteral("teFormula"));
    teFormula->setAcceptRichText(false);
    grid->addWidget(teFormula, 1, 0, 1, 4);
    auto *insertLabel = new QLabel(formulaFormText("Insert:"), this);
    insertLabel->setObjectName(QStringLiteral("lbInsert"));
    grid->addWidget(insertLabel, 2, 0);

    auto *tokens = new QHBoxLayout();
    tokens->setObjectName(QStringLiteral("ltTokens"));
    for (size_t group = 0; group < kOperatorGroups.size(); ++group) {
        if (group > 0)
            tokens->addItem(new QSpacerItem(18, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        for (const OperatorButton &op : kOperatorGroups[group]) {
            if (!op.objectName)
                continue;
            auto *button = new QToolButton(this);
            button->setObjectName(QLatin1String(op.objectName));
            button->setText(QLatin1String(op.caption));
            button->setToolTip(QStringLiteral("<p><b>%1</b></p><p>%2</p>")
                                   .arg(formulaFormText(op.title).toHtmlEscaped(), formulaFormText(op.explanation).toHtmlEscaped()));
            button->setMinimumSize(op.minimumWidth, 25);
            connect(button, &QToolButton::clicked, this, &CFormulaDlg::onInsertKeywordClicked);
            tokens->addWidget(button);
        }
    }
    grid->addLayout(tokens, 3, 0, 1, 4);

    tbInsertField = menuButton(this, QStringLiteral("tbInsertField"), formulaFormText("&Field"));
    tbInsertField->setToolTip(formulaFormText("Choose a field type and then a field to insert it into the formula. "
                                       "Click the button to insert the last chosen field again."));
    grid->addWidget(tbInsertField, 4, 0);
    tbInsertFunction = menuButton(this, QStringLiteral("tbInsertFunction"), formulaFormText("Function"));
    tbInsertFunction->setToolTip(formulaFormText("Choose a function category and then a function to insert it into the "
                                          "formula. Click the button to insert the last chosen function again."));
    grid->addWidget(tbInsertFunction, 4, 1);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 4, 2);

    grid->addWidget(makeSunkenLine(this, QStringLiteral("line")), 5, 0, 1, 4);
    QDialogButtonBox *buttonBox = makeButtonBox(this);
    grid->addWidget(buttonBox, 6, 1, 1, 3);
}

void CFormulaDlg::buildFunctionMenu() {
    ScriptEngine::CKvtScripter &engine = ScriptEngine::CKvtScripter::instance();
    const std::pair<QString, const ScriptEngine::FunctionList *> categories[] = {
        {formulaDialogText("Conversion"), &engine.conversionFunctions},
        {formulaDialogText("Date / Time"), &engine.dateTimeFunctions},
        {formulaDialogText("General"), &engine.generalFunctions},
        {formulaDialogText("Math"), &engine.mathFunctions},
        {QCoreApplication::applicationName(), &engine.applicationFunctions},
        {formulaDialogText("Text"), &engine.textFunctions}};
    QMenu *top = nullptr;
    for (const auto &[title, functions] : categories) {
        if (functions->empty())
            continue;
        if (!top)
            top = new QMenu(this);
        auto *submenu = new QMenu(title, top);
        for (const auto &function : *functions) {
            if (function->syntax.isEmpty())
                continue;
            auto *action = new QAction(function->caption.isEmpty() ? function->syntax : function->caption, submenu);
            if (!function->description.isEmpty()) {
                action->setToolTip(function->description);
                action->setStatusTip(function->description);
            }
            const QString syntax = function->syntax;
            connect(action, &QAction::triggered, this, [this, syntax] { onInsertFunction(syntax); });
            submenu->addAction(action);
        }
        sortActionsByText(submenu);
        if (!submenu->actions().isEmpty())
            top->addMenu(submenu);
    }
    if (!top)
        return;
    tbInsertFunction->setMenu(top);
    connect(tbInsertFunction, &QToolButton::clicked, this, &CFormulaDlg::onInsertLastFunction);
}

void CFormulaDlg::buildFieldMenu(int modelKind, const IModelColumnsTextData *columnsText) {
    QList<int> fields;
    formulaFieldIds(modelKind, fields);
    tbInsertField->setEnabled(!fields.isEmpty());
    if (fields.isEmpty())
        return;
    connect(tbInsertField, &QToolButton::clicked, this, &CFormulaDlg::onInsertLastField);
    auto *top = new QMenu(this);
    QMenu *submenus[CategoryCount] = {};
    for (int field : fields) {
        if (field == 0 || isCustomColumn(field))
            continue;
        const FieldCategory category = categoryOf(field);
        if (!submenus[category])
            submenus[category] = new QMenu(formulaDialogText(kCategoryTitles[category]), top);
        const QString title = columnsText ? columnsText->getColumnName(field, true) : fieldReference(field);
        auto *action = new QAction(title, submenus[category]);
        connect(action, &QAction::triggered, this, [this, field] { onInsertField(field); });
        submenus[category]->addAction(action);
    }
    for (QMenu *submenu : submenus) {
        if (!submenu)
            continue;
        sortActionsByText(submenu);
        top->addMenu(submenu);
    }
    tbInsertField->setMenu(top);
}

QString CFormulaDlg::formula() const { return teFormula->toPlainText(); }

void CFormulaDlg::insertText(const QString &text) { teFormula->textCursor().insertText(text); }

void CFormulaDlg::onInsertKeywordClicked() {
    auto *button = qobject_cast<QToolButton *>(sender());
    if (!button)
        return;
    if (button->objectName() == QLatin1String("tbToken_LogicAnd"))
        insertText(QStringLiteral("&& "));
    else
        insertText(button->text() + QLatin1Char(' '));
}

void CFormulaDlg::onInsertField(int field) {
    if (field == 0 || isCustomColumn(field))
        return;
    m_lastField = field;
    insertText(fieldReference(field) + QLatin1Char(' '));
}

void CFormulaDlg::onInsertFunction(const QString &syntax) {
    if (syntax.isEmpty())
        return;
    insertText(syntax + QLatin1Char(' '));
    m_lastFunction = syntax;
}

void CFormulaDlg::onInsertLastField() {
    if (m_lastField != 0)
        onInsertField(m_lastField);
}

void CFormulaDlg::onInsertLastFunction() {
    if (!m_lastFunction.isEmpty())
        insertText(m_lastFunction + QLatin1Char(' '));
}

void CFormulaDlg::moveCursorTo(int line, int column) {
    const QStringList lines = teFormula->toPlainText().split(QLatin1Char('\n'), Qt::KeepEmptyParts);
    int position = column - 1;
    for (int i = 0; i < line - 1 && i < lines.size(); ++i)
        position += int(lines.at(i).size()) + 1;
    QTextCursor cursor = teFormula->textCursor();
    cursor.setPosition(std::clamp(position, 0, int(teFormula->toPlainText().size())));
    teFormula->setTextCursor(cursor);
}

void CFormulaDlg::accept() {
    const CScriptFormula formula(teFormula->toPlainText());
    const CUserColumnFieldDocument fields(m_document);
    const ScriptEngine::CScriptSyntaxCheckResult result = formula.checkSyntax(&fields);
    if (result.state == ScriptEngine::CScriptSyntaxCheckResult::Valid) {
        CKvtModalDialog::accept();
        return;
    }
    QString message;
    if (result.state == ScriptEngine::CScriptSyntaxCheckResult::Intermediate)
        message = formulaDialogText("The formula is incomplete!");
    else if (!result.errorMessage.isEmpty())
        message = formulaDialogText("Error on line %1 at column %2:\n%3")
                      .arg(result.errorLineNumber)
                      .arg(result.errorColumnNumber)
                      .arg(result.errorMessage);
    else
        message = formulaDialogText("Unknown error on line %1 at column %2")
                      .arg(result.errorLineNumber)
                      .arg(result.errorColumnNumber);
    if (result.errorLineNumber >= 1 && result.errorColumnNumber >= 1)
        moveCursorTo(result.errorLineNumber, result.errorColumnNumber);
    showWarningMessage(message);
    teFormula->setFocus();
}
