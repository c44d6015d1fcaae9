#pragma once
// The catalogue of the twelve reports: fixed identifiers (also the view identifiers under which
// each report's page setup is stored), translated names, groups, preview pictures under
// ":/GUI/Reports/" and the generator of each.

#include "storage/Singleton.h"

#include <QHash>
#include <QPixmap>
#include <QString>
#include <QUuid>
#include <QVariant>

#include <vector>

class CReportsModel;
class IDocument;
class QTextDocument;

namespace reports {

// The report identifiers (constant-initialised, so usable from any static initialiser).
inline constexpr QUuid kProjectInfo{
    0x369E1B61, 0xFF3B, 0x44b9, 0x9B, 0x96, 0x18,
    0xB0,       0x44,   0xD5,   0x90, 0x00};  // {369E1B61-FF3B-44b9-9B96-18B044D59000}
inline constexpr QUuid kCriticalTasks{
    0x2F8C7BA5, 0xD062, 0x494d, 0xB2, 0xB5, 0x39,
    0x03,       0x7B,   0xF0,   0x41, 0xAB};  // {2F8C7BA5-D062-494d-B2B5-39037BF041AB}
inline constexpr QUuid kWorkingWeeks{
    0x8BF2E9DA, 0xE4DC, 0x4f75, 0xAA, 0x43, 0x5F,
    0xD6,       0x21,   0xC3,   0x90, 0x50};  // {8BF2E9DA-E4DC-4f75-AA43-5FD621C39050}
inline constexpr QUuid kMilestones{
    0x40FF9D80, 0x7BFD, 0x4e0f, 0xB6, 0xBB, 0x15,
    0xB4,       0xD6,   0x32,   0x23, 0xD7};  // {40FF9D80-7BFD-4e0f-B6BB-15B4D63223D7}
inline constexpr QUuid kUnstartedTasks{
    0xA850E5F2, 0x0B1B, 0x42b7, 0xB9, 0xA1, 0x12,
    0xB2,       0xBE,   0x68,   0x77, 0x68};  // {A850E5F2-0B1B-42b7-B9A1-12B2BE687768}
inline constexpr QUuid kTasksInProgress{
    0x192FC375, 0x4CFA, 0x48bf, 0x91, 0x30, 0x0A,
    0x45,       0xB5,   0xFF,   0x70, 0xCC};  // {192FC375-4CFA-48bf-9130-0A45B5FF70CC}
inline constexpr QUuid kCompletedTasks{
    0x8D751250, 0x64E8, 0x4f58, 0x9D, 0xAF, 0xAE,
    0x45,       0x26,   0x59,   0x88, 0x18};  // {8D751250-64E8-4f58-9DAF-AE4526598818}
inline constexpr QUuid kWhoDoesWhat{
    0x1DFF2900, 0xE79E, 0x47e8, 0x91, 0x0D, 0x15,
    0x55,       0xAF,   0x40,   0x66, 0xB5};  // {1DFF2900-E79E-47e8-910D-1555AF4066B5}
inline constexpr QUuid kWhoDoesWhatWhen{
    0x3A317EE6, 0x0CA5, 0x4752, 0xB1, 0xA9, 0xD8,
    0xC7,       0x9D,   0xE0,   0x59, 0x0F};  // {3A317EE6-0CA5-4752-B1A9-D8C79DE0590F}
inline constexpr QUuid kToDoList{
    0x948E2310, 0x6DFD, 0x4794, 0x96, 0x05, 0xAD,
    0x6D,       0x77,   0xB3,   0xB6, 0x1D};  // {948E2310-6DFD-4794-9605-AD6D77B3B61D}
inline constexpr QUuid kEarnedValue{
    0x9E173CB4, 0x4DCA, 0x4298, 0xB0, 0x46, 0xDB,
    0x4A,       0xF9,   0xA5,   0xFB, 0x58};  // {9E173CB4-4DCA-4298-B046-DB4AF9A5FB58}
inline constexpr QUuid kBudget{
    0x0D00D604, 0x4EF6, 0x40c4, 0xAD, 0x68, 0xA3,
    0xF3,       0x28,   0xD8,   0x04, 0xF3};  // {0D00D604-4EF6-40c4-AD68-A3F328D804F3}

struct ReportEntry {
    int group;         // 0 General, 1 Present Activities, 2 Assignments, 3 Costs
    const char *name;  // untranslated, context "CReportIdToName"
    QUuid id;
    const char *imageFile;  // under ":/GUI/Reports/"
};

// The twelve reports in catalogue order; the group names in group order (untranslated, context
// "CReportsDialog").
const std::vector<ReportEntry> &reportCatalogue();
const char *const *reportGroupNames();
constexpr int kReportGroupCount = 4;

// Writes the report of the identifier into the text document; an identifier that is not a
// report writes nothing. The parameter is the ToDo List's resource identifier.
void generateReport(const QUuid &id, CReportsModel *model, IDocument *document,
                    const QVariant &parameter, QTextDocument *text);

}  // namespace reports

// The translated report names by identifier, filled on first use.
class CReportIdToName : public CKvtLongLiveSingleton<CReportIdToName> {
public:
    CReportIdToName();
    // Empty for the null identifier and for an identifier that is not a report.
    QString name(const QUuid &id);

private:
    QHash<QUuid, QString> m_names;
};

// The preview pictures by identifier, loaded on first use.
class CReportsImages : public CKvtLongLiveSingleton<CReportsImages> {
public:
    // The empty pixmap for the null identifier; a null pixmap for an identifier that is not a
    // report.
    const QPixmap &image(const QUuid &id);

private:
    QHash<QUuid, QPixmap> m_images;
    QPixmap m_empty;
};
