// kvt_dense_plan N FILE: writes the generated plan of N tasks, every task linked to every later one
// (bench/support/DensePlan.h), as project XML to FILE.

#include "bench/support/DensePlan.h"

#include <QFile>
#include <QString>

#include <cstdio>

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kvt_dense_plan TASKS FILE\n");
        return 2;
    }
    bool ok = false;
    const int tasks = QString::fromLocal8Bit(argv[1]).toInt(&ok);
    if (!ok || tasks < 1 || tasks > 5000) {
        std::fprintf(stderr, "kvt_dense_plan: TASKS must be a count from 1 to 5000\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[2]));
    const QByteArray bytes = kvt::bench::DensePlan(tasks).projectXml().toUtf8();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush()) {
        std::fprintf(stderr, "kvt_dense_plan: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
