#pragma once
// The tree of linked files of a foreign project: the root stands for the opened file, its
// children for the inserted projects (by index, path and id) and the resource pool. The tree
// answers which unique-id offset belongs to a project, which node a row id belongs to, and how a
// resource id is renumbered when a pool is used.
//
// Unique ids of inserted project n start at (n << 22) + 0x800000; the root owns those below
// 0x800000. Indexes from 510 on would give ids past 2^31 - 1 and are not taken.

#include "plugins/foreignimport/model/ExtProjManagerBase.h"
#include "plugins/foreignimport/model/ResourcePoolSource.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class CompoundEntry;
class CVMPProtection;
class CVIStream;

class CExtProjManager : public FPM::CExtProjManagerBase, public FPM::IPoolNode {
public:
    static constexpr int FirstInsertedUid = 0x800000;
    static constexpr int MaxIndex = 509;

    CExtProjManager();
    // The shared null node: the parent of every root; IsValid is false only for it.
    static CExtProjManager &Null();

    // Back to root state: pending, no parent, index -1, no path, no children, no pool.
    void Reset();

    // Reads the file's own path, the pool link and the table of inserted projects from the root
    // entry's property maps. True when the table of inserted projects was read; false (the tree
    // keeps what it had) when a map is missing or does not load, or the table is absent.
    // mapsLoaded, when given, tells whether both property maps loaded.
    bool LoadLinks(CompoundEntry &root, CVMPProtection &protection, bool *mapsLoaded = nullptr);
    // The same from already loaded property values: the root map's properties 8 and 11 and the
    // project map's property 162 (null when absent).
    bool LoadLinkProperties(CVIStream *ownPath, CVIStream *poolLink, CVIStream *insertedProjects);

    bool IsValid() const override { return this != &Null(); }
    bool IsRoot() const { return m_parent == &Null(); }
    CExtProjManager &GetRoot();
    CExtProjManager &GetParent() const { return *m_parent; }
    int GetIndex() const { return m_index; }
    std::wstring GetFilePath() const override { return m_filePath; }
    const std::wstring &GetPoolPath() const { return m_poolPath; }
    bool IsPending() const override { return m_pending; }
    void ClearPending() override { m_pending = false; }
    CExtProjManager *GetLinkedManager() override { return m_linked; }
    CExtProjManager *ResolveNode() override;

    // 0 for the root and for a node asked about by its own parent; else the node's first id.
    int GetUniqueIdOffset(const CExtProjManager &other) const;
    CExtProjManager &GetChildByIndex(int uniqueId);
    CExtProjManager &GetChildByPath(const std::wstring &path);
    CExtProjManager &GetChildById(int id);
    CExtProjManager &GetChildByFurtherId(int id);
    const std::vector<CExtProjManager *> &GetChildrenWithoutId() const { return m_withoutId; }
    int GetChildCount() const { return int(m_byIndex.size()); }

    bool HasPool() const { return m_poolMarker != -1; }
    CExtProjManager &GetPoolNode();
    void SetResourceUidMapping(int id, int mapped) { m_resourceUids[id] = mapped; }
    int MapResourceUid(int id);

    // A file moniker's path: the wide path when its block is valid and not empty, else the ANSI
    // path read as windows-1252. Nothing when the moniker is damaged or passes `end`.
    static std::optional<std::wstring> ReadFileMoniker(const QByteArray &bytes, qint64 at, qint64 end);

private:
    struct NullTag {};
    explicit CExtProjManager(NullTag);
    CExtProjManager &addChild(int index);

    bool m_pending = true;
    CExtProjManager *m_parent;                                   // Null() for a root
    int m_index = -1;
    std::wstring m_filePath;                                     // upper case
    std::map<int, std::unique_ptr<CExtProjManager>> m_byIndex;   // owns the children
    std::map<std::wstring, CExtProjManager *> m_byPath;
    std::map<int, CExtProjManager *> m_byId;
    std::map<int, CExtProjManager *> m_byFurtherId;
    std::vector<CExtProjManager *> m_withoutId;
    CExtProjManager *m_linked;                                   // Null() by default
    std::wstring m_poolPath;                                     // upper case
    int m_poolMarker = -1;                                       // 0 when a pool is named
    std::map<int, int> m_resourceUids;
};
