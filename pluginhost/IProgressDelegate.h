#pragma once
// plugin::IProgressDelegate: the progress callback the host hands to plug-ins and to the project
// XML tool. A plain abstract class with a fixed slot order and no virtual destructor: the object
// belongs to whoever created it and is never deleted through this interface.

#include "sdk/PluginString.h"

namespace plugin {

class IProgressDelegate {
public:
    virtual void setValue(int percent) = 0;
    // The text is UTF-8.
    virtual void setText(const CPluginString &text) = 0;
    virtual bool wasCanceled() = 0;

protected:
    ~IProgressDelegate() = default;
};

}  // namespace plugin
