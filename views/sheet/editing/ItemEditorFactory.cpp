#include "views/sheet/editing/ItemEditorFactory.h"

#include "fields/EditorData.h"
#include "views/sheet/editing/ComboBoxEditor.h"
#include "views/sheet/editing/DateTimeEdit.h"
#include "views/sheet/editing/HyperLinkEditor.h"
#include "views/sheet/editing/LineEditEditor.h"
#include "views/sheet/editing/SpinBoxEditor.h"

CItemEditorFactory::CItemEditorFactory() {
    registerEditorDataTypes();
    registerEditor(QMetaType::fromType<CComboBoxEditorData>().id(), new CEditorCreator<CComboBoxEditor>);
    auto *lineEdits = new CEditorCreator<CLineEditEditor>;
    for (const int type : {QMetaType::fromType<CLineEditEditorData>().id(), int(QMetaType::QString),
                           int(QMetaType::Int), int(QMetaType::Double)})
        registerEditor(type, lineEdits);
    registerEditor(QMetaType::fromType<CSpinBoxEditorData>().id(), new CEditorCreator<CSpinBoxEditor>);
    registerEditor(QMetaType::fromType<CDateTimeEditData>().id(), new CEditorCreator<CDateTimeEdit>);
    registerEditor(QMetaType::fromType<CHyperLinkEditData>().id(), new CEditorCreator<CHyperLinkEditor>);
}

QWidget *CItemEditorFactory::createEditor(int userType, QWidget *parent) const {
    QWidget *editor = QItemEditorFactory::createEditor(userType, parent);
    if (auto *dateTimeEdit = qobject_cast<QDateTimeEdit *>(editor))
        dateTimeEdit->setCalendarPopup(true);
    return editor;
}
