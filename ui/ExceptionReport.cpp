#include "ui/ExceptionReport.h"

#include "pluginhost/CancelException.h"
#include "storage/SqlException.h"
#include "ui/MessageBox.h"

#include <QCoreApplication>
#include <QString>

#include <stdexcept>

namespace {
QString tr(const char *text) {
    return QCoreApplication::translate("CApplication", text);
}

void showMessageText(const QString &text) {
    showWarningMessage(tr("Message: %1").arg(text));
}

void showCriticalText(const QString &text) {
    showCriticalMessage(tr("Critical error") + QStringLiteral(":\n") + text);
}
}  // namespace

void reportException(std::exception_ptr exception) noexcept {
    try {
        try {
            std::rethrow_exception(exception);
        } catch (const CancelException &) {
            // The user or the plug-in cancelled: nothing to report.
        } catch (const QString &message) {
            showMessageText(message);
        } catch (const std::logic_error &error) {
            showMessageText(QString::fromUtf8(error.what()));
        } catch (const CSqlException &error) {
            showCriticalMessageWithDetails(
                tr("SQL error") + QStringLiteral(":\n") + error.message() + QStringLiteral("\n") +
                    tr("See \"Show Details...\" for more information "),
                tr("SQL query") + QStringLiteral(":\n") + error.script());
        } catch (const std::exception &error) {
            showCriticalText(QString::fromUtf8(error.what()));
        } catch (const char *text) {
            showCriticalText(QString::fromLatin1(text));
        } catch (...) {
            showUnknownErrorMessage();
        }
    } catch (...) {
        // Showing the message failed in turn (a sink that throws): nothing more can be done.
    }
}

bool runReportingExceptions(const std::function<void()> &function) noexcept {
    try {
        function();
        return true;
    } catch (...) {
        reportException(std::current_exception());
        return false;
    }
}
