// kvt-tool: command-line aid for tests and diagnosis.
//   kvt-tool dump FILE.kvt              prints the document as text
//   kvt-tool import IN.xml OUT.kvt      imports project XML (or a .mpp, .xlsx or .xls file) into a new
//                                       document and saves it
//   kvt-tool export IN.kvt OUT.xml      writes a document as project XML (or as a workbook: OUT.xls
//                                       an Excel 97-2003 workbook, OUT.xlsx)
//   kvt-tool schedule FILE.xml|FILE.kvt|FILE.mpp|FILE.xlsx|FILE.xls
//                                       schedules and prints one line per task
//   kvt-tool mpp2xml FILE.mpp          writes a foreign project file as project XML

#include "platform/HeapReuse.h"
#include "platform/UnfinishedWrites.h"
#include "tools/DocumentDump.h"
#include "tools/MppCommands.h"
#include "tools/XmlCommands.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

int runCommand(const QStringList &args, QTextStream &out, QTextStream &err) {
    const QString command = args.value(1);
    if (command == QLatin1String("import") && args.size() == 4)
        return importXmlCommand(args.at(2), args.at(3), err);
    if (command == QLatin1String("export") && args.size() == 4)
        return exportXmlCommand(args.at(2), args.at(3), err);
    if (command == QLatin1String("schedule") && args.size() == 3)
        return scheduleCommand(args.at(2), out, err);
    if (command == QLatin1String("mpp2xml") && args.size() == 3)
        return mppToXmlCommand(args.at(2), out, err);
    if (args.size() != 3 || command != QLatin1String("dump")) {
        err << "usage: kvt-tool dump FILE.kvt\n"
               "       kvt-tool import IN.xml OUT.kvt\n"
               "       kvt-tool export IN.kvt OUT.xml\n"
               "       kvt-tool schedule FILE.xml|FILE.kvt|FILE.mpp|FILE.xlsx|FILE.xls\n"
               "       kvt-tool mpp2xml FILE.mpp\n";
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

}  // namespace

int main(int argc, char *argv[]) {
    // A write beyond the file-size limit fails with an error the tool reports, instead of the
    // signal ending the process without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    kvt::platform::keepFreedHeapForReuse();
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quorvel"));
    QCoreApplication::setApplicationName(QStringLiteral("Kavetra"));
    // What a save cut short left beside its target goes before any command runs.
    UnfinishedWrites::removeLeftovers();
    // The storage's own log lines would repeat its message; the tool prints the message itself.
    // The engine's debug lines would bury the messages on standard error.
    QLoggingCategory::setFilterRules(QStringLiteral("kvt.storage.*=false\n*.debug=false"));
    keepDocumentsToExit();
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int status = runCommand(QCoreApplication::arguments(), out, err);
    // Everything is written and saved: the loaded documents go with the process.
    out.flush();
    err.flush();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}
