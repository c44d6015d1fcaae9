#pragma once
// The main window's engines handed to plug-ins: whole projects as project XML, and the opening
// and saving of files. Plain abstract classes with a fixed slot order and no virtual destructor;
// they live as long as the main window, which unloads every plug-in before it goes.

#include "sdk/PluginString.h"

namespace plugin {

class IXmlEngine {
public:
    // The active document as project XML (UTF-8 bytes); empty when there is none.
    virtual CPluginString getDocumentXml() = 0;
    // Opens a new document window from project XML (UTF-8); true when one was opened.
    virtual bool loadDocument(const CPluginString &xml) = 0;

protected:
    ~IXmlEngine() = default;
};

class IAppEngine {
public:
    // Opens the file (path bytes read as Latin-1) in a new document window.
    virtual void openDocument(const CPluginString &path) = 0;
    // Saves, saves as or exports the active document, by the path's suffix in any case (UTF-8):
    // ".kvt" saves it to its own path, ".pdf" prints the active view, another suffix exports, an
    // empty path asks for a name. True when the file was written; false when nothing was (no
    // document, cancelled, or refused in words, such as a name with no suffix).
    virtual bool saveDocument(const CPluginString &path) = 0;
    // The active document's identifier (ASCII); empty when none.
    virtual CPluginString getActiveDocumentUuid() = 0;
    // The active document's file path (UTF-8); empty when none.
    virtual CPluginString getActiveDocumentPath() = 0;
    // The user interface's language, in the local 8-bit encoding.
    virtual CPluginString getLanguageLocale() = 0;

protected:
    ~IAppEngine() = default;
};

}  // namespace plugin
