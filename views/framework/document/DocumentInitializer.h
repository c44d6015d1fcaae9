#pragma once
// The three ways a document window comes into being: a new empty project, an opened project
// file, or a foreign file (project XML, a plug-in format) imported into a new project. Each is a
// short-lived strategy on the stack of its CMdiChild entry point: it fills the new document,
// reports a failure in its own words and gives the window its title.

#include <QString>

class CBaseDocument;
class CMdiChild;
class IDocumentWindowHost;

class CDocumentInitializer {
public:
    enum Kind { NewKind = 0, OpenKind = 1, ImportKind = 2 };

    CDocumentInitializer(int kind, const QString &filePath) : m_kind(kind), m_filePath(filePath) {}
    virtual ~CDocumentInitializer() = default;

    virtual void beforeInitialize(CMdiChild *) {}
    // Fills the initialised document. Failures are thrown, mostly as a QString with the message.
    virtual void initialize(CBaseDocument *document) = 0;
    virtual void afterInitialize(CMdiChild *) {}
    // Shows the failure's text as this way of creation words it.
    virtual void reportError(const QString &message) = 0;
    // The new window's title.
    virtual QString windowTitle() = 0;

    int kind() const { return m_kind; }
    const QString &filePath() const { return m_filePath; }

private:
    int m_kind;          // Kind
    QString m_filePath;  // open and import: the file to read
};

// A new empty project titled "Document1.kvt", "Document2.kvt", ... in the order of success.
class CDocumentInitializerNew : public CDocumentInitializer {
public:
    CDocumentInitializerNew() : CDocumentInitializer(NewKind, QString()) {}
    void initialize(CBaseDocument *document) override;
    void reportError(const QString &message) override;
    QString windowTitle() override;

    // The number of new documents created so far in this run.
    static unsigned newDocumentCounter();
};

// A project file, titled with its complete base name plus ".kvt"; or, with recovery, an auto-save
// copy opened as the plan it was taken of (CBaseDocument::Recover), titled with that plan's name.
class CDocumentInitializerOpen : public CDocumentInitializer {
public:
    CDocumentInitializerOpen(const QString &filePath, IDocumentWindowHost *host, bool recovery = false)
        : CDocumentInitializer(OpenKind, filePath), m_host(host), m_recovery(recovery) {}
    void initialize(CBaseDocument *document) override;
    // Loads the page setups stored in the document.
    void afterInitialize(CMdiChild *window) override;
    void reportError(const QString &message) override;
    QString windowTitle() override;

private:
    IDocumentWindowHost *m_host;  // not owned; may be null
    bool m_recovery;              // the file is an auto-save copy
};

// A foreign file imported into a new project, titled with its base name plus ".kvt".
class CDocumentInitializerImport : public CDocumentInitializer {
public:
    explicit CDocumentInitializerImport(const QString &filePath) : CDocumentInitializer(ImportKind, filePath) {}
    void initialize(CBaseDocument *document) override;
    void reportError(const QString &message) override;
    QString windowTitle() override;
};
