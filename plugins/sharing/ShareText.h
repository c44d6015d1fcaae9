#pragma once

// Texts of the sharing plug-in translated in its context "Google Apps".

#include <QCoreApplication>
#include <QString>

namespace kvt::sharing {

inline QString shareText(const char *text) { return QCoreApplication::translate("Google Apps", text); }

}  // namespace kvt::sharing
