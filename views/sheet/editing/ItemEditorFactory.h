#pragma once
// CItemEditorFactory: the editor factory of every table delegate. It picks the cell editor by the
// user type of the cell's edit-role value:
//
//   CComboBoxEditorData                          CComboBoxEditor
//   CLineEditEditorData, QString, int, double    CLineEditEditor
//   CSpinBoxEditorData                           CSpinBoxEditor
//   CDateTimeEditData                            CDateTimeEdit (calendar pop-up on)
//   CHyperLinkEditData                           CHyperLinkEditor
//
// and leaves every other type to Qt's default factory. Each editor exchanges the value through
// its user property "editorData".

#include <QItemEditorFactory>

// Makes one kind of editor.
template <class Editor>
class CEditorCreator : public QItemEditorCreatorBase {
public:
    QWidget *createWidget(QWidget *parent) const override { return new Editor(parent); }
    QByteArray valuePropertyName() const override { return QByteArrayLiteral("editorData"); }
};

class CComboBoxEditor;
class CLineEditEditor;
class CSpinBoxEditor;
class CDateTimeEdit;
class CHyperLinkEditor;

class CItemEditorFactory : public QItemEditorFactory {
public:
    // Registers the five creators (Qt's factory owns and deletes them).
    CItemEditorFactory();

    QWidget *createEditor(int userType, QWidget *parent) const override;
};
