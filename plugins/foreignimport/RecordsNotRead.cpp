#include "plugins/foreignimport/RecordsNotRead.h"

#include "plugins/foreignimport/model/Application.h"
#include "plugins/foreignimport/model/Project.h"

#include <QString>

#include <algorithm>

std::wstring RecordsNotReadSentence(const std::wstring &records, int notRead, int declared, bool unknownLayout) {
    return std::to_wstring(notRead) + L" of " + std::to_wstring(std::max(declared, notRead)) + L" " + records +
           L" could not be read: " +
           (unknownLayout ? std::wstring(L"the record layout of this file is not known")
                          : std::wstring(L"the file ends before them, it is damaged"));
}

std::wstring RecordsCutShortSentence(const std::wstring &records, int notRead, int declared, const std::wstring &stream,
                                     int bytesShort) {
    return std::to_wstring(notRead) + L" of " + std::to_wstring(std::max(declared, notRead)) + L" " + records +
           L" could not be read: the file ends early, " + std::to_wstring(bytesShort) +
           (bytesShort == 1 ? L" byte" : L" bytes") + L" short of the end of the last of them (stream \"" + stream +
           L"\")";
}

void ReportRecordsNotRead(FPM::CProject &project, const std::wstring &records, const RecordTally &tally) {
    FPM::CApplication *application = project.GetApplication();
    if (!application)
        return;
    if (tally.unknownLayout > 0)
        application->GetImportReport().Note(
            RecordsNotReadSentence(records, tally.unknownLayout, tally.declared, true));
    if (tally.missing > 0)
        application->GetImportReport().Note(RecordsNotReadSentence(records, tally.missing, tally.declared, false));
}

CRecordsNotRead::CRecordsNotRead(const std::wstring &sentence)
    : CVIOException(CVIOException::ReadError, QString::fromStdWString(sentence).toStdString()) {}
