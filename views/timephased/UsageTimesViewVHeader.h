#pragma once
// CUsageTimesViewVHeader: the row header of a time-phased grid. Each grid row is named by its
// detail kind (the model's header texts); a right click offers the detail menu, one checkable
// entry per offered kind. Showing or hiding a kind is an undo step (CShowHideSectionCmd); the
// last shown kind can never be hidden. The choice is kept in the grid's View_Settings row
// (Vertical_Header, DetailSectionsBlob.h).

#include "views/sheet/table/BaseViewVerticalHeader.h"
#include "views/timephased/DetailSectionsBlob.h"

#include <QPointer>
#include <QUuid>

#include <memory>

class ISqlStorage;
class QAction;

class CUsageTimesViewVHeader : public CBaseViewVerticalHeader {
    Q_OBJECT

public:
    CUsageTimesViewVHeader(const QUuid &viewId, IBaseTableView *view, QWidget *parent);
    ~CUsageTimesViewVHeader() override;

    void attachToDocument(IMainFrame *frame, IDocument *document) override;
    void buildRowMenu(IMainFrame *) override {}

    // Updates the flag of an offered kind, else appends (kind, shown).
    void addSection(bool shown, int kind);
    // A new detail menu from the sections.
    void buildMenu();
    // Sets the kind's flag and emits HideShowRow; hiding the only shown kind does nothing, and so
    // does a kind that is not offered or already has the flag.
    void setSectionShown(bool shown, int kind);

    const DetailSections &sections() const { return m_sections; }
    int shownCount() const;
    QMenu *detailMenu() const { return m_menu.get(); }
    // The menu entry of a kind; null when none.
    QAction *actionOfKind(int kind) const;

    // Creates the View_Settings row of the view when it is missing.
    void ensureViewSettingsRow();
    void saveSections();
    // Applies a stored choice read whole; anything else leaves the sections as they are.
    void restoreSections();

signals:
    void HideShowRow(int kind, bool shown);

public slots:
    void OnActionTrigered(int kind);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    ISqlStorage *storage() const;
    void updateLastEnabledAction();

    DetailSections m_sections;
    std::shared_ptr<QMenu> m_menu;
    QUuid m_viewId;
    QPointer<QAction> m_lastEnabledAction;  // the only checked entry, disabled
};
