#include "views/framework/document/ExceptionText.h"

#include "storage/MessageError.h"
#include "storage/SqlException.h"

#include <QCoreApplication>

#include <exception>

QString currentExceptionText() {
    try {
        throw;
    } catch (const QString &text) {
        return text;
    } catch (const CSqlException &error) {
        return error.message();
    } catch (const CMessageError &error) {
        return error.message();
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QCoreApplication::translate("CMdiChild", "Unknown error");
    }
}
