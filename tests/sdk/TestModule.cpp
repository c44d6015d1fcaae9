// A plug-in-like module for the two-module test: it compiles the SDK into itself and hands out
// blocks made by its own allocator. Built twice, as two shared libraries.

#include "sdk/XmlNode.h"

#define MODULE_EXPORT extern "C" __attribute__((visibility("default")))

// Makes *out a string allocated by this module.
MODULE_EXPORT void kvtModuleMakeString(CPluginString *out, const char *text) {
    CPluginString made;
    made.append(text);
    *out = made;
}

// Makes *out a document tree parsed (and partly extended) by this module.
MODULE_EXPORT bool kvtModuleMakeTree(CXmlNode *out, const char *markup) {
    CXmlNode made;
    if (!made.setXml(markup))
        return false;
    made.setAttribute("madeBy", "module");
    *out = made;
    return true;
}

// Drops every block *value holds, in this module.
MODULE_EXPORT void kvtModuleReleaseString(CPluginString *value) { value->clear(); }
MODULE_EXPORT void kvtModuleReleaseTree(CXmlNode *value) { *value = CXmlNode(); }

MODULE_EXPORT unsigned kvtModuleLiveBlocks() { return CPluginBuffer::liveBlocks(); }
MODULE_EXPORT CPluginBuffer::FreeCallback kvtModuleFreeCallback() {
    return CPluginBuffer::moduleFreeCallback();
}
