// One UI-state refresh asks the active target whether each of the main window's 79 commands is
// acceptable and checked. The target has three levels of children below it (2, 4 and 8 targets),
// and every command is registered by one target of the lowest level, with both answer slots.

#include "ui/CmdUITargetImpl.h"

#include <benchmark/benchmark.h>

#include <QObject>
#include <QStringList>
#include <QUuid>

#include <memory>
#include <vector>

namespace {

class Target : public QObject, public ICmdUITargetImpl {
    Q_OBJECT

public slots:
    void run(const QVariant &) {}
    bool isEnabled() { return true; }
    bool isOn() { return false; }
};

constexpr int commandCount = 79;
constexpr int passes = 1000;

struct Tree {
    Target root;
    std::vector<std::shared_ptr<Target>> leaves;
    QStringList ids;

    Tree() {
        for (int i = 0; i < commandCount; ++i)
            ids << QUuid::createUuid().toString();
        std::vector<ICmdUITargetImpl *> level{&root};
        for (int depth = 0; depth < 3; ++depth) {
            std::vector<ICmdUITargetImpl *> next;
            for (ICmdUITargetImpl *parent : level) {
                for (int k = 0; k < 2; ++k) {
                    auto child = std::make_shared<Target>();
                    parent->addChildTarget(child);
                    next.push_back(child.get());
                    if (depth == 2)
                        leaves.push_back(child);
                }
            }
            level = next;
        }
        for (int i = 0; i < commandCount; ++i) {
            Target *owner = leaves[i % leaves.size()].get();
            owner->registerCommand(ids[i], SLOT(run(QVariant)), SLOT(isEnabled()), SLOT(isOn()), owner);
        }
    }
};

void BM_RoutingPasses(benchmark::State &state) {
    Tree tree;
    for (auto _ : state) {
        int enabled = 0;
        for (int pass = 0; pass < passes; ++pass) {
            for (const QString &id : tree.ids) {
                enabled += tree.root.isAcceptable(id);
                enabled += tree.root.isChecked(id);
            }
        }
        benchmark::DoNotOptimize(enabled);
    }
    state.SetItemsProcessed(state.iterations() * passes * commandCount);
}
BENCHMARK(BM_RoutingPasses)->Unit(benchmark::kMillisecond);

}  // namespace

#include "CommandRoutingBench.moc"
