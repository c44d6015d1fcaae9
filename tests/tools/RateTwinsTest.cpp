// Cost rate tables of a project XML file and of its binary twin: each rate row opens with the same
// amounts in the same unit (1200 an hour shown per minute is 20 per minute), read as the window
// reads the file (in this process) and by kvt-tool as a process, whose export writes the same
// rates back.

#include "InProcessImport.h"
#include "TestSupport.h"
#include "ToolRun.h"

#include "model/IProject.h"
#include "model/IRateGroup.h"
#include "model/IResource.h"
#include "model/RateGroupRates.h"
#include "model/ResourceRate.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>

using kvt::test::runTool;
using kvt::test::ToolRun;

namespace {

// Every rate of every resource, a line each: resource, table, dates, amounts and unit.
QStringList rateLines(IProject *project) {
    QStringList lines;
    for (const IResource *resource : project->GetResourcesList()) {
        if (!resource || resource->GetName() == QLatin1String("Unassigned"))
            continue;
        for (const IRateGroup *group : resource->GetRateGroups()) {
            const RateGroupRates &rates = group->GetRates();
            std::vector<CResourceRate> all{rates.DefaultRate};
            all.insert(all.end(), rates.DatedRates.begin(), rates.DatedRates.end());
            for (const CResourceRate &rate : all)
                lines << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 per %8")
                             .arg(resource->GetName(), group->GetName(), rate.StartDate.date().toString(Qt::ISODate),
                                  rate.FinishDate.date().toString(Qt::ISODate))
                             .arg(rate.StandardRate, 0, 'g', 10)
                             .arg(rate.OvertimeRate, 0, 'g', 10)
                             .arg(rate.CostPerUse, 0, 'g', 10)
                             .arg(rate.Period);
        }
    }
    return lines;
}

QStringList readInProcess(const QString &path) { return rateLines(kvt::test::importInProcess(path).document->GetProject()); }

// The Rate elements kvt-tool's export writes for a file it imported, each as one line.
QStringList exportedRates(const QString &path, kvt::test::TempDir &dir, const QString &name) {
    const QString kvt = dir.file(name + QStringLiteral(".kvt"));
    ToolRun run = runTool({QStringLiteral("import"), path, kvt});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString xml = dir.file(name + QStringLiteral("-out.xml"));
    run = runTool({QStringLiteral("export"), kvt, xml});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString written = QString::fromUtf8(kvt::test::readFile(xml));
    QStringList rates;
    static const QRegularExpression rate(QStringLiteral("<Rate>(.*?)</Rate>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    for (auto it = rate.globalMatch(written); it.hasNext();)
        rates << it.next().captured(1).simplified();
    return rates;
}

}  // namespace

// The lines with each number to three significant digits: the project XML file holds its rates
// rounded (0.04087 an hour) where the binary file holds them whole (0.0408653846).
QString toThreeDigits(const QStringList &lines) {
    static const QRegularExpression number(QStringLiteral("(?<![\\w.:-])\\d+\\.\\d+(?![\\w.:-])"));
    QString text = lines.join(QLatin1Char('\n'));
    QString result;
    qsizetype at = 0;
    for (auto match = number.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        result += text.mid(at, found.capturedStart() - at);
        result += QString::number(found.captured().toDouble(), 'g', 3);
        at = found.capturedEnd();
    }
    return result + text.mid(at);
}

TEST(RateTwins, TheBinaryTwinOpensWithTheSameRatesInTheSameUnits) {
    const QString data = kvt::test::testDataDir();
    const QString xml = data + QStringLiteral("/mspdi/misc/mspdicostratetable.xml");
    const QString binary = data + QStringLiteral("/mpp-more/misc/mpp12costratetable.mpp");
    for (const QString &path : {xml, binary})
        if (data.isEmpty() || !QFileInfo::exists(path))
            GTEST_SKIP() << kvt::test::testDataSkipReason(path);

    const QStringList fromXml = readInProcess(xml);
    // 1200 an hour shown per minute; 6.25 an hour shown per day, its overtime of 1.375 an hour in
    // the row's unit.
    EXPECT_TRUE(fromXml.contains(QStringLiteral("Resource Three A 2009-06-15  20 0.4166666667 30 per 1")))
        << fromXml.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(fromXml.contains(QStringLiteral("Resource Three B 2009-06-16  50 11 60 per 3")))
        << fromXml.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(toThreeDigits(readInProcess(binary)).toStdString(), toThreeDigits(fromXml).toStdString());

    kvt::test::TempDir dir;
    const QStringList xmlRates = exportedRates(xml, dir, QStringLiteral("xml"));
    EXPECT_TRUE(std::any_of(xmlRates.cbegin(), xmlRates.cend(), [](const QString &rate) {
        return rate.contains(QLatin1String("<StandardRate>1200</StandardRate>")) &&
               rate.contains(QLatin1String("<StandardRateFormat>1</StandardRateFormat>"));
    })) << xmlRates.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(toThreeDigits(exportedRates(binary, dir, QStringLiteral("binary"))).toStdString(),
              toThreeDigits(xmlRates).toStdString());
}
