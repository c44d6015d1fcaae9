#pragma once
// The module's older entry (InitKVTModule): the same wizard-driven import and export with plain
// arguments. No program resolves it.

#include "sdk/XmlNode.h"

class IModule {
public:
    virtual const char *getName() = 0;
    virtual int getFlags() = 0;
    virtual bool initialize() = 0;
    virtual bool isSupported(int value) = 0;
    // True when the wizard was finished.
    virtual bool exportWorkbook(const char *path, CXmlNode tree) = 0;
    // True when the wizard was finished; *tree then holds the imported project.
    virtual bool importWorkbook(const char *path, CXmlNode *tree) = 0;
    virtual void release() = 0;

protected:
    ~IModule() = default;
};

class XLSModule : public IModule {
public:
    const char *getName() override;
    int getFlags() override;
    bool initialize() override;
    bool isSupported(int value) override;
    bool exportWorkbook(const char *path, CXmlNode tree) override;
    bool importWorkbook(const char *path, CXmlNode *tree) override;
    void release() override;
};
