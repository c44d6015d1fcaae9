#pragma once
// CResourceDragMimeData: what a drag of resources out of the resource sheet carries: the document
// it comes from and the dragged resource numbers, no bytes. A drop target accepts it only through
// isResourceDragFrom, so a drag from another document, or outside data that merely offers the
// format "kvt/resources", is refused. Dropped on a task it assigns the resources that still exist,
// in ascending number at 100 %, as one undo step.
//
//   if (CResourceDragMimeData::isResourceDragFrom(event->mimeData(), document))
//       static_cast<const CResourceDragMimeData *>(event->mimeData())->assignResourcesTo(task);

#include <QMimeData>

#include <set>

class IDocument;
class ITask;

class CResourceDragMimeData : public QMimeData {
    Q_OBJECT

public:
    explicit CResourceDragMimeData(IDocument *document);

    // The one format "kvt/resources".
    QStringList formats() const override;

    static bool isResourceDragFrom(const QMimeData *data, IDocument *document);

    // Assigns the dragged resources to the task under the undo step "Assign Resource(s)"; then,
    // when any was assigned, marks the project modified once. Nothing for a null task, without a
    // project or engine, or without numbers. An engine refusal undoes the assignments of this drop
    // and passes on.
    void assignResourcesTo(ITask *task) const;

    IDocument *document() const { return m_document; }
    const std::set<int> &resourceNumbers() const { return m_numbers; }
    void setResourceNumbers(std::set<int> numbers) { m_numbers = std::move(numbers); }
    void addResourceNumber(int number) { m_numbers.insert(number); }

private:
    IDocument *m_document;   // not owned
    std::set<int> m_numbers;  // ascending
};
