#pragma once

// The delegates of the sharing plug-in's five actions: each hands its trigger to the plug-in's
// handler of the same name.

#include "pluginhost/IGuiEngine.h"

namespace kvt::sharing {

template <class Plugin>
class ActionDelegateBase : public plugin::IActionDelegate {
public:
    explicit ActionDelegateBase(Plugin *owner) : m_plugin(owner) {}
    virtual ~ActionDelegateBase() = default;
    void triggered() override {}
    void toggled(bool) override {}

protected:
    Plugin *m_plugin;
};

template <class Plugin, void (Plugin::*Handler)()>
class ActionDelegate : public ActionDelegateBase<Plugin> {
public:
    using ActionDelegateBase<Plugin>::ActionDelegateBase;
    void triggered() override { (this->m_plugin->*Handler)(); }
};

}  // namespace kvt::sharing
