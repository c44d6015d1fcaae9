#pragma once
// Why a module could not be read or loaded: kept as a value on the module and in the registry, so
// the Plug-in Manager can show it. An error with the code None means success.

#include <QCoreApplication>
#include <QString>

namespace plugin {

enum class EPluginError {
    None,
    NotAbsolute,         // the path is not absolute; modules are never looked up by name
    OutsideModules,      // the module does not lie in the program's modules folder
    LibraryNotLoaded,    // the dynamic loader refused the file
    NoEntryPoint,        // the library exports no InitKVTPlugin
    NoPlugin,            // InitKVTPlugin returned null
    WrongVersion,        // the plug-in's SDK version is not 1.5
    InitialiseFailed,    // IPlugin::initialize threw
    AlreadyRegistered,   // a module with the same base name is loaded already
};

class CPluginError {
    Q_DECLARE_TR_FUNCTIONS(CPluginError)

public:
    CPluginError() = default;
    CPluginError(EPluginError code, QString text) : m_code(code), m_text(std::move(text)) {}

    // The error for a module path; detail is the loader's own text or the exception's message.
    static CPluginError make(EPluginError code, const QString &path, const QString &detail = QString());

    EPluginError code() const { return m_code; }
    // A sentence for the user; empty for success.
    const QString &text() const { return m_text; }
    bool failed() const { return m_code != EPluginError::None; }
    explicit operator bool() const { return failed(); }

private:
    EPluginError m_code = EPluginError::None;
    QString m_text;
};

}  // namespace plugin
