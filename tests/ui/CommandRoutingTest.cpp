// Command targets: own table, children, source target; the action mapper of the main window.

#include "ui/CmdUITargetImpl.h"
#include "ui/MenuSignalMapper.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QStringList>

#include <memory>

namespace {

// A receiver with a configurable answer that logs what ran.
class Target : public QObject, public ICmdUITargetImpl {
    Q_OBJECT
    Q_INTERFACES(ICmdUITarget)

public:
    Target(QString name, QStringList *log) : m_name(std::move(name)), m_log(log) {}

    bool enabled = true;
    bool checked = false;

    void registerPlain(const QString &id) { registerCommand(id, SLOT(run(QVariant)), nullptr, nullptr, this); }
    void registerFull(const QString &id) {
        registerCommand(id, SLOT(run(QVariant)), SLOT(isEnabled()), SLOT(isOn()), this);
    }
    void registerIgnoringValue(const QString &id) {
        registerCommand(id, SLOT(runWithoutValue()), SLOT(isEnabled()), nullptr, this);
    }

public slots:
    void run(const QVariant &value) { *m_log << m_name + QLatin1Char(':') + value.toString(); }
    void runWithoutValue() { *m_log << m_name; }
    bool isEnabled() { return enabled; }
    bool isOn() { return checked; }

private:
    QString m_name;
    QStringList *m_log;
};

const QString cmd = QStringLiteral("{11111111-0000-0000-0000-000000000001}");

TEST(CommandTarget, OwnTableAnswersWithAndWithoutSlots) {
    QStringList log;
    Target target(QStringLiteral("t"), &log);
    target.registerPlain(QStringLiteral("plain"));
    target.registerFull(QStringLiteral("full"));

    // No acceptable slot: always acceptable; no checked slot: never checked.
    EXPECT_TRUE(target.isAcceptable(QStringLiteral("plain")));
    EXPECT_FALSE(target.isChecked(QStringLiteral("plain")));
    EXPECT_FALSE(target.isAcceptable(QStringLiteral("unknown")));
    EXPECT_FALSE(target.isChecked(QStringLiteral("unknown")));

    target.enabled = false;
    target.checked = true;
    EXPECT_FALSE(target.isAcceptable(QStringLiteral("full")));
    EXPECT_TRUE(target.isChecked(QStringLiteral("full")));
    target.execute(QStringLiteral("full"), QStringLiteral("x"));
    target.execute(QStringLiteral("unknown"), QStringLiteral("x"));
    EXPECT_TRUE(log.isEmpty());

    target.enabled = true;
    target.execute(QStringLiteral("full"), QStringLiteral("x"));
    target.execute(QStringLiteral("plain"), QStringLiteral("y"));
    EXPECT_EQ(log, (QStringList{QStringLiteral("t:x"), QStringLiteral("t:y")}));
}

TEST(CommandTarget, SecondRegistrationReplacesAndExecuteSlotMayIgnoreValue) {
    QStringList log;
    Target target(QStringLiteral("t"), &log);
    target.registerPlain(cmd);
    target.registerIgnoringValue(cmd);
    target.execute(cmd, QStringLiteral("v"));
    EXPECT_EQ(log, QStringList{QStringLiteral("t")});
}

TEST(CommandTarget, ChildrenAreAskedFirstAndEveryAcceptingPartyExecutes) {
    QStringList log;
    Target parent(QStringLiteral("parent"), &log);
    auto first = std::make_shared<Target>(QStringLiteral("first"), &log);
    auto second = std::make_shared<Target>(QStringLiteral("second"), &log);
    auto onlyChild = std::make_shared<Target>(QStringLiteral("only"), &log);
    parent.registerFull(cmd);
    first->registerFull(cmd);
    second->registerFull(cmd);
    onlyChild->registerPlain(QStringLiteral("childOnly"));
    parent.addChildTarget(first);
    parent.addChildTarget(second);
    parent.addChildTarget(second);  // at most once
    parent.addChildTarget(onlyChild);

    // A command only a child knows: the parent accepts and runs it through the child.
    EXPECT_TRUE(parent.isAcceptable(QStringLiteral("childOnly")));
    parent.execute(QStringLiteral("childOnly"), 1);
    EXPECT_EQ(log, QStringList{QStringLiteral("only:1")});
    log.clear();

    // The parent's own slot first, then every accepting child in the children's order, once each.
    parent.execute(cmd, 2);
    ASSERT_EQ(log.size(), 3);
    EXPECT_EQ(log.first(), QStringLiteral("parent:2"));
    EXPECT_TRUE(log.contains(QStringLiteral("first:2")));
    EXPECT_TRUE(log.contains(QStringLiteral("second:2")));
    log.clear();

    // A child's acceptance wins over the refusing parent, whose own slot then does not run.
    parent.enabled = false;
    first->enabled = false;
    EXPECT_TRUE(parent.isAcceptable(cmd));
    parent.execute(cmd, 3);
    EXPECT_EQ(log, QStringList{QStringLiteral("second:3")});
    second->enabled = false;
    EXPECT_FALSE(parent.isAcceptable(cmd));

    // Checked: any child's checked state counts.
    EXPECT_FALSE(parent.isChecked(cmd));
    second->checked = true;
    EXPECT_TRUE(parent.isChecked(cmd));
}

TEST(CommandTarget, SourceTargetIsReplacedOnlyAfterReset) {
    QStringList log;
    Target proxy(QStringLiteral("proxy"), &log);
    auto oldSource = std::make_shared<Target>(QStringLiteral("old"), &log);
    auto newSource = std::make_shared<Target>(QStringLiteral("new"), &log);
    oldSource->registerPlain(QStringLiteral("a"));
    newSource->registerPlain(QStringLiteral("b"));

    proxy.setSourceTarget(oldSource);
    proxy.setSourceTarget(newSource);  // without reset the first source stays a child
    EXPECT_TRUE(proxy.isAcceptable(QStringLiteral("a")));
    EXPECT_TRUE(proxy.isAcceptable(QStringLiteral("b")));

    proxy.resetSourceTarget();  // drops only the remembered (second) source
    EXPECT_TRUE(proxy.isAcceptable(QStringLiteral("a")));
    EXPECT_FALSE(proxy.isAcceptable(QStringLiteral("b")));
    proxy.resetSourceTarget();  // nothing remembered any more
    EXPECT_TRUE(proxy.isAcceptable(QStringLiteral("a")));
}

TEST(CommandTarget, DestroyedReceiverLeavesCommandDead) {
    QStringList log;
    Target target(QStringLiteral("t"), &log);
    auto *receiver = new Target(QStringLiteral("receiver"), &log);
    target.registerCommand(cmd, SLOT(run(QVariant)), SLOT(isEnabled()), SLOT(isOn()), receiver);
    receiver->checked = true;
    EXPECT_TRUE(target.isAcceptable(cmd));
    EXPECT_TRUE(target.isChecked(cmd));
    delete receiver;
    EXPECT_FALSE(target.isAcceptable(cmd));
    EXPECT_FALSE(target.isChecked(cmd));
    target.execute(cmd, 1);
    EXPECT_TRUE(log.isEmpty());
}

TEST(CommandTarget, FoundByInterfaceIdentifier) {
    QStringList log;
    Target target(QStringLiteral("t"), &log);
    QObject *object = &target;
    EXPECT_EQ(qobject_cast<ICmdUITarget *>(object), static_cast<ICmdUITarget *>(&target));
}

TEST(MenuSignalMapper, FirstRegistrationWinsAndTriggerNamesTheAction) {
    CMenuSignalMapper mapper;
    QAction first, second, other;
    QList<QObject *> triggered;
    QObject::connect(&mapper, &CMenuSignalMapper::onAction, [&](QObject *action) { triggered << action; });

    mapper.registerAction(cmd, &first);
    mapper.registerAction(cmd, &second);  // ignored: id already registered
    mapper.registerAction(QString(), &other);
    mapper.registerAction(QStringLiteral("null"), nullptr);
    mapper.registerAction(QStringLiteral("other"), &other);

    EXPECT_EQ(mapper.actionOf(cmd), &first);
    EXPECT_EQ(mapper.commandIdOf(&first), cmd);
    EXPECT_TRUE(mapper.commandIdOf(&second).isEmpty());
    EXPECT_TRUE(mapper.commandIdOf(nullptr).isEmpty());
    EXPECT_EQ(mapper.actionOf(QStringLiteral("null")), nullptr);
    ASSERT_EQ(mapper.registrations().size(), 2);
    EXPECT_EQ(mapper.registrations().at(0).first, cmd);
    EXPECT_EQ(mapper.registrations().at(1).second, &other);

    first.trigger();
    second.trigger();
    other.trigger();
    EXPECT_EQ(triggered, (QList<QObject *>{&first, &other}));
}

TEST(MenuSignalMapper, DestroyedActionDropsOut) {
    CMenuSignalMapper mapper;
    auto *doomed = new QAction;
    QAction kept;
    mapper.registerAction(QStringLiteral("doomed"), doomed);
    mapper.registerAction(QStringLiteral("kept"), &kept);
    delete doomed;
    EXPECT_EQ(mapper.actionOf(QStringLiteral("doomed")), nullptr);
    ASSERT_EQ(mapper.registrations().size(), 1);
    EXPECT_EQ(mapper.registrations().first().second, &kept);
    // The id is free again.
    QAction replacement;
    mapper.registerAction(QStringLiteral("doomed"), &replacement);
    EXPECT_EQ(mapper.actionOf(QStringLiteral("doomed")), &replacement);
}

}  // namespace

#include "CommandRoutingTest.moc"
