#include "views/sheet/editing/SpinBoxEditor.h"

#include "fields/EditorData.h"
#include "fields/EditorDataBuilders.h"

#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// The integer part of a number, clamped to the int range.
int integerPart(const QVariant &value) {
    const double number = value.toDouble();
    if (!std::isfinite(number))
        return 0;
    if (number >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (number <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(std::trunc(number));
}
}  // namespace

CSpinBoxEditor::CSpinBoxEditor(QWidget *parent) : QSpinBox(parent) {
    connect(lineEdit(), &QLineEdit::textChanged, this, &CSpinBoxEditor::onTextChanged);
    connect(this, &QSpinBox::valueChanged, this, &CSpinBoxEditor::onValueChanged);
}

void CSpinBoxEditor::setValue(const QVariant &value) {
    m_value = value;
    m_lastText.clear();  // a value set from outside replaces whatever was being typed
    QSpinBox::setValue(integerPart(value));
}

void CSpinBoxEditor::setValue(const QString &text) {
    QVariant value;
    QString suffix;
    if (!CSpinBoxEditorData::parseNumber(text, value) || !CSpinBoxEditorData::parseSuffix(text, suffix))
        return;
    m_suffix = suffix;
    setValue(value);
}

void CSpinBoxEditor::setValue(int value) {
    setValue(QVariant(value));
}

void CSpinBoxEditor::setValue(double value) {
    setValue(QVariant(value));
}

void CSpinBoxEditor::undo() {
    lineEdit()->undo();
}

void CSpinBoxEditor::setEditorData(const QVariant &value) {
    dropCell();
    if (!holdsEditorData<CSpinBoxEditorData>(value)) {
        setValue(value);
        return;
    }
    const CSpinBoxEditorData data = value.value<CSpinBoxEditorData>();
    m_suffix = data.suffix;
    setRange(data.minimum, data.maximum);
    if (!data.specialValueText.isEmpty())
        setSpecialValueText(data.specialValueText);
    setSingleStep(data.singleStep);
    m_decimals = std::min(data.decimals, 10);
    setValue(data.value);
    followCell(this, data.model, data.row, data.column, [this] { onModelDataChanged(); });
}

QValidator::State CSpinBoxEditor::validate(QString &text, int &position) const {
    QValidator::State state = CSpinBoxEditorData::validateText(text, position);
    if (state == QValidator::Invalid)
        return state;
    if (state == QValidator::Intermediate)
        m_lastText = text;
    else
        m_lastText.clear();
    QVariant number;
    if (CSpinBoxEditorData::parseNumber(text, number)) {
        const double whole = std::trunc(number.toDouble());
        if (whole < minimum() || whole > maximum())
            state = QValidator::Invalid;
    }
    return state;
}

int CSpinBoxEditor::valueFromText(const QString &text) const {
    CSpinBoxEditorData::parseNumber(text, m_value);
    CSpinBoxEditorData::parseSuffix(text, m_suffix);
    return integerPart(m_value);
}

QString CSpinBoxEditor::textFromValue(int value) const {
    QVariant shown = m_value;
    if (integerPart(shown) != value || !shown.isValid()) {
        shown = m_value.typeId() == QMetaType::Double ? QVariant(double(value)) : QVariant(value);
        m_lastText.clear();
    }
    if (!m_lastText.isEmpty())
        return m_lastText;
    const QString number = shown.typeId() == QMetaType::Double ? formatNumber(shown.toDouble(), m_decimals, true)
                                                               : QString::number(shown.toLongLong());
    return number + m_suffix;
}

void CSpinBoxEditor::onValueChanged(int value) {
    if (integerPart(m_value) == value && m_value.isValid())
        return;
    if (m_suffix.endsWith(QLatin1Char('?'))) {
        m_suffix.remove(m_suffix.lastIndexOf(QLatin1Char('?')), 1);
        lineEdit()->setText(textFromValue(value));
    }
    emit onTextChanged(textFromValue(value));
}

void CSpinBoxEditor::onModelDataChanged() {
    applyCellLook(this);
}
