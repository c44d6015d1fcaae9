#pragma once
// CSpinBoxEditor: edits a number followed by a unit text ("5d", "12.5 h", "40%"). The arrows
// change the number and keep the unit; an estimated duration loses its question mark once the
// number changes ("5d?" up -> "6d"). It hands back its whole text.

#include "views/sheet/editing/BaseEditorData.h"

#include <QSpinBox>
#include <QVariant>

class CSpinBoxEditor : public QSpinBox, private CBaseEditorData {
    Q_OBJECT
    Q_PROPERTY(QVariant editorData READ editorData WRITE setEditorData USER true)

public:
    explicit CSpinBoxEditor(QWidget *parent = nullptr);

    QVariant editorData() const { return text(); }
    // A CSpinBoxEditorData sets range, step, special text, decimals, unit and value; any other
    // value becomes the number.
    void setEditorData(const QVariant &value);

    const QVariant &currentValue() const { return m_value; }
    const QString &suffixText() const { return m_suffix; }

signals:
    void onTextChanged(const QString &text);

public slots:
    void setValue(const QVariant &value);
    // Takes number and unit only when both read.
    void setValue(const QString &text);
    void setValue(int value);
    void setValue(double value);
    void undo();

protected:
    QValidator::State validate(QString &text, int &position) const override;
    int valueFromText(const QString &text) const override;
    QString textFromValue(int value) const override;

private slots:
    void onValueChanged(int value);
    void onModelDataChanged();

private:
    mutable QVariant m_value;     // the number as last set or read: double or int
    mutable QString m_suffix;     // the unit written after the number
    mutable QString m_lastText;   // an intermediate text being typed, shown as it is
    int m_decimals = 2;           // decimals of a double value
};
