// kvt-tool: command-line aid for tests and diagnosis.
//   kvt-tool dump FILE.kvt   prints the document as text

#include "tools/DocumentDump.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTextStream>

#include <cstdio>
#include <exception>

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quorvel"));
    QCoreApplication::setApplicationName(QStringLiteral("Kavetra"));
    // The storage's own log lines would repeat its message; the tool prints the message itself.
    QLoggingCategory::setFilterRules(QStringLiteral("kvt.storage.*=false"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3 || args.at(1) != QLatin1String("dump")) {
        err << "usage: kvt-tool dump FILE.kvt\n";
        return 2;
    }
    try {
        return dumpDocument(args.at(2), out, err);
    } catch (const std::exception &error) {
        out.flush();
        err << QString::fromUtf8(error.what()) << '\n';
        return 1;
    }
}
