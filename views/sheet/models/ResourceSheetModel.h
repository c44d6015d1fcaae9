#pragma once
// CResourceSheetModel: the model of the resource sheet. Row r shows the resource numbered r + 1;
// after the resources come empty rows: the last resource number + 500 rows in all. Typing into an
// empty row adds the resource with that number ("Add Resource", one undo step with the typed
// field); a typed rate, maximum units, material label or base calendar makes it a work resource.

#include "views/sheet/models/BaseResourceModel.h"

class CResourceSheetModel : public CBaseResourceModel {
    Q_OBJECT

public:
    static constexpr int ExtraRows = 500;

    CResourceSheetModel(QObject *parent, IDocument *document);

    QString modelName() const override { return m_modelName; }
    void attachToProject() override;
    void createDefaultTables(CTablesColumnContainerEx &columns) override;
    // The number of the resource in the row; else row + 1 up to the last resource number; else
    // nothing.
    QVariant verticalHeaderData(int section) const override;
    void writeCell(const QModelIndex &index, const QVariant &value) override;
    bool insertRowsImpl(int, int) override { return true; }
    bool removeRowsImpl(int, int) override { return true; }

private slots:
    void onResourceAddedDeletedSlot(int number);

private:
    // Adds the resource for the row under "Add Resource" and writes the typed field into it.
    void addResource(const QModelIndex &index, const QVariant &value);

    QString m_modelName = QStringLiteral("ResourceSheetView");
};
