#include "ui/CmdUITargetImpl.h"

#include "ui/CmdUIExecuterCaller.h"

#include <QVarLengthArray>

#include <algorithm>

namespace {
// A copy of the children to walk: a command may attach or detach children while it runs. Targets
// have few children, so the copy stays on the stack.
using ChildrenCopy = QVarLengthArray<std::shared_ptr<ICmdUITarget>, 8>;

bool ownerLess(const std::shared_ptr<ICmdUITarget> &a, const std::shared_ptr<ICmdUITarget> &b) {
    return a.owner_before(b);
}
}  // namespace

ICmdUITargetImpl::ICmdUITargetImpl() = default;

ICmdUITargetImpl::~ICmdUITargetImpl() = default;

void ICmdUITargetImpl::registerCommand(const QString &commandId, const char *executeSlot,
                                       const char *acceptableSlot, const char *checkedSlot,
                                       QObject *receiver) {
    Entry entry;
    entry.relay = std::make_unique<CCmdUIExecuterCaller>();
    CCmdUIExecuterCaller *relay = entry.relay.get();
    if (receiver && executeSlot)
        QObject::connect(relay, SIGNAL(execute(QVariant)), receiver, executeSlot);
    if (receiver && acceptableSlot)
        QObject::connect(relay, SIGNAL(isAcceptable()), receiver, acceptableSlot);
    if (receiver && checkedSlot)
        QObject::connect(relay, SIGNAL(isChecked()), receiver, checkedSlot);
    entry.hasAcceptable = acceptableSlot != nullptr;
    entry.hasChecked = checkedSlot != nullptr;
    m_commands[commandId] = std::move(entry);
}

void ICmdUITargetImpl::insertChild(const std::shared_ptr<ICmdUITarget> &child) {
    if (!child)
        return;
    auto position = std::lower_bound(m_children.begin(), m_children.end(), child, ownerLess);
    if (position != m_children.end() && !ownerLess(child, *position))
        return;  // already a child
    m_children.insert(position, child);
}

void ICmdUITargetImpl::addChildTarget(const std::shared_ptr<ICmdUITarget> &child) {
    insertChild(child);
}

void ICmdUITargetImpl::setSourceTarget(const std::shared_ptr<ICmdUITarget> &child) {
    insertChild(child);
    m_source = child;
}

void ICmdUITargetImpl::resetSourceTarget() {
    if (!m_source)
        return;
    auto position = std::lower_bound(m_children.begin(), m_children.end(), m_source, ownerLess);
    if (position != m_children.end() && !ownerLess(m_source, *position))
        m_children.erase(position);
    m_source.reset();
}

bool ICmdUITargetImpl::ownAcceptable(const QString &commandId) const {
    const auto entry = m_commands.find(commandId);
    if (entry == m_commands.end())
        return false;
    if (!entry->second.hasAcceptable)
        return true;
    // A relay without a live receiver answers the default false.
    return entry->second.relay->isAcceptable();
}

bool ICmdUITargetImpl::ownChecked(const QString &commandId) const {
    const auto entry = m_commands.find(commandId);
    if (entry == m_commands.end() || !entry->second.hasChecked)
        return false;
    return entry->second.relay->isChecked();
}

bool ICmdUITargetImpl::isAcceptable(const QString &commandId) {
    const ChildrenCopy children(m_children.begin(), m_children.end());
    for (const auto &child : children) {
        if (child->isAcceptable(commandId))
            return true;
    }
    return ownAcceptable(commandId);
}

bool ICmdUITargetImpl::isChecked(const QString &commandId) {
    const ChildrenCopy children(m_children.begin(), m_children.end());
    for (const auto &child : children) {
        if (child->isChecked(commandId))
            return true;
    }
    return ownChecked(commandId);
}

void ICmdUITargetImpl::execute(const QString &commandId, const QVariant &value) {
    if (ownAcceptable(commandId)) {
        const auto entry = m_commands.find(commandId);
        if (entry != m_commands.end())
            emit entry->second.relay->execute(value);
    }
    const ChildrenCopy children(m_children.begin(), m_children.end());
    for (const auto &child : children) {
        if (child->isAcceptable(commandId))
            child->execute(commandId, value);
    }
}
