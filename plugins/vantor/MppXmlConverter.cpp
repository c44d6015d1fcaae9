// The converter's driver: opening the file, the five parts of each project with progress and
// cancel, and the text and file forms.

#include "plugins/vantor/MppXmlConverter.h"

#include <QSaveFile>
#include <QString>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "pluginhost/IProgressDelegate.h"
#include "plugins/foreignimport/model/Application.h"
#include "plugins/foreignimport/model/Project.h"
#include "plugins/foreignimport/model/Projects.h"
#include "plugins/vantor/MppXmlFormat.h"
#include "sdk/XmlNode.h"

namespace {

// Lets a unique_ptr give the application back through DeleteInstance, the counterpart of the
// CreateInstance that made it, on return and on every exception.
struct ApplicationDeleter {
    void operator()(FPM::CApplication *application) const { FPM::CApplication::DeleteInstance(application); }
};

// Builds the exception and leaves the throwing to the caller. Without a reason the message is the
// fixed first line alone, with no trailing line break.
std::runtime_error openFailure(const std::string &reason) {
    return std::runtime_error(reason.empty() ? std::string(MppXmlConverter::kOpenFailed)
                                             : std::string(MppXmlConverter::kOpenFailed) + "\n" + reason);
}

}  // namespace

// Only stores its arguments; the file is not touched before convert. The delegate is not owned, so
// it must outlive the conversion.
MppXmlConverter::MppXmlConverter(const std::wstring &path, plugin::IProgressDelegate *progress)
    : m_path(path), m_progress(progress) {}

// The count is the number of steps, not of projects: two projects make 10 steps of 10.0 each. The
// guard on count also keeps a file without projects from dividing by zero.
double MppXmlConverter::progressStep(int count) const { return m_progress && count > 0 ? 100.0 / count : 0.0; }

// Cancelling is an exception, so it unwinds through the write methods without any of them checking
// a result. With no delegate there is nothing to ask and the call returns at once.
void MppXmlConverter::setProgress(double value) {
    if (!m_progress)
        return;
    m_progress->setValue(static_cast<int>(value));
    if (m_progress->wasCanceled())
        throw std::runtime_error(kCanceled);
}

CPluginString MppXmlConverter::convert() {
    // Warnings belong to one run; without this a second call would repeat the earlier ones.
    m_warnings.clear();
    std::unique_ptr<FPM::CApplication, ApplicationDeleter> application(FPM::CApplication::CreateInstance());
    if (!application)
        throw openFailure("Not enough memory.");
    application->SetApplication();
    try {
        if (!application->FileOpen(m_path))
            throw openFailure(mppxml::toUtf8(application->GetOpenError()));
    } catch (const std::runtime_error &) {
        // The openFailure thrown inside the try is itself a runtime_error and must pass unchanged,
        // or the handler below would put the fixed first line before it a second time. This
        // handler has to come first, as runtime_error is also a std::exception.
        throw;
    } catch (const std::exception &error) {
        // Whatever a reader lets out refuses the file with its text.
        throw openFailure(error.what());
    }
    // Collected before anything is written, so the warnings remain readable when the conversion is
    // cancelled or fails later. An entry reads as the kind, a colon, the count and "left out".
    for (const auto &[kind, count] : application->GetImportReport().Skipped())
        m_warnings.push_back(mppxml::toUtf8(kind) + ": " + std::to_string(count) + " left out");
    for (const std::wstring &sentence : application->GetImportReport().Notes())
        m_warnings.push_back(mppxml::toUtf8(sentence));
    try {
        return convertApplication(*application);
    } catch (const std::runtime_error &) {
        // Cancellation arrives here and keeps its exact text.
        throw;
    } catch (const std::exception &error) {
        // Other standard exceptions, such as running out of memory, are rethrown as runtime_error,
        // so callers need to catch a single type.
        throw std::runtime_error(error.what());
    }
}

void MppXmlConverter::convertToFile(const std::wstring &outputPath) {
    // Converting comes before the output is opened, so a failed or cancelled conversion does not
    // reach the output path.
    const CPluginString text = convert();
    const QString path = QString::fromStdWString(outputPath);
    QSaveFile file(path);
    // The conditions run in order and stop at the first failure: commit, which puts the new text
    // in place of the old file, is reached only after every byte was accepted. A short write
    // counts as a failure.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.c_str(), qint64(text.length())) != qint64(text.length()) || !file.commit()) {
        file.cancelWriting();
        throw std::runtime_error("Can't open file for writing " + path.toStdString() + ".");
    }
}

CPluginString MppXmlConverter::convertApplication(FPM::CApplication &application) {
    CXmlNode root;
    root.setAttribute("version", "1.0");
    root.setAttribute("encoding", "UTF-8");
    FPM::CProjects *projects = application.GetProjects();
    const int count = static_cast<int>(projects->GetCount());
    const double step = progressStep(5 * count);
    double progress = 0.0;
    for (int i = 0; i < count; ++i) {
        // The write methods read the project from this member instead of a parameter, so it must
        // be set before the first of them runs.
        m_project = projects->GetAt(i);
        // The Project element stays where it is while its parts are written: the root gets its
        // next child only after this one is complete.
        CXmlNode *project = root.addChild("Project");
        writeProjectHeader(project);
        // Progress is summed as a double and truncated only for display: with three projects the
        // step is 6.67 and the delegate sees 6, then 13. Cancelling takes effect at these calls,
        // between two parts, not within one.
        setProgress(progress += step);
        writeCalendars(project->addChild("Calendars"));
        setProgress(progress += step);
        writeTasks(project->addChild("Tasks"));
        setProgress(progress += step);
        writeResources(project->addChild("Resources"));
        setProgress(progress += step);
        writeAssignments(project->addChild("Assignments"));
        setProgress(progress += step);
    }
    m_project = nullptr;
    return root.toString(0);
}

void MppXmlConverter::writeProjectHeader(CXmlNode *project) {
    project->setAttribute("xmlns", kNamespaceUri);
    project->child("SaveVersion")->setText("12");
    project->child("Company")->setText(mppxml::escapeText(m_project->GetCompanyName()).c_str());
    project->child("CurrencyDigits")->setText(m_project->GetCurrencyDigits());
    project->child("CurrencySymbol")->setText(mppxml::escapeText(m_project->GetCurrencySymbol()).c_str());
    project->child("CurrencySymbolPosition")->setText(static_cast<int>(m_project->GetCurrencySymbolPosition()));
    project->child("DefaultStartTime")->setText(mppxml::formatTime(m_project->GetDefaultStartTime()).c_str());
    project->child("DefaultFinishTime")->setText(mppxml::formatTime(m_project->GetDefaultFinishTime()).c_str());
    // The default calendar is looked up among the project's calendars, and CalendarUID is left out
    // when the lookup finds none.
    if (FPM::CCalendar *calendar = m_project->GetCalendars()->GetItem(m_project->GetDefaultCalendar()))
        project->child("CalendarUID")->setText(calendar->GetUID());
}
