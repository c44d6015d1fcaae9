#pragma once
// ICmdUITargetImpl: the command table of a view, model, scene or form, and the child targets to
// which it delegates. A class that takes commands derives from it (next to QObject) and registers
// its commands in its constructor, naming itself as the receiver:
//   registerCommand(id, SLOT(onShowAll()), SLOT(isActionEnabled()), nullptr, this);
//
// Answers: a child's acceptance (or checked state) wins; then the own entry decides (no entry:
// false; no acceptable slot: always acceptable; no checked slot: never checked). execute runs the
// own slot when the own entry accepts, then every child that accepts, in the children's order.

#include "ui/CmdUITarget.h"

#include <QHashFunctions>

#include <memory>
#include <unordered_map>
#include <vector>

class CCmdUIExecuterCaller;
class QObject;

class ICmdUITargetImpl : public ICmdUITarget {
public:
    ICmdUITargetImpl();
    ~ICmdUITargetImpl() override;
    ICmdUITargetImpl(const ICmdUITargetImpl &) = delete;
    ICmdUITargetImpl &operator=(const ICmdUITargetImpl &) = delete;

    // Slots are Qt slot signatures as SLOT() writes them; acceptable and checked may be null. A
    // second registration of an id replaces the first.
    void registerCommand(const QString &commandId, const char *executeSlot, const char *acceptableSlot,
                         const char *checkedSlot, QObject *receiver);

    // Each child at most once.
    void addChildTarget(const std::shared_ptr<ICmdUITarget> &child);
    // Adds the child and remembers it as the source target.
    void setSourceTarget(const std::shared_ptr<ICmdUITarget> &child);
    // Removes the remembered source target from the children and forgets it.
    void resetSourceTarget();

    bool isAcceptable(const QString &commandId) override;
    bool isChecked(const QString &commandId) override;
    void execute(const QString &commandId, const QVariant &value) override;

private:
    struct Entry {
        std::unique_ptr<CCmdUIExecuterCaller> relay;
        bool hasAcceptable = false;
        bool hasChecked = false;
    };
    using Children = std::vector<std::shared_ptr<ICmdUITarget>>;

    bool ownAcceptable(const QString &commandId) const;
    bool ownChecked(const QString &commandId) const;
    void insertChild(const std::shared_ptr<ICmdUITarget> &child);

    std::unordered_map<QString, Entry> m_commands;         // command id -> its entry
    Children m_children;                       // sorted by shared ownership, each child once
    std::shared_ptr<ICmdUITarget> m_source;    // also in m_children; empty when none
};
