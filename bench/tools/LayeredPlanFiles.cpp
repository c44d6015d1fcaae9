// kvt_layered_plan N DIR: writes the generated plan of N tasks (bench/support/LayeredPlan.h) as
// DIR/plan.xml (project XML) and DIR/plan.tjp (the same plan in tj3's language: the summaries and
// their subtasks, the finish-to-start links as "depends", lengths in working hours of the same
// Monday-to-Friday calendar with its lunch break, and a report that writes the schedule).

#include "bench/support/LayeredPlan.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QString>

#include <cstdio>

namespace {

bool writeFile(const QString &path, const QString &text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = text.toUtf8();
    return file.write(bytes) == bytes.size() && file.flush();
}

QString tjpText(const kvt::bench::LayeredPlan &plan) {
    // Chains hold about n/100 tasks of at most two working days each: the project's period
    // leaves room for three calendar days a task of a chain.
    const int days = 60 + 3 * (int(plan.tasks.size()) / kvt::bench::LayeredPlan::Width + 1);
    const QDate start(2031, 1, 6);
    QString text;
    text.reserve(int(plan.tasks.size()) * 120);
    text += QStringLiteral("project layered \"Layered plan\" %1-00:00 - %2-00:00 {\n"
                           "  timezone \"UTC\"\n"
                           "  timingresolution 60min\n"
                           "  workinghours mon - fri 8:00 - 12:00, 13:00 - 17:00\n"
                           "  workinghours sat, sun off\n"
                           "}\n")
                .arg(start.toString(Qt::ISODate), start.addDays(days).toString(Qt::ISODate));
    QHash<int, QString> paths;  // UID -> absolute task id
    QString summary;
    bool open = false;
    for (const auto &task : plan.tasks) {
        if (task.summary) {
            if (open)
                text += QStringLiteral("}\n");
            summary = QStringLiteral("s%1").arg(task.uid);
            text += QStringLiteral("task %1 \"Task %2\" {\n").arg(summary).arg(task.uid);
            open = true;
            continue;
        }
        const QString id = QStringLiteral("t%1").arg(task.uid);
        paths.insert(task.uid, summary + QLatin1Char('.') + id);
        text += QStringLiteral("  task %1 \"Task %2\" { length %3h").arg(id).arg(task.uid).arg(task.hours);
        if (task.predecessors.empty()) {
            text += QStringLiteral(" start %1-08:00").arg(start.toString(Qt::ISODate));
        } else {
            text += QStringLiteral(" depends ");
            for (std::size_t i = 0; i < task.predecessors.size(); ++i) {
                if (i > 0)
                    text += QStringLiteral(", ");
                text += paths.value(task.predecessors[i]);
            }
        }
        text += QStringLiteral(" }\n");
    }
    if (open)
        text += QStringLiteral("}\n");
    // The schedule written out, as the command line prints it.
    text += QStringLiteral("taskreport schedule \"schedule\" {\n  formats csv\n  columns id, name, start, end\n}\n");
    return text;
}

}  // namespace

int main(int argc, char *argv[]) {
    const int count = argc == 3 ? QString::fromLocal8Bit(argv[1]).toInt() : 0;
    if (count <= 0) {
        std::fprintf(stderr, "usage: kvt_layered_plan TASKS DIR\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[2]);
    const kvt::bench::LayeredPlan plan(count);
    if (!writeFile(dir + QStringLiteral("/plan.xml"), plan.projectXml()) ||
        !writeFile(dir + QStringLiteral("/plan.tjp"), tjpText(plan))) {
        std::fprintf(stderr, "cannot write the plan into %s\n", argv[2]);
        return 1;
    }
    std::printf("%d tasks, %d links\n", count, plan.links);
    return 0;
}
